// Polyhedra files (POLY\*.phd): a title line, the vertex and face counts, the
// vertices (x y z) and the faces (corner count, then the corners in order).
// The vertices become the vectors and the face edges the connections, in a
// plain Cartesian crystal frame.
#pragma once
#include <string>
#include <string_view>

#include "model/refusal.h"
#include "model/workspace.h"

namespace orv {

constexpr int kMaxFaceCorners = 100;

// Replaces the picture by the polyhedron of POLY\name and projects it; *title
// gets the title line for the top bar. A refusal names the problem and the
// file; the Workspace is then unchanged.
Refusal ReadPolyhedron(Workspace& ws, const std::string& name, std::string* title,
                       int max_vectors = kMaxVectorNumber);
// The same on the file's text.
Refusal ReadPolyhedronText(Workspace& ws, std::string_view text, const std::string& name, std::string* title,
                           int max_vectors = kMaxVectorNumber);

}  // namespace orv

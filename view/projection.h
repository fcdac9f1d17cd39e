// Lattice components to the Cartesian coordinates of the picture.
#pragma once
#include <array>

#include "model/workspace.h"

namespace orv {

// Every vector's transformed components t = c · M and its Cartesian point in
// the space the flags choose (direct or reciprocal, external or internal).
// Undoes any rotation of the picture.
void ProjectVectors(const Lattice& lattice, const Settings& s, VectorStore& store);
// The same on the Workspace's picture, then marked out of date. With no
// vectors nothing changes.
void ProjectPicture(Workspace& ws);
// The transformed components t of one vector of the picture, as the
// projection works them out (0 where it has no formula).
std::array<Real, 6> TransformedComponents(const Workspace& ws, const VectorNode& v);

}  // namespace orv

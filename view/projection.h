// Lattice components to the Cartesian coordinates of the picture.
#pragma once
#include "model/workspace.h"

namespace orv {

// Every vector's transformed components t = c · M and its Cartesian point in
// the space the flags choose (direct or reciprocal, external or internal).
// Undoes any rotation of the picture. With no vectors nothing changes.
void ProjectVectors(Workspace& ws);

}  // namespace orv

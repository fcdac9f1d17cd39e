// Lattice components to the Cartesian coordinates of the picture.
#pragma once
#include "shell/workspace.h"

namespace orv {

// Every vector's Cartesian point in the space the flags choose (direct or
// reciprocal, external or internal); undoes any rotation of the picture.
void ProjectVectors(Workspace& ws);

}  // namespace orv

// "Transformation": the lattice components of every vector times a matrix of
// the matrix table (the record numbered by the transformation matrix number).
#pragma once
#include <string>

#include "model/refusal.h"
#include "model/workspace.h"

namespace orv {

// y = T · c for every vector, deleted ones included; components past the
// record's dimension become 0; then the vectors are projected anew. On a
// refusal the vectors are unchanged.
Refusal TransformVectors(Workspace& ws);

}  // namespace orv

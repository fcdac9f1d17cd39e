// A tiling patch as the program's picture (vector list, connections and the
// lattice settings of the matching qmatrix.dat record) and as standard XYZ.
#pragma once
#include <string>

#include "model/refusal.h"
#include "model/workspace.h"
#include "quasi/tiling.h"

namespace orv {

// The qmatrix.dat record a named embedding is written with: decagonal #14
// (five-dimensional, the fifth axis periodic), octagonal #15 (the same),
// icosahedral #13; 0 for a custom embedding.
int TilingLatticeMatrix(EmbeddingName name);

// Puts the patch into ws as its picture: the settings of the record's
// lattice in external space ("Ve", a and c the edge), every point a vector
// of its lattice components in its domain's colour, every tile edge a
// connection. The lattice is not set up (SetUpLattice does that). Refused,
// ws unchanged, for a custom embedding or more points or edges than ws allows.
Refusal TilingToWorkspace(const TilingPatch& patch, Workspace& ws);

// The vector file of the patch (as TilingToWorkspace makes it); "" with the
// refusal in *refusal when it cannot be made.
std::string TilingVectorFileText(const TilingPatch& patch, Refusal* refusal);

// Standard XYZ: the count, a line naming the model, then "El x y z" in Å in
// external space (z 0 for a plane tiling), X for a point.
std::string TilingXyzText(const TilingPatch& patch, std::string_view model_name);

}  // namespace orv

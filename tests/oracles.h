// The straightforward versions of what the program does the fast way, kept
// as oracles: the tests compare results with them, the benchmarks speed.
#pragma once
#include <vector>

#include "model/workspace.h"

namespace orv::oracle {

// Each candidate against every vector kept so far; the same within 0.01 in
// each of the first `dimension` components is a duplicate.
std::vector<VectorEntry> PairwiseMerge(const std::vector<VectorEntry>& in, int dimension);

// The symmetry expansion as lines of text, each image compared with every
// line written before it after reading them back; vectors outside
// first..last (0, 0: all) are copied with the "  *" tail.
std::vector<VectorEntry> PairwiseExpansion(const Workspace& ws, int first, int last);

}  // namespace orv::oracle

// "Symmetry Operation": every vector of a range replaced by its images under
// the selected operators, repeats within 0.001 dropped.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "model/progress.h"
#include "model/refusal.h"
#include "model/store.h"

namespace orv {

struct Workspace;

// The image of v under an operator text such as "-y,x-y,z+1/3"; components above n are 0.
Components ApplyOperator(std::string_view text, const Components& v, int n);
// Whether the text keeps to the operator grammar: comma-separated sums of signed
// letters x y z t u v with at most one fraction digit/digit each.
bool ValidOperatorText(std::string_view text);
// Rebuilds the vector list from the images of vectors first..last (0, 0 = all);
// vectors outside the range stay as they are. Projects the vectors and marks the
// picture stale. Refused, with nothing changed, when the result would pass
// max_vectors; Refusal::Stopped() when progress said stop (then nothing changes).
Refusal ExecuteSymmetry(Workspace& ws, int first, int last, int max_vectors = kMaxVectorNumber,
                        Progress& progress = SilentProgress());

}  // namespace orv

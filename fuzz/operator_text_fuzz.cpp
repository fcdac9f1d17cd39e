// One operator text: the grammar check, and for a valid text its image of a
// vector in every dimension 1 to 6 (components chosen so that each letter and
// each translation shows in the result). A valid text must give a finite
// image with the components above n left at 0.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "symmetry/execute.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!orv::ValidOperatorText(text)) return 0;
  const orv::Components v{0.5, -1.25, 2.0, 3.5, -4.0, 0.125};
  for (int n = 1; n <= 6; ++n) {
    const orv::Components w = orv::ApplyOperator(text, v, n);
    for (int i = 0; i < 6; ++i)
      if (!std::isfinite(w[i]) || (i >= n && w[i] != 0)) __builtin_trap();
  }
  return 0;
}

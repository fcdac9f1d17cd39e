// orvanta --tiling: a patch of a quasicrystal model written as a vector file
// or as XYZ, without a window.
#pragma once
#include "app/options.h"

namespace orv {

// Builds the patch the options ask for and writes it (OUT.vec or OUT.xyz);
// says what it wrote on standard output. Returns the exit code: 0, or 1 with
// the reason on standard error and nothing written.
int RunTilingCommand(const TilingOptions& options);

}  // namespace orv

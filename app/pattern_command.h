// orvanta --pattern: a CIF's diffraction pattern written as a pattern file,
// without a window.
#pragma once
#include "app/options.h"

namespace orv {

// Computes and writes the pattern the options ask for (the output named,
// "-" for standard output); says what it wrote on standard output. Returns the exit code: 0, or 1 with the reason on standard error.
int RunPatternCommand(const PatternOptions& options);

}  // namespace orv

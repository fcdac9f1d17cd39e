// orvanta --export: a picture file drawn in a given view and written as a
// screen shot, the printed page or a figure, without a window.
#pragma once
#include <string>

#include "app/options.h"

namespace orv {

// Opens the picture file at file_path on a machine without a display, as the
// program would open it from the command line, sets the view the options ask
// for, draws one frame and writes options.output by its extension: .png the
// whole screen as a shot gives it, .ps the printed page, .svg or .pdf the
// figure of that page. `seed` is the random source of the title bar's stars.
// Returns the exit code: 0, or 1 with the reason on standard error.
int RunExportCommand(const ExportOptions& options, const std::string& file_path, uint32_t seed);

}  // namespace orv

// The printed page as text, free of the screen: what PrintPage writes.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "model/progress.h"
#include "model/workspace.h"

namespace orv {

constexpr std::string_view kPrintCreator = "Orvanta, part of the Ozma family";  // first line of every page

// The whole PostScript file for the picture the viewer last drew, with the
// date-and-time stamp on its second line.
std::string PageText(const Workspace& ws, std::string_view stamp);
// The same, telling progress how far it has come for a picture of more than
// kProgressVectors vectors; none when progress asked to stop.
std::optional<std::string> PageText(const Workspace& ws, std::string_view stamp, Progress& progress);

// The gray level (0 black .. 0.8) that stands for a vector's colour on paper.
Real CircleGray(int colour);

}  // namespace orv

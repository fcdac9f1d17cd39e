// Figures: the printed page (heading, picture as the viewer's last frame left
// it, foot) written as SVG, PDF or PNG besides the PostScript page, in the
// page's black and gray or in the screen's colours.
#pragma once
#include <string>
#include <string_view>

#include "model/progress.h"
#include "model/refusal.h"
#include "model/workspace.h"

namespace orv {

enum class FigureFormat { kPostScript, kSvg, kPdf, kPng };

// The format a file name asks for by its ending, in any letter case: ".svg",
// ".pdf", ".png"; kPostScript for every other name.
FigureFormat FigureFormatOf(std::string_view name);

// Whether a figure's name asks for colour: "-c" just before its extension
// ("quartz-c.pdf", "QUARTZ-C.SVG").
bool ColourFigureName(std::string_view name);

constexpr int kMaxPngDpi = 600;  // a page of 4 984 × 7 000 pixels, 140 MB while it is drawn

struct FigureOptions {
  bool colour = false;  // the screen's colours on its paper colour; in stereo a red/cyan anaglyph
  int png_dpi = 300;    // 1 .. kMaxPngDpi
};

// Writes the page of ws as a figure of format to the file at host_path; stamp
// is the page's date line. kPostScript writes the designed page (PageText)
// and takes no options. A refusal says why nothing was written; progress
// hears how far the drawing has come for a picture of more than
// kProgressVectors vectors, and when it asks to stop, nothing is written and
// the refusal is Refusal::Stopped().
Refusal WriteFigure(const Workspace& ws, std::string_view stamp, const std::string& host_path, FigureFormat format,
                    const FigureOptions& options, Progress& progress = SilentProgress());

}  // namespace orv

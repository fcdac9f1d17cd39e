// The picture alone as a figure for a paper or a slide: cropped to what is
// drawn, with a small margin. A structure is drawn in one of its styles with
// shaded balls and sticks in the usual element colours, its cell, a legend of
// its elements and an axis cross; any other picture in the screen's look. SVG
// (text stays text, named groups, one shape per atom), PDF or PNG.
#pragma once
#include <string>
#include <vector>

#include "model/refusal.h"
#include "model/workspace.h"
#include "print/figure.h"
#include "print/figure_scene.h"

namespace orv {

constexpr Real kStereoTurn = 3;  // degrees each eye's image is turned, about the vertical axis
constexpr int kMaxFigureSide = 20000;  // pixels or points: the largest --size, and a PNG's largest side

struct PictureFigureOptions {
  StructureStyle style = StructureStyle::kBalls;
  bool stereo = false;       // a structure: two images side by side, left eye's first
  bool transparent = false;  // no paper under the picture (PNG and SVG)
  int dpi = 300;             // a PNG without a size: pixels per inch, 1 .. kMaxPngDpi
  Real width = 0, height = 0;  // the figure's size (pixels for PNG, points otherwise); 0: as drawn
};

// The figure's parts placed: the pictures (one, or a stereo pair) moved by
// their offsets, the legend and axis cross beside them, in content units;
// an output unit is `scale` content units, and the figure shows the content
// from (x0, y0), width × height output units.
struct FigurePanel {
  FigureScene scene;
  Real dx = 0, dy = 0;
};
struct FigureLayout {
  std::vector<FigurePanel> panels;
  std::vector<LegendEntry> legend;
  AxisCross axes;
  Real legend_x = 0, legend_y = 0;  // the legend's top left; the axis cross below it
  Real x0 = 0, y0 = 0, scale = 1;
  Real width = 0, height = 0;       // output units
  int32_t paper = 0xFFFFFF, ink = 0;
  bool transparent = false;
};

constexpr Real kLegendRow = 16;  // content units between the legend's entries

// A colour toward white (t > 0) or black (t < 0) by |t|: the shading of balls and sticks.
int32_t ShadeRgb(int32_t rgb, Real t);

// The layout of ws's picture as a figure; an empty layout (no panels) when
// there is nothing to draw.
FigureLayout LayoutPictureFigure(const Workspace& ws, const PictureFigureOptions& options);

// The figure as SVG text.
std::string PictureSvgText(const FigureLayout& layout, std::string_view title);
// The figure as PDF or PNG bytes, drawn by cairo; a refusal says why there are none.
Refusal PictureCairoBytes(const FigureLayout& layout, FigureFormat format, const PictureFigureOptions& options,
                          std::string& bytes);

// Writes the figure of ws's picture to host_path in format (kSvg, kPdf or
// kPng); a refusal says why nothing was written.
Refusal WritePictureFigure(const Workspace& ws, const std::string& host_path, FigureFormat format,
                           const PictureFigureOptions& options);

}  // namespace orv

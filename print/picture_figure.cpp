// The picture figure's layout, the recording of a picture that is no
// structure in the screen's look, and the file it is written to.
#include "print/picture_figure.h"

#include <algorithm>
#include <cmath>

#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/paths.h"
#include "print/page_canvas.h"
#include "print/postscript.h"

namespace orv {

namespace {

// Places the parts of a picture figure and writes the figure to a file. LayoutPictureFigure takes
// its scenes from StructureFigureScene or, when there is no structure, from ScreenLookScene, which
// lets the page code draw into a SceneRecorder; it then shifts them into boxes, adds the legend
// column and fits the result to the size asked for. WritePictureFigure passes that layout to the
// SVG or the cairo writer and saves the bytes. Positions are in content units with y running down;
// the scale and the output size come last.
constexpr Real kMargin = 12;      // content units around everything drawn
constexpr Real kPanelGap = 24;    // between the two images of a stereo pair
constexpr Real kColumnGap = 20;   // between the picture and the legend
// Both writers put the cross's centre 24 right and 36 down in this square and draw arms of 22
// times the direction, so a larger cross needs more room here.
constexpr Real kAxisCross = 64;   // the axis cross's square, below the legend

// The low four bits choose among 16 colours, so 17 gives colour 1, and a negative index must be
// caught before, as Rgb does.
int32_t PaletteRgb(int colour) { return static_cast<int32_t>(kVgaPalette[colour & 15] & 0xFFFFFF); }

// Clamped first, so a gray out of range cannot spill into the next channel; 0.8 gives 204 in each.
int32_t GrayRgb(Real g) {
  const int v = static_cast<int>(std::lround(std::clamp<Real>(g, 0, 1) * 255));
  return v << 16 | v << 8 | v;
}

// The page's marks of a picture, kept as the figure's lines, circles and
// texts in points with y running down.
class SceneRecorder : public PageCanvas {
 public:
  explicit SceneRecorder(FigureScene& scene) : scene_(scene) {}

  void Open(std::string_view, std::string_view) override {}
  void Close() override {}
  void GSave() override { saved_.push_back(state_); }
  // A restore without a matching save changes nothing.
  void GRestore() override {
    if (!saved_.empty()) state_ = saved_.back(), saved_.pop_back();
  }
  // Only the size is kept; the writers choose the typeface.
  void SetFont(std::string_view, Real size) override { state_.size = size; }
  void Translate(Real x, Real y) override { state_.tx += x, state_.ty += y; }
  void ShowText(Real x, Real y, Ink ink, std::string_view text) override {
    scene_.texts.push_back({X(x), Y(y), Cp437ToUtf8(text), Rgb(ink), state_.size});
  }
  // Centred and shadowed texts are dropped: a picture that used them would lose them here.
  void CenterText(Real, Real, Real, Ink, std::string_view) override {}
  void ShadowText(Real, Real, Real, Real, Real, std::string_view) override {}
  void SolidLine(Real x1, Real y1, Real x2, Real y2, Ink ink, Real width) override {
    scene_.lines.push_back({X(x1), Y(y1), X(x2), Y(y2), width, Rgb(ink), false});
  }
  // The pattern is not kept, only that the line is dashed; both writers use their own 7 on, 2 off.
  void DashedLine(Real x1, Real y1, Real x2, Real y2, Ink ink, Real width, std::string_view) override {
    scene_.lines.push_back({X(x1), Y(y1), X(x2), Y(y2), width, Rgb(ink), true});
  }
  // Filled and open circles are recorded alike, and the writers draw the outline.
  void Circle(Real x, Real y, Real r, Ink ink, Real width, CanvasPaint) override {
    scene_.circles.push_back({X(x), Y(y), r, width, Rgb(ink)});
  }

 private:
  struct State {
    Real tx = 0, ty = 0, size = 8;
  };
  Real X(Real x) const { return x + state_.tx; }
  // Flips the page's upward y: y = 10 after a translation of 5 gives −15. Negative values do no
  // harm, as the layout subtracts the scene's bounds.
  Real Y(Real y) const { return -(y + state_.ty); }
  static int32_t Rgb(Ink ink) { return ink.colour >= 0 ? PaletteRgb(ink.colour) : GrayRgb(ink.gray); }

  FigureScene& scene_;
  State state_;
  std::vector<State> saved_;
};

FigureScene ScreenLookScene(const Workspace& ws) {
  FigureScene scene;
  SceneRecorder recorder(scene);
  recorder.SetFont("Helvetica", 8);
  DrawPagePicture(recorder, ws, true);
  scene.paper = PaletteRgb(ws.settings.paper_colour);
  scene.ink = PaletteRgb(ContrastColour(ws.settings.paper_colour));
  return scene;
}

// An estimate, not a measurement: the texts start 16 units in and 6.5 is allowed per character, so
// "Cl" needs 29.
Real LegendWidth(const std::vector<LegendEntry>& legend) {
  Real width = 0;
  for (const LegendEntry& e : legend) width = std::max<Real>(width, 16 + 6.5 * static_cast<Real>(e.element.size()));
  return width;
}

}  // namespace

int32_t ShadeRgb(int32_t rgb, Real t) {
  int32_t out = 0;
  for (int shift = 16; shift >= 0; shift -= 8) {
    const Real v = (rgb >> shift) & 0xFF;
    // Toward white by a share of what is left, toward black by a share of what is there: 100
    // becomes 216 at t = 0.75 and 55 at t = −0.45.
    const Real w = t >= 0 ? v + (255 - v) * t : v * (1 + t);
    out |= static_cast<int32_t>(std::lround(std::clamp<Real>(w, 0, 255))) << shift;
  }
  return out;
}

FigureLayout LayoutPictureFigure(const Workspace& ws, const PictureFigureOptions& options) {
  FigureLayout layout;
  const bool structure = !ws.structure.empty();
  if (structure && options.stereo) {
    for (Real turn : {kStereoTurn, -kStereoTurn})
      layout.panels.push_back({StructureFigureScene(ws, options.style, turn)});
  } else {
    layout.panels.push_back({structure ? StructureFigureScene(ws, options.style) : ScreenLookScene(ws)});
  }
  // Each image in a box as large as the largest, side by side, top aligned.
  Real box_width = 0, box_height = 0;
  std::vector<FigureBounds> bounds;
  for (const FigurePanel& p : layout.panels) {
    // Kept for empty scenes too, so that bounds[i] goes on belonging to panels[i].
    bounds.push_back(BoundsOf(p.scene));
    if (bounds.back().empty) continue;
    box_width = std::max(box_width, bounds.back().x2 - bounds.back().x1);
    box_height = std::max(box_height, bounds.back().y2 - bounds.back().y1);
  }
  // No panels is the sign for an empty picture that WritePictureFigure tests.
  if (std::all_of(bounds.begin(), bounds.end(), [](const FigureBounds& b) { return b.empty; })) {
    layout.panels.clear();
    return layout;
  }
  for (std::size_t i = 0; i < layout.panels.size(); ++i) {
    if (bounds[i].empty) continue;
    // Moves the scene's own left edge to its box. With boxes 100 wide the second starts at 12 +
    // 124 = 136; a scene whose x1 is −40 is moved by 176.
    layout.panels[i].dx = kMargin + static_cast<Real>(i) * (box_width + kPanelGap) - bounds[i].x1;
    layout.panels[i].dy = kMargin - bounds[i].y1;
  }
  // Paper, ink, legend and axes are taken once, from the first image, and serve a stereo pair as a
  // whole.
  const FigureScene& first = layout.panels[0].scene;
  layout.paper = first.paper;
  layout.ink = first.ink;
  layout.transparent = options.transparent;
  layout.legend = first.legend;
  layout.axes = first.axes;
  Real content_width = 2 * kMargin + static_cast<Real>(layout.panels.size()) * box_width +
                       static_cast<Real>(layout.panels.size() - 1) * kPanelGap;
  Real content_height = 2 * kMargin + box_height;
  if (!layout.legend.empty() || layout.axes.shown) {
    // The picture's right margin gives way to the column gap, and a new margin follows the column:
    // two boxes of 100 make 248, the legend starts at 256 and, with a column of 64, the content is
    // 332 wide.
    layout.legend_x = content_width - kMargin + kColumnGap;
    layout.legend_y = kMargin;
    const Real column = std::max(LegendWidth(layout.legend), layout.axes.shown ? kAxisCross : 0);
    content_width = layout.legend_x + column + kMargin;
    const Real column_height = static_cast<Real>(layout.legend.size()) * kLegendRow +
                               (layout.axes.shown ? kAxisCross : 0);
    content_height = std::max(content_height, 2 * kMargin + column_height);
  }
  // The size asked for holds the content, as large as it fits, centred.
  if (options.width > 0 && options.height > 0) {
    // Output units per content unit, the tighter side deciding. Content of 200 × 100 in 400 × 400
    // gets scale 2, x0 = 0 and y0 = (100 − 200) / 2 = −50, which leaves 50 units of paper above
    // and below.
    layout.scale = std::min(options.width / content_width, options.height / content_height);
    layout.width = options.width;
    layout.height = options.height;
    layout.x0 = (content_width - options.width / layout.scale) / 2;
    layout.y0 = (content_height - options.height / layout.scale) / 2;
  } else {
    layout.width = content_width;
    layout.height = content_height;
  }
  return layout;
}

Refusal WritePictureFigure(const Workspace& ws, const std::string& host_path, FigureFormat format,
                           const PictureFigureOptions& options) {
  const FigureLayout layout = LayoutPictureFigure(ws, options);
  if (layout.panels.empty()) return Refuse("The picture is empty: no figure to draw !");
  std::string bytes;
  if (format == FigureFormat::kSvg) {
    // A refusal counts as true here, so the branch is taken only when cairo failed.
    bytes = PictureSvgText(layout, ws.files.current_data_name);
  } else if (Refusal refused = PictureCairoBytes(layout, format, options, bytes)) {
    return refused;
  }
  // The file is touched only once the bytes are complete; a refused figure leaves what was at
  // host_path as it was.
  if (!WriteWholeFile(host_path, bytes)) return Refuse("Cannot write ", host_path, " !");
  return {};
}

}  // namespace orv

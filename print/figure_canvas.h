// What the figure writers share: the page's origin and font kept through
// GSave/GRestore, the flip from the page's points (y up) to a figure's (y down
// from the top), and the colour an ink stands for.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/refusal.h"
#include "model/workspace.h"
#include "print/figure.h"
#include "print/page_canvas.h"

namespace orv {

constexpr Real kPageWidth = 598, kPageHeight = 840;  // points, as the PostScript page's bounding box
// The shadow's copies: the PostScript loop from gray 0.95 down by 0.05 to 0
// runs nineteen times in an interpreter's single precision (0.95 .. 0.05).
constexpr int kShadowCopies = 19;

struct Rgb {
  double r = 0, g = 0, b = 0;  // 0 .. 1
};

// A PostScript font name as a family and a style: "Times-BoldItalic" is Times, bold, italic.
struct FontFace {
  std::string family;
  bool bold = false, italic = false;
};
FontFace FaceOf(std::string_view postscript_name);

// Appends v with up to three decimals, as few as it needs ("12.5", "0", never "-0").
void AppendFigureNumber(std::string& out, Real v);

// A dash pattern as the page writes it ("10 2") as lengths.
std::vector<double> DashLengths(std::string_view pattern);

class FigureCanvas : public PageCanvas {
 public:
  FigureCanvas(bool colour, int paper_colour) : colour_(colour), paper_colour_(paper_colour) {}

  void GSave() override { states_.push_back(states_.back()); }
  void GRestore() override {
    if (states_.size() > 1) states_.pop_back();
  }
  void SetFont(std::string_view name, Real size) override {
    states_.back().font = name;
    states_.back().font_size = size;
  }
  void Translate(Real x, Real y) override {
    states_.back().tx += x;
    states_.back().ty += y;
  }

 protected:
  struct State {
    Real tx = 0, ty = 0;
    std::string font = "Helvetica";
    Real font_size = 10;
  };
  const State& state() const { return states_.back(); }

  // A page point in the figure's coordinates: from the top left, y down.
  Real X(Real x) const { return x + states_.back().tx; }
  Real Y(Real y) const { return kPageHeight - (y + states_.back().ty); }

  bool colour() const { return colour_; }
  Rgb Paper() const { return ColourOf(paper_colour_); }
  // The screen colour of the ink in a colour figure, else its gray.
  Rgb Colour(Ink ink) const {
    if (colour_ && ink.colour >= 0 && ink.colour < 16) return ColourOf(ink.colour);
    return Gray(ink.gray);
  }
  static Rgb Gray(Real g) { return {g, g, g}; }
  static Rgb ColourOf(int palette_index);

 private:
  bool colour_;
  int paper_colour_;
  std::vector<State> states_{State{}};
};

// The page of ws as an SVG document; none when progress asked to stop (as
// for the figures below; progress hears of pictures of more than
// kProgressVectors vectors).
std::optional<std::string> SvgFigureText(const Workspace& ws, std::string_view stamp, const FigureOptions& options,
                                         Progress& progress);
// The width of text in a PostScript font (cairo's nearest face) at size points.
using TextWidthFunction = Real (*)(std::string_view font, Real size, std::string_view text);
Real CairoTextWidth(std::string_view font, Real size, std::string_view text);
// The page of ws as a PDF document; width measures the centred texts.
std::optional<std::string> PdfFigureBytes(const Workspace& ws, std::string_view stamp, const FigureOptions& options,
                                          TextWidthFunction width, Progress& progress);
// The page of ws as a PNG file's bytes, drawn by cairo; a refusal says why
// there are none (Refusal::Stopped() when progress asked to stop).
Refusal CairoFigureBytes(const Workspace& ws, std::string_view stamp, FigureFormat format,
                         const FigureOptions& options, std::string& bytes, Progress& progress);

}  // namespace orv

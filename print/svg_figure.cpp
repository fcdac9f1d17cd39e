// The page as SVG, written as text: lines are <line>, circles <circle> and
// every text a <text> in its font, so numbers stay text a reader can search,
// copy and restyle.
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/cp437.h"
#include "print/figure_canvas.h"

namespace orv {

namespace {

// Each mark becomes a complete element appended to out_, carrying its own colour, width and font,
// so nothing set for one mark leaks into the next. Open has to come first, because it replaces
// whatever out_ holds.
class SvgCanvas : public FigureCanvas {
 public:
  using FigureCanvas::FigureCanvas;

  void Open(std::string_view creator, std::string_view stamp) override {
    // The viewBox matches the size in points, so one SVG unit is one point and sizes need no
    // scaling.
    out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"598pt\" height=\"840pt\" "
           "viewBox=\"0 0 598 840\">\n<desc>";
    Escaped(creator);
    out_ += ' ';
    Escaped(stamp);
    out_ += "</desc>\n";
    // SVG paints in document order, so the paper is written before any mark in order to lie
    // beneath them.
    if (colour()) {
      out_ += "<rect width=\"598\" height=\"840\" fill=\"";
      Hex(Paper());
      out_ += "\"/>\n";
    }
  }
  void Close() override { out_ += "</svg>\n"; }

  void ShowText(Real x, Real y, Ink ink, std::string_view text) override {
    Text(X(x), Y(y), Colour(ink), text, "");
  }
  void CenterText(Real lm, Real rm, Real y, Ink ink, std::string_view text) override {
    // The text's middle lies at (rm − lm) / 2, whatever its width.
    Text(X((rm - lm) / 2), Y(y), Colour(ink), text, " text-anchor=\"middle\"");
  }
  void ShadowText(Real x, Real y, Real sx, Real sy, Real g, std::string_view text) override {
    out_ += "<g>\n";
    // Copy i stands i steps from (x, y) and gets darker by 0.05 a step, so copy 3 has gray 0.80.
    // The text itself is written last, one step beyond, and covers the copies.
    for (int i = 0; i < kShadowCopies; ++i) Text(X(x + i * sx), Y(y + i * sy), Gray(0.95 - 0.05 * i), text, "");
    Text(X(x + kShadowCopies * sx), Y(y + kShadowCopies * sy), Gray(g), text, "");
    out_ += "</g>\n";
  }

  void SolidLine(Real x1, Real y1, Real x2, Real y2, Ink ink, Real width) override {
    Line(x1, y1, x2, y2, ink, width, "");
  }
  void DashedLine(Real x1, Real y1, Real x2, Real y2, Ink ink, Real width, std::string_view pattern) override {
    Line(x1, y1, x2, y2, ink, width, pattern);
  }
  void Circle(Real x, Real y, Real r, Ink ink, Real width, CanvasPaint paint) override {
    out_ += "<circle cx=\"";
    Number(X(x));
    out_ += "\" cy=\"";
    Number(Y(y));
    out_ += "\" r=\"";
    Number(r);
    if (paint == CanvasPaint::Fill) {
      out_ += "\" fill=\"";
      Hex(Colour(ink));
    } else {
      out_ += "\" fill=\"none\" stroke=\"";
      Hex(Colour(ink));
      out_ += "\" stroke-width=\"";
      Number(width);
    }
    out_ += "\"/>\n";
  }

  // Not const, so that SvgFigureText can move the string out instead of copying it.
  std::string& text() { return out_; }

 private:
  void Line(Real x1, Real y1, Real x2, Real y2, Ink ink, Real width, std::string_view dashes) {
    out_ += "<line x1=\"";
    Number(X(x1));
    out_ += "\" y1=\"";
    Number(Y(y1));
    out_ += "\" x2=\"";
    Number(X(x2));
    out_ += "\" y2=\"";
    Number(Y(y2));
    out_ += "\" stroke=\"";
    Hex(Colour(ink));
    out_ += "\" stroke-width=\"";
    Number(width);
    // Without a pattern the attribute is left out and the line is solid; otherwise the numbers go
    // in unchanged, as "10 2".
    if (!dashes.empty()) {
      out_ += "\" stroke-dasharray=\"";
      out_ += dashes;
    }
    out_ += "\"/>\n";
  }

  // Expects x and y already mapped by X and Y, unlike Line, which maps its own. extra follows a
  // closed quote, so it must be empty or begin with a space.
  void Text(Real x, Real y, Rgb colour, std::string_view text, std::string_view extra) {
    const FontFace face = FaceOf(state().font);
    out_ += "<text x=\"";
    Number(x);
    out_ += "\" y=\"";
    Number(y);
    out_ += "\" font-family=\"";
    out_ += face.family;
    out_ += face.family == "Times" ? ", serif" : ", sans-serif";
    // Each piece closes the previous attribute's quote and leaves its own open, so bold and italic
    // can be added independently.
    if (face.bold) out_ += "\" font-weight=\"bold";
    if (face.italic) out_ += "\" font-style=\"italic";
    out_ += "\" font-size=\"";
    Number(state().font_size);
    out_ += "\" fill=\"";
    Hex(colour);
    out_ += '"';
    out_ += extra;
    out_ += '>';
    Escaped(text);
    out_ += "</text>\n";
  }

  void Number(Real v) { AppendFigureNumber(out_, v); }

  void Hex(Rgb c) {
    // Exactly room for "#", six digits and the terminator; Channel's clamping keeps each part to
    // two digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", Channel(c.r), Channel(c.g), Channel(c.b));
    out_ += text;
  }
  // 0.5 gives 127.5 and rounds to 128; NaN becomes 0, because fmax returns its other argument.
  static unsigned Channel(double v) { return static_cast<unsigned>(std::lround(std::fmin(1, std::fmax(0, v)) * 255)); }

  // Code page 437 text as UTF-8 with the characters XML reserves escaped.
  void Escaped(std::string_view cp437) {
    // Conversion comes first. The bytes of a multibyte UTF-8 character are all above the ASCII
    // range, so testing byte by byte cannot mistake one for a reserved character.
    for (char ch : Cp437ToUtf8(cp437)) {
      switch (ch) {
        case '<': out_ += "&lt;"; break;
        case '>': out_ += "&gt;"; break;
        case '&': out_ += "&amp;"; break;
        case '"': out_ += "&quot;"; break;
        default: out_ += ch;
      }
    }
  }

  std::string out_;
};

}  // namespace

std::optional<std::string> SvgFigureText(const Workspace& ws, std::string_view stamp, const FigureOptions& options,
                                         Progress& progress) {
  SvgCanvas svg(options.colour, ws.settings.paper_colour);
  // When DrawPage returns false, the text written so far is dropped with the canvas and the caller
  // gets no value.
  if (!DrawPage(svg, ws, stamp, options.colour, progress)) return std::nullopt;
  return std::move(svg.text());
}

}  // namespace orv

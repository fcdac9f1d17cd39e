// The picture figure as SVG text, for finishing in an editor: every text is
// a <text>, the parts are named groups ("cell", "bonds", "atoms", "legend",
// "axes"), and each atom is one <circle> or <ellipse> with a <title> that
// names it. Balls are shaded by a radial gradient of their element, sticks
// by a gradient across them.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <set>

#include "print/figure_canvas.h"
#include "print/picture_figure.h"

namespace orv {

namespace {

// Turns a FigureLayout into SVG text, appended piece by piece to one string. Write emits the
// header, then the gradients, the paper, the panels, the legend and the axes, and later elements
// cover earlier ones. Balls and sticks refer to their gradients by an id made from the colour, so
// a colour drawn shaded must first have been collected in Gradients. Coordinates stay in content
// units, as the viewBox does the scaling. Write moves the string out at the end, so a writer
// serves for one figure.
class SvgWriter {
 public:
  explicit SvgWriter(const FigureLayout& layout) : layout_(layout) {}

  std::string Write(std::string_view title) {
    // The part of the content that is shown: a width of 400 at scale 2 shows 200 content units.
    const Real view_w = layout_.width / layout_.scale, view_h = layout_.height / layout_.scale;
    out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"";
    Number(layout_.width);
    out_ += "pt\" height=\"";
    Number(layout_.height);
    out_ += "pt\" viewBox=\"";
    Numbers({layout_.x0, layout_.y0, view_w, view_h});
    out_ += "\">\n<title>";
    Escaped(title);
    out_ += "</title>\n";
    Gradients();
    if (!layout_.transparent) {
      out_ += "<rect x=\"";
      // The same rectangle as the viewBox, not one from 0, 0: x0 and y0 are negative where the
      // content is centred in a larger size.
      Numbers({layout_.x0});
      out_ += "\" y=\"";
      Numbers({layout_.y0});
      out_ += "\" width=\"";
      Numbers({view_w});
      out_ += "\" height=\"";
      Numbers({view_h});
      out_ += "\" fill=\"" + Hex(layout_.paper) + "\"/>\n";
    }
    for (std::size_t i = 0; i < layout_.panels.size(); ++i) Panel(layout_.panels[i], i);
    Legend();
    Axes();
    out_ += "</svg>\n";
    return std::move(out_);
  }

 private:
  // One radial gradient per element colour, shared by its balls and its
  // legend entry, and one across its sticks.
  void Gradients() {
    // Sets, because an id may occur only once in the document, however many atoms share a colour.
    std::set<int32_t> colours, stick_colours;
    for (const FigurePanel& p : layout_.panels) {
      for (const FigureAtom& a : p.scene.atoms) colours.insert(a.rgb);
      // Wire sticks are drawn as plain lines and need no gradient.
      if (!p.scene.wire)
        for (const FigureStick& s : p.scene.sticks) stick_colours.insert(s.rgb);
    }
    // Legend balls are shaded even beside a wire picture, so their colours must be defined as
    // well.
    for (const LegendEntry& e : layout_.legend) colours.insert(e.rgb);
    if (colours.empty()) return;
    out_ += "<defs>\n";
    // Runs from 0 to 1 down the height of the shape's own box. Stick lays its rectangle along the
    // bond, so the height is the stick's width; the stops are the same as in the cairo drawing.
    for (int32_t rgb : stick_colours)
      out_ += "<linearGradient id=\"stick-" + Hex(rgb).substr(1) +
              "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"" + Hex(ShadeRgb(rgb, -0.5)) +
              "\"/><stop offset=\"0.35\" stop-color=\"" + Hex(ShadeRgb(rgb, 0.55)) +
              "\"/><stop offset=\"1\" stop-color=\"" + Hex(ShadeRgb(rgb, -0.5)) + "\"/></linearGradient>\n";
    for (int32_t rgb : colours) {
      // The same light as cairo's, in fractions of the box instead of radii: 0.5 − 0.36 / 2 = 0.32
      // and 0.5 − 0.4 / 2 = 0.3.
      out_ += "<radialGradient id=\"ball-" + Hex(rgb).substr(1) +
              "\" cx=\"0.5\" cy=\"0.5\" r=\"0.5\" fx=\"0.32\" fy=\"0.3\">"
              "<stop offset=\"0\" stop-color=\"" +
              Hex(ShadeRgb(rgb, 0.75)) + "\"/><stop offset=\"0.45\" stop-color=\"" + Hex(rgb) +
              "\"/><stop offset=\"1\" stop-color=\"" + Hex(ShadeRgb(rgb, -0.45)) + "\"/></radialGradient>\n";
    }
    out_ += "</defs>\n";
  }

  void Panel(const FigurePanel& panel, std::size_t index) {
    // The second image of a stereo pair gets "-2" on its group names, which keeps the ids unique
    // while a single picture has the plain names.
    const std::string suffix = index == 0 ? "" : "-" + std::to_string(index + 1);
    const FigureScene& s = panel.scene;
    out_ += "<g id=\"picture" + suffix + "\" transform=\"translate(";
    Numbers({panel.dx, panel.dy});
    out_ += ")\">\n";
    if (!s.cell.empty()) {
      out_ += "<g id=\"cell" + suffix + "\">\n";
      for (const FigureLine& l : s.cell) Line(l);
      for (const FigureText& t : s.cell_labels) Text(t, "");
      out_ += "</g>\n";
    }
    // The bonds form one group under the atoms, so an atom covers a stick here whatever their
    // depths; only the order within each list is kept.
    if (!s.sticks.empty()) {
      out_ += "<g id=\"bonds" + suffix + "\">\n";
      for (const FigureStick& stick : s.sticks) Stick(stick, s.wire);
      out_ += "</g>\n";
    }
    if (!s.atoms.empty()) {
      out_ += "<g id=\"atoms" + suffix + "\">\n";
      for (const FigureAtom& a : s.atoms) Atom(a, s.wire);
      out_ += "</g>\n";
    }
    // Outside the named groups and after them, so these marks lie on top.
    for (const FigureLine& l : s.lines) Line(l);
    for (const FigureCircle& c : s.circles) {
      out_ += "<circle cx=\"";
      Numbers({c.x});
      out_ += "\" cy=\"";
      Numbers({c.y});
      out_ += "\" r=\"";
      Numbers({c.r});
      out_ += "\" fill=\"none\" stroke=\"" + Hex(c.rgb) + "\" stroke-width=\"";
      Numbers({c.width});
      out_ += "\"/>\n";
    }
    for (const FigureText& t : s.texts) Text(t, "");
    out_ += "</g>\n";
  }

  void Atom(const FigureAtom& a, bool wire) {
    const FigureEllipse& e = a.shape;
    // The id is the colour without its '#', written just as in Gradients; the two must change
    // together.
    const std::string fill = wire ? Hex(a.rgb) : "url(#ball-" + Hex(a.rgb).substr(1) + ")";
    // The same comparison picks the closing tag below, so both must stay alike or the XML breaks.
    if (e.rx == e.ry) {
      out_ += "<circle cx=\"";
      Numbers({e.x});
      out_ += "\" cy=\"";
      Numbers({e.y});
      out_ += "\" r=\"";
      Numbers({e.rx});
    } else {
      // Centred at the origin and turned into place, so that an editor keeps one ellipse.
      out_ += "<ellipse transform=\"translate(";
      Numbers({e.x, e.y});
      out_ += ") rotate(";
      Numbers({e.angle});
      out_ += ")\" rx=\"";
      Numbers({e.rx});
      out_ += "\" ry=\"";
      Numbers({e.ry});
    }
    out_ += "\" fill=\"" + fill + "\"";
    if (!wire) out_ += " stroke=\"" + Hex(ShadeRgb(a.rgb, -0.7)) + "\" stroke-width=\"0.5\"";
    // The title must be a child of the shape to name it, which is why the element is not closed in
    // one tag.
    out_ += "><title>";
    Escaped(a.title);
    out_ += "</title></";
    out_ += e.rx == e.ry ? "circle" : "ellipse";
    out_ += ">\n";
    if (a.principal.empty()) return;
    out_ += "<path class=\"principal\" fill=\"none\" stroke=\"" + Hex(ShadeRgb(a.rgb, -0.75)) +
            "\" stroke-width=\"0.6\" d=\"";
    // The arcs share one path; each starts with its own M, so no line joins one to the next. The
    // points are those of the cairo drawing, 24 steps of 7.5° over half an ellipse.
    for (const PrincipalArc& arc : a.principal) {
      constexpr int kSteps = 24;
      for (int i = 0; i <= kSteps; ++i) {
        const Real t = arc.t0 + std::numbers::pi * i / kSteps;
        out_ += i == 0 ? "M" : "L";
        Numbers({e.x + std::cos(t) * arc.ux + std::sin(t) * arc.vx, e.y + std::cos(t) * arc.uy + std::sin(t) * arc.vy});
      }
    }
    out_ += "\"/>\n";
  }

  // Half a bond: a rectangle laid along it, shaded across by its colour's
  // gradient (the rectangle's own box, so one gradient serves every stick of
  // a colour, whatever its direction); in the wire picture a plain line.
  void Stick(const FigureStick& s, bool wire) {
    const Real length = std::hypot(s.x2 - s.x1, s.y2 - s.y1);
    // A rectangle of no length would not be shown, and a wire stick has no gradient to refer to.
    if (wire || !(length > 0)) {
      Line({s.x1, s.y1, s.x2, s.y2, s.width, s.rgb, false});
      return;
    }
    out_ += "<rect transform=\"translate(";
    Numbers({s.x1, s.y1});
    out_ += ") rotate(";
    // In degrees, with y running down as SVG's rotate counts it: a stick from (0, 0) to (0, 10)
    // gives 90, and the rectangle's x axis then points down.
    Numbers({std::atan2(s.y2 - s.y1, s.x2 - s.x1) * 180 / std::numbers::pi});
    out_ += ")\" y=\"";
    // Half the width above the axis, so that the bond's line runs through the middle; x is left at
    // its default of 0.
    Numbers({-s.width / 2});
    out_ += "\" width=\"";
    Numbers({length});
    out_ += "\" height=\"";
    Numbers({s.width});
    out_ += "\" fill=\"url(#stick-" + Hex(s.rgb).substr(1) + ")\"/>\n";
  }

  void Legend() {
    if (layout_.legend.empty()) return;
    out_ += "<g id=\"legend\">\n";
    Real y = layout_.legend_y;
    for (const LegendEntry& e : layout_.legend) {
      out_ += "<g><circle cx=\"";
      Numbers({layout_.legend_x + 6});
      out_ += "\" cy=\"";
      Numbers({y + 7});
      // Refers to a gradient that Gradients defined from this same legend.
      out_ += "\" r=\"5.5\" fill=\"url(#ball-" + Hex(e.rgb).substr(1) + ")\" stroke=\"" + Hex(ShadeRgb(e.rgb, -0.7)) +
              "\" stroke-width=\"0.5\"/>";
      Text({layout_.legend_x + 16, y + 11, e.element, layout_.ink, 10}, "");
      out_ += "</g>\n";
      y += kLegendRow;
    }
    out_ += "</g>\n";
  }

  void Axes() {
    if (!layout_.axes.shown) return;
    // Counts the rows again, since Legend does not hand on where it ended: three entries put the
    // centre 3 · 16 + 36 = 84 below legend_y.
    const Real cx = layout_.legend_x + 24, cy = layout_.legend_y + layout_.legend.size() * kLegendRow + 36;
    out_ += "<g id=\"axes\">\n";
    for (int j = 0; j < 3; ++j) {
      const auto& d = layout_.axes.direction[j];
      Line({cx, cy, cx + 22 * d[0], cy + 22 * d[1], 1, layout_.ink, false});
      // The letters a, b and c stand beyond the arms, at 30 against 22; the small shifts allow for
      // text being placed by the left end of its baseline.
      Text({cx + 30 * d[0] - 2.8, cy + 30 * d[1] + 3.5, std::string(1, char('a' + j)), layout_.ink, 10}, "");
    }
    out_ += "</g>\n";
  }

  void Line(const FigureLine& l) {
    out_ += "<line x1=\"";
    Numbers({l.x1});
    out_ += "\" y1=\"";
    Numbers({l.y1});
    out_ += "\" x2=\"";
    Numbers({l.x2});
    out_ += "\" y2=\"";
    Numbers({l.y2});
    out_ += "\" stroke=\"" + Hex(l.rgb) + "\" stroke-width=\"";
    Numbers({l.width});
    // Closes the stroke-width value and leaves its own open; the quote on the next line ends
    // whichever came last.
    if (l.dashed) out_ += "\" stroke-dasharray=\"7 2";
    out_ += "\"/>\n";
  }

  // extra goes into the tag as it stands, unescaped, so it must be well-formed attributes with a
  // leading space, or empty.
  void Text(const FigureText& t, std::string_view extra) {
    out_ += "<text x=\"";
    Numbers({t.x});
    out_ += "\" y=\"";
    Numbers({t.y});
    out_ += "\" font-family=\"Helvetica, Arial, sans-serif\" font-size=\"";
    Numbers({t.size});
    out_ += "\" fill=\"" + Hex(t.rgb) + "\"";
    out_ += extra;
    out_ += '>';
    Escaped(t.text);
    out_ += "</text>\n";
  }

  void Number(Real v) { AppendFigureNumber(out_, v); }
  // Spaces go only between the values, so a single number fits straight into an attribute and
  // several suit translate, viewBox and path data.
  void Numbers(std::initializer_list<Real> values) {
    bool first = true;
    for (Real v : values) {
      if (!first) out_ += ' ';
      first = false;
      Number(v);
    }
  }
  static std::string Hex(int32_t rgb) {
    // Room for '#', six digits and the closing zero; the mask keeps the number to six digits, and
    // blue comes out as #0000ff.
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb & 0xFFFFFF));
    return text;
  }
  // UTF-8 text with the characters XML reserves escaped.
  void Escaped(std::string_view text) {
    // Goes byte by byte: the bytes of a longer UTF-8 character are 0x80 or more and pass
    // unchanged. The cast below matters where char is signed, as they would otherwise count as
    // control characters.
    for (char ch : text) {
      switch (ch) {
        case '<': out_ += "&lt;"; break;
        case '>': out_ += "&gt;"; break;
        case '&': out_ += "&amp;"; break;
        case '"': out_ += "&quot;"; break;
        default: out_ += static_cast<unsigned char>(ch) < 0x20 ? '?' : ch;  // XML holds no control characters
      }
    }
  }

  // Not a copy: the layout must outlive the writer.
  const FigureLayout& layout_;
  std::string out_;
};

}  // namespace

std::string PictureSvgText(const FigureLayout& layout, std::string_view title) {
  return SvgWriter(layout).Write(title);
}

}  // namespace orv

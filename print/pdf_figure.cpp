// The page as PDF, written as text: one page whose content stream draws the
// marks in the page's own points (PDF's y runs up, as PostScript's does),
// texts in the standard Helvetica and Times faces every PDF reader has. A
// figure of a hundred thousand vectors is written in a fraction of a second,
// where drawing it through a general 2-D library took seconds.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "platform/cp437.h"
#include "print/figure_canvas.h"
#include "print/page_text.h"

namespace orv {

namespace {

constexpr Real kBezierCircle = 0.5522847498;  // four cubic curves make a circle: control points at this × r

// The standard PDF font of a PostScript font name.
std::string StandardFont(std::string_view postscript_name) {
  const FontFace face = FaceOf(postscript_name);
  const std::string style = std::string(face.bold ? "Bold" : "") + (face.italic ? (face.family == "Times" ? "Italic" : "Oblique") : "");
  if (face.family == "Times") return style.empty() ? "Times-Roman" : "Times-" + style;
  if (face.family == "Courier") return style.empty() ? "Courier" : "Courier-" + style;
  return style.empty() ? "Helvetica" : "Helvetica-" + style;
}

class PdfCanvas : public FigureCanvas {
 public:
  PdfCanvas(bool colour, int paper_colour, TextWidthFunction width)
      : FigureCanvas(colour, paper_colour), width_(width) {}

  void Open(std::string_view, std::string_view) override {
    if (colour()) {
      Fill(Paper());
      out_ += "0 0 598 840 re f\n";
    }
  }
  void Close() override {}

  void ShowText(Real x, Real y, Ink ink, std::string_view text) override { Text(x, y, Colour(ink), text); }
  void CenterText(Real lm, Real rm, Real y, Ink ink, std::string_view text) override {
    Text((rm - lm - width_(state().font, state().font_size, text)) / 2, y, Colour(ink), text);
  }
  void ShadowText(Real x, Real y, Real sx, Real sy, Real g, std::string_view text) override {
    for (int i = 0; i < kShadowCopies; ++i) Text(x + i * sx, y + i * sy, Gray(0.95 - 0.05 * i), text);
    Text(x + kShadowCopies * sx, y + kShadowCopies * sy, Gray(g), text);
  }

  void SolidLine(Real x1, Real y1, Real x2, Real y2, Ink ink, Real width) override {
    Line(x1, y1, x2, y2, ink, width, "");
  }
  void DashedLine(Real x1, Real y1, Real x2, Real y2, Ink ink, Real width, std::string_view pattern) override {
    Line(x1, y1, x2, y2, ink, width, pattern);
  }
  void Circle(Real x, Real y, Real r, Ink ink, Real width, CanvasPaint paint) override {
    const Real cx = X(x), cy = PageY(y), k = kBezierCircle * r;
    if (paint == CanvasPaint::Fill) {
      Fill(Colour(ink));
    } else {
      Stroke(Colour(ink), width, "");
    }
    Point(cx + r, cy, "m");
    Curve(cx + r, cy + k, cx + k, cy + r, cx, cy + r);
    Curve(cx - k, cy + r, cx - r, cy + k, cx - r, cy);
    Curve(cx - r, cy - k, cx - k, cy - r, cx, cy - r);
    Curve(cx + k, cy - r, cx + r, cy - k, cx + r, cy);
    out_ += paint == CanvasPaint::Fill ? "f\n" : "S\n";
  }

  std::string& content() { return out_; }
  const std::map<std::string, std::string>& fonts() const { return fonts_; }  // standard name → resource name

 private:
  Real PageY(Real y) const { return kPageHeight - Y(y); }  // FigureCanvas counts from the top; PDF from the bottom

  void Line(Real x1, Real y1, Real x2, Real y2, Ink ink, Real width, std::string_view dashes) {
    Stroke(Colour(ink), width, dashes);
    Point(X(x1), PageY(y1), "m");
    Point(X(x2), PageY(y2), "l");
    out_ += "S\n";
  }

  void Text(Real x, Real y, Rgb colour, std::string_view text) {
    Fill(colour);
    const std::string standard = StandardFont(state().font);
    auto [font, added] = fonts_.emplace(standard, "F" + std::to_string(fonts_.size() + 1));
    out_ += "BT /";
    out_ += font->second;
    out_ += ' ';
    Number(state().font_size);
    out_ += " Tf ";
    Point(X(x), PageY(y), "Td (");
    Escaped(text);
    out_ += ") Tj ET\n";
  }

  // The stroking state, written only where it changes.
  void Stroke(Rgb c, Real width, std::string_view dashes) {
    if (!has_stroke_ || c.r != stroke_.r || c.g != stroke_.g || c.b != stroke_.b) {
      Colour3(c, "RG");
      stroke_ = c;
      has_stroke_ = true;
    }
    if (width != width_now_) {
      Number(width);
      out_ += " w\n";
      width_now_ = width;
    }
    if (dashes != dashes_) {
      out_ += '[';
      out_ += dashes;
      out_ += "] 0 d\n";
      dashes_ = std::string(dashes);
    }
  }
  void Fill(Rgb c) {
    if (has_fill_ && c.r == fill_.r && c.g == fill_.g && c.b == fill_.b) return;
    Colour3(c, "rg");
    fill_ = c;
    has_fill_ = true;
  }
  void Colour3(Rgb c, const char* op) {
    for (double v : {c.r, c.g, c.b}) {
      Number(std::fmin(1, std::fmax(0, v)));
      out_ += ' ';
    }
    out_ += op;
    out_ += '\n';
  }

  void Point(Real x, Real y, const char* op) {
    Number(x);
    out_ += ' ';
    Number(y);
    out_ += ' ';
    out_ += op;
    if (op[0] != 'T') out_ += '\n';
  }
  void Curve(Real x1, Real y1, Real x2, Real y2, Real x3, Real y3) {
    for (Real v : {x1, y1, x2, y2, x3, y3}) {
      Number(v);
      out_ += ' ';
    }
    out_ += "c\n";
  }

  void Number(Real v) { AppendFigureNumber(out_, v); }

  // Code page 437 text in the fonts' standard (Latin-1) encoding, with the
  // characters a PDF string reserves escaped; what Latin-1 lacks becomes '?'.
  void Escaped(std::string_view cp437) {
    for (char ch : cp437) {
      const char32_t u = Cp437ToUnicode(static_cast<uint8_t>(ch));
      if (u == '(' || u == ')' || u == '\\') out_ += '\\';
      if (u >= 0x20 && u < 0x7F) {
        out_ += static_cast<char>(u);
      } else if (u >= 0xA0 && u <= 0xFF) {
        char octal[8];
        const auto end = std::to_chars(octal + 1, octal + sizeof octal, static_cast<unsigned>(u), 8).ptr;
        octal[0] = '\\';
        out_.append(octal, end);
      } else {
        out_ += '?';
      }
    }
  }

  TextWidthFunction width_;
  std::string out_;
  std::map<std::string, std::string> fonts_;
  Rgb stroke_, fill_;
  bool has_stroke_ = false, has_fill_ = false;
  Real width_now_ = 1;  // PDF's initial line width
  std::string dashes_;
};

// The document around a page's content: catalog, pages, page, content, fonts,
// the cross-reference table with every object's offset, and the trailer.
std::string PdfDocument(const std::string& content, const std::map<std::string, std::string>& fonts,
                        std::string_view creator) {
  std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;
  auto object = [&](const std::string& body) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  std::string resources = "<< /Font <<";
  int next = 6;
  for (const auto& [standard, resource] : fonts) resources += " /" + resource + " " + std::to_string(next++) + " 0 R";
  resources += " >> >>";
  object("<< /Type /Catalog /Pages 2 0 R >>");
  object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 598 840] /Resources " + resources + " /Contents 4 0 R >>");
  offsets.push_back(pdf.size());
  pdf += "4 0 obj\n<< /Length " + std::to_string(content.size()) + " >>\nstream\n";
  pdf += content;
  pdf += "\nendstream\nendobj\n";
  std::string title;
  for (char ch : creator)
    if (ch >= 0x20 && ch < 0x7F && ch != '(' && ch != ')' && ch != '\\') title += ch;
  object("<< /Creator (" + title + ") >>");
  for (const auto& [standard, resource] : fonts)
    object("<< /Type /Font /Subtype /Type1 /BaseFont /" + standard + " /Encoding /WinAnsiEncoding >>");
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char line[24];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

}  // namespace

std::optional<std::string> PdfFigureBytes(const Workspace& ws, std::string_view stamp, const FigureOptions& options,
                                          TextWidthFunction width, Progress& progress) {
  PdfCanvas pdf(options.colour, ws.settings.paper_colour, width);
  if (!DrawPage(pdf, ws, stamp, options.colour, progress)) return std::nullopt;
  return PdfDocument(pdf.content(), pdf.fonts(), kPrintCreator);
}

}  // namespace orv

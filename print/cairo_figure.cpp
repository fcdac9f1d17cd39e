// The page as PNG, drawn by cairo, and the widths of texts the PDF centres.
// Lines keep their widths and dashes, circles are arcs, texts are set in the
// page's fonts (cairo's own font selection: Helvetica and Times as the system
// provides them).
#include <cairo.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "print/cairo_handles.h"
#include "print/figure_canvas.h"
#include "print/page_text.h"

namespace orv {

namespace {

// Marks of one kind and style, kept until the canvas draws them all in one
// go: a picture of 100 000 vectors is a few paths and text runs, not 300 000
// strokes.
struct Batch {
  enum Kind { kLines, kCircles, kTexts } kind;
  Rgb ink;
  double width = 0;               // lines and stroked circles
  std::string dash;               // lines: the page's pattern, "" solid
  bool fill = false;              // circles
  std::string font;               // texts
  double font_size = 0;
  std::vector<double> points;     // lines: x1 y1 x2 y2 …; circles: x y r …
  std::vector<cairo_glyph_t> glyphs;

  bool Holds(Kind k, const Rgb& c, double w, std::string_view d, bool f, std::string_view name, double size) const {
    return kind == k && ink.r == c.r && ink.g == c.g && ink.b == c.b && width == w && dash == d && fill == f &&
           font == name && font_size == size;
  }
};

// Each mark is drawn as it comes, as a batch of one (the image's rasteriser
// is faster with many small paths than with one large one).
class CairoCanvas : public FigureCanvas {
 public:
  // opaque: the page is painted white first when it is not in colour (a PNG has no paper of its own).
  CairoCanvas(cairo_t* cr, bool colour, int paper_colour, bool opaque)
      : FigureCanvas(colour, paper_colour), cr_(cr), opaque_(opaque) {}

  void Open(std::string_view, std::string_view) override {
    if (!colour() && !opaque_) return;
    const Rgb paper = colour() ? Paper() : Gray(1);
    cairo_set_source_rgb(cr_, paper.r, paper.g, paper.b);
    cairo_paint(cr_);
  }
  void Close() override {
    Flush();
    cairo_show_page(cr_);
  }
  void GRestore() override {
    Flush();
    FigureCanvas::GRestore();
  }

  void ShowText(Real x, Real y, Ink ink, std::string_view text) override { Text(X(x), Y(y), Colour(ink), text); }
  void CenterText(Real lm, Real rm, Real y, Ink ink, std::string_view text) override {
    UseFont(state().font, state().font_size);
    const std::string utf8 = Cp437ToUtf8(text);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, utf8.c_str(), &extents);
    Text(X((rm - lm - extents.x_advance) / 2), Y(y), Colour(ink), text);
  }
  void ShadowText(Real x, Real y, Real sx, Real sy, Real g, std::string_view text) override {
    for (int i = 0; i < kShadowCopies; ++i) Text(X(x + i * sx), Y(y + i * sy), Gray(0.95 - 0.05 * i), text);
    Text(X(x + kShadowCopies * sx), Y(y + kShadowCopies * sy), Gray(g), text);
  }

  void SolidLine(Real x1, Real y1, Real x2, Real y2, Ink ink, Real width) override {
    Line(x1, y1, x2, y2, ink, width, "");
  }
  void DashedLine(Real x1, Real y1, Real x2, Real y2, Ink ink, Real width, std::string_view pattern) override {
    Line(x1, y1, x2, y2, ink, width, pattern);
  }
  void Circle(Real x, Real y, Real r, Ink ink, Real width, CanvasPaint paint) override {
    const bool fill = paint == CanvasPaint::Fill;
    std::vector<double>& p = BatchFor(Batch::kCircles, Colour(ink), fill ? 0 : width, "", fill, "", 0).points;
    p.insert(p.end(), {X(x), Y(y), r});
    Flush();
  }

 private:
  void Line(Real x1, Real y1, Real x2, Real y2, Ink ink, Real width, std::string_view dash) {
    std::vector<double>& p = BatchFor(Batch::kLines, Colour(ink), width, dash, false, "", 0).points;
    p.insert(p.end(), {X(x1), Y(y1), X(x2), Y(y2)});
    Flush();
  }

  // Glyphs as cairo sets the text at (x, y) in the current font.
  void Text(Real x, Real y, Rgb colour, std::string_view text) {
    UseFont(state().font, state().font_size);
    const std::string utf8 = Cp437ToUtf8(text);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr_), x, y, utf8.data(), static_cast<int>(utf8.size()),
                                         &glyphs, &count, nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
      return;
    std::vector<cairo_glyph_t>& g =
        BatchFor(Batch::kTexts, colour, 0, "", false, state().font, state().font_size).glyphs;
    g.insert(g.end(), glyphs, glyphs + count);
    cairo_glyph_free(glyphs);
    Flush();
  }

  Batch& BatchFor(Batch::Kind kind, const Rgb& ink, double width, std::string_view dash, bool fill,
                  std::string_view font, double font_size) {
    if (last_ < batches_.size() && batches_[last_].Holds(kind, ink, width, dash, fill, font, font_size))
      return batches_[last_];
    for (last_ = 0; last_ < batches_.size(); ++last_)
      if (batches_[last_].Holds(kind, ink, width, dash, fill, font, font_size)) return batches_[last_];
    batches_.push_back(Batch{kind, ink, width, std::string(dash), fill, std::string(font), font_size, {}, {}});
    return batches_.back();
  }

  void Flush() {
    for (const Batch& b : batches_) Draw(b);
    batches_.clear();
    last_ = 0;
  }

  void Draw(const Batch& b) {
    cairo_set_source_rgb(cr_, b.ink.r, b.ink.g, b.ink.b);
    cairo_new_path(cr_);
    if (b.kind == Batch::kTexts) {
      UseFont(b.font, b.font_size);
      cairo_show_glyphs(cr_, b.glyphs.data(), static_cast<int>(b.glyphs.size()));
      return;
    }
    cairo_set_line_width(cr_, b.width);
    if (b.kind == Batch::kLines) {
      const std::vector<double> dashes = DashLengths(b.dash);
      cairo_set_dash(cr_, dashes.data(), static_cast<int>(dashes.size()), 0);
      for (size_t i = 0; i + 3 < b.points.size(); i += 4) {
        cairo_move_to(cr_, b.points[i], b.points[i + 1]);  // each line's dashes start at its own beginning
        cairo_line_to(cr_, b.points[i + 2], b.points[i + 3]);
      }
      cairo_stroke(cr_);
      cairo_set_dash(cr_, nullptr, 0, 0);
      return;
    }
    for (size_t i = 0; i + 2 < b.points.size(); i += 3) {
      cairo_new_sub_path(cr_);
      cairo_arc(cr_, b.points[i], b.points[i + 1], b.points[i + 2], 0, 2 * M_PI);
    }
    if (b.fill) cairo_fill(cr_);
    else cairo_stroke(cr_);
  }

  // The font, chosen in cairo only when it changed.
  void UseFont(const std::string& font, double size) {
    if (font == font_ && size == font_size_) return;
    font_ = font;
    font_size_ = size;
    const FontFace face = FaceOf(font_);
    cairo_select_font_face(cr_, face.family.c_str(), face.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           face.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, font_size_);
  }

  cairo_t* cr_;
  bool opaque_;
  std::vector<Batch> batches_;
  size_t last_ = 0;  // the batch the last mark went into
  std::string font_;
  double font_size_ = 0;
};

// Draws the page on surface (scaled by scale) and finishes it; the status of
// the drawing. An image gets white paper under a page in gray and its marks
// one by one.
cairo_status_t Draw(cairo_surface_t* surface, double scale, bool image, const Workspace& ws, std::string_view stamp,
                    const FigureOptions& options, Progress& progress, bool& stopped) {
  Context cr(cairo_create(surface));
  cairo_scale(cr.get(), scale, scale);
  cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_MITER);
  CairoCanvas canvas(cr.get(), options.colour, ws.settings.paper_colour, image);
  stopped = !DrawPage(canvas, ws, stamp, options.colour, progress);
  const cairo_status_t status = cairo_status(cr.get());
  cr.reset();
  cairo_surface_flush(surface);
  return status != CAIRO_STATUS_SUCCESS ? status : cairo_surface_status(surface);
}

}  // namespace

Real CairoTextWidth(std::string_view font, Real size, std::string_view text) {
  Surface scratch(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
  Context cr(cairo_create(scratch.get()));
  const FontFace face = FaceOf(font);
  cairo_select_font_face(cr.get(), face.family.c_str(), face.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         face.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr.get(), size);
  const std::string utf8 = Cp437ToUtf8(text);
  cairo_text_extents_t extents;
  cairo_text_extents(cr.get(), utf8.c_str(), &extents);
  return extents.x_advance;
}

Refusal CairoFigureBytes(const Workspace& ws, std::string_view stamp, FigureFormat format,
                         const FigureOptions& options, std::string& bytes, Progress& progress) {
  bytes.clear();
  if (options.png_dpi < 1 || options.png_dpi > kMaxPngDpi)
    return Refuse("A PNG figure is drawn at 1 to ", kMaxPngDpi, " dpi, not ", options.png_dpi, " !");
  const double scale = options.png_dpi / 72.0;
  const int width = static_cast<int>(std::ceil(kPageWidth * scale));
  const int height = static_cast<int>(std::ceil(kPageHeight * scale));
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  bool stopped = false;
  cairo_status_t status = Draw(image.get(), scale, true, ws, stamp, options, progress, stopped);
  if (stopped) return Refusal::Stopped();
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png_stream(image.get(), AppendBytes, &bytes);
  if (status != CAIRO_STATUS_SUCCESS) return CairoFailed(status);
  return {};
}

}  // namespace orv

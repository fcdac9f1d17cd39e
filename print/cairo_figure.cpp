// The page as PDF or PNG, drawn by cairo. Lines keep their widths and
// dashes, circles are arcs, texts are set in the page's fonts (cairo's own
// font selection: Helvetica and Times as the system provides them), so a PDF
// holds real text.
#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <memory>

#include "platform/cp437.h"
#include "print/figure_canvas.h"
#include "print/page_text.h"

namespace orv {

namespace {

class CairoCanvas : public FigureCanvas {
 public:
  // opaque: the page is painted white first when it is not in colour (a PNG has no paper of its own).
  CairoCanvas(cairo_t* cr, bool colour, int paper_colour, bool opaque)
      : FigureCanvas(colour, paper_colour), cr_(cr), opaque_(opaque) {}

  void Open(std::string_view, std::string_view) override {
    if (!colour() && !opaque_) return;
    Source(colour() ? Paper() : Gray(1));
    cairo_paint(cr_);
  }
  void Close() override { cairo_show_page(cr_); }

  void ShowText(Real x, Real y, Ink ink, std::string_view text) override { Text(X(x), Y(y), Colour(ink), text); }
  void CenterText(Real lm, Real rm, Real y, Ink ink, std::string_view text) override {
    UseFont();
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
    Line(x1, y1, x2, y2, ink, width);
  }
  void DashedLine(Real x1, Real y1, Real x2, Real y2, Ink ink, Real width, std::string_view pattern) override {
    const std::vector<double> dashes = DashLengths(pattern);
    cairo_set_dash(cr_, dashes.data(), static_cast<int>(dashes.size()), 0);
    Line(x1, y1, x2, y2, ink, width);
    cairo_set_dash(cr_, nullptr, 0, 0);
  }
  void Circle(Real x, Real y, Real r, Ink ink, Real width, CanvasPaint paint) override {
    Source(Colour(ink));
    cairo_new_path(cr_);
    cairo_arc(cr_, X(x), Y(y), r, 0, 2 * M_PI);
    if (paint == CanvasPaint::Fill) {
      cairo_fill(cr_);
    } else {
      cairo_set_line_width(cr_, width);
      cairo_stroke(cr_);
    }
  }

 private:
  void Source(Rgb c) {
    if (c.r == source_.r && c.g == source_.g && c.b == source_.b && source_set_) return;
    cairo_set_source_rgb(cr_, c.r, c.g, c.b);
    source_ = c;
    source_set_ = true;
  }

  void Line(Real x1, Real y1, Real x2, Real y2, Ink ink, Real width) {
    Source(Colour(ink));
    cairo_set_line_width(cr_, width);
    cairo_new_path(cr_);
    cairo_move_to(cr_, X(x1), Y(y1));
    cairo_line_to(cr_, X(x2), Y(y2));
    cairo_stroke(cr_);
  }

  // The current font of the page, chosen in cairo only when it changed.
  void UseFont() {
    if (state().font == font_ && state().font_size == font_size_) return;
    font_ = state().font;
    font_size_ = state().font_size;
    const FontFace face = FaceOf(font_);
    cairo_select_font_face(cr_, face.family.c_str(), face.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           face.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, font_size_);
  }

  void Text(Real x, Real y, Rgb colour, std::string_view text) {
    UseFont();
    Source(colour);
    cairo_move_to(cr_, x, y);
    cairo_show_text(cr_, Cp437ToUtf8(text).c_str());
  }

  cairo_t* cr_;
  bool opaque_;
  Rgb source_;
  bool source_set_ = false;
  std::string font_;
  Real font_size_ = 0;
};

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct SurfaceGone {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextGone {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceGone>;
using Context = std::unique_ptr<cairo_t, ContextGone>;

Refusal CairoFailed(cairo_status_t status) {
  return Refuse("Cannot draw the figure: ", cairo_status_to_string(status), " !");
}

// Draws the page on surface (scaled by scale) and finishes it; the status of the drawing.
cairo_status_t Draw(cairo_surface_t* surface, double scale, bool opaque, const Workspace& ws, std::string_view stamp,
                    const FigureOptions& options) {
  Context cr(cairo_create(surface));
  cairo_scale(cr.get(), scale, scale);
  cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_MITER);
  CairoCanvas canvas(cr.get(), options.colour, ws.settings.paper_colour, opaque);
  DrawPage(canvas, ws, stamp, options.colour);
  const cairo_status_t status = cairo_status(cr.get());
  cr.reset();
  cairo_surface_flush(surface);
  return status != CAIRO_STATUS_SUCCESS ? status : cairo_surface_status(surface);
}

}  // namespace

Refusal CairoFigureBytes(const Workspace& ws, std::string_view stamp, FigureFormat format,
                         const FigureOptions& options, std::string& bytes) {
  bytes.clear();
  if (format == FigureFormat::kPdf) {
    Surface pdf(cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, kPageWidth, kPageHeight));
    cairo_pdf_surface_set_metadata(pdf.get(), CAIRO_PDF_METADATA_CREATOR, std::string(kPrintCreator).c_str());
    cairo_status_t status = Draw(pdf.get(), 1, false, ws, stamp, options);
    cairo_surface_finish(pdf.get());
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(pdf.get());
    if (status != CAIRO_STATUS_SUCCESS) return CairoFailed(status);
    return {};
  }
  if (options.png_dpi < 1 || options.png_dpi > kMaxPngDpi)
    return Refuse("A PNG figure is drawn at 1 to ", kMaxPngDpi, " dpi, not ", options.png_dpi, " !");
  const double scale = options.png_dpi / 72.0;
  const int width = static_cast<int>(std::ceil(kPageWidth * scale));
  const int height = static_cast<int>(std::ceil(kPageHeight * scale));
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  cairo_status_t status = Draw(image.get(), scale, true, ws, stamp, options);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png_stream(image.get(), AppendBytes, &bytes);
  if (status != CAIRO_STATUS_SUCCESS) return CairoFailed(status);
  return {};
}

}  // namespace orv

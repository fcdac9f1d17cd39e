// The picture figure as PDF or PNG, drawn by cairo: sticks and atoms in one
// far-to-near order, so that a near atom hides what lies behind it and a
// stick in front of a far atom stays in front.
#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "print/cairo_handles.h"
#include "print/picture_figure.h"

namespace orv {

namespace {

// Draws a finished FigureLayout through cairo and gathers the PDF or PNG bytes. PictureCairoBytes
// makes the surface and picks the scale, Draw paints the paper and sets up content units, then
// Panel draws each picture and LegendAndAxes the column beside them. Nothing tests depth between
// marks: what is drawn later covers what came before, so the order of calls is the picture. The
// helpers share one context, whose colour, line width, dash and path outlive a call, so each
// helper sets what it needs and clears what would disturb the next.
void SetRgb(cairo_t* cr, int32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}
void AddStop(cairo_pattern_t* p, double offset, int32_t rgb) {
  cairo_pattern_add_color_stop_rgb(p, offset, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                                   (rgb & 0xFF) / 255.0);
}

void Line(cairo_t* cr, const FigureLine& l) {
  SetRgb(cr, l.rgb);
  cairo_set_line_width(cr, l.width);
  const double dashes[] = {7, 2};
  // A count of 0 means a solid line; dashed lines run 7 units on, 2 off.
  cairo_set_dash(cr, dashes, l.dashed ? 2 : 0, 0);
  cairo_move_to(cr, l.x1, l.y1);
  cairo_line_to(cr, l.x2, l.y2);
  cairo_stroke(cr);
  // Back to solid, since rims, arcs, sticks and circles are stroked without setting a dash of
  // their own.
  cairo_set_dash(cr, nullptr, 0, 0);
}

void Text(cairo_t* cr, const FigureText& t) {
  cairo_select_font_face(cr, "Helvetica", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, t.size);
  SetRgb(cr, t.rgb);
  cairo_move_to(cr, t.x, t.y);
  cairo_show_text(cr, t.text.c_str());
}

// A shaded ball or ellipse: a unit disc turned and stretched into place, lit from the upper left.
void Ball(cairo_t* cr, const FigureEllipse& e, int32_t rgb, bool shaded) {
  // Written as a negation so that NaN radii are turned away too. A zero radius would give
  // cairo_scale a matrix without an inverse, an error that stays in the context and would make
  // PictureCairoBytes refuse the whole figure.
  if (!(e.rx > 0 && e.ry > 0)) return;
  cairo_save(cr);
  cairo_translate(cr, e.x, e.y);
  cairo_rotate(cr, e.angle * std::numbers::pi / 180);
  cairo_scale(cr, e.rx, e.ry);
  // A text drawn before, such as the last legend entry's, leaves a current point, and cairo_arc
  // would join it to the disc by a line.
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  if (shaded) {
    // Given in the unit disc's coordinates, from a bright point off the centre out to the edge;
    // set as the source under this transform, it is stretched along with the disc.
    Pattern light(cairo_pattern_create_radial(-0.36, -0.4, 0, 0, 0, 1));
    AddStop(light.get(), 0, ShadeRgb(rgb, 0.75));
    AddStop(light.get(), 0.45, rgb);
    AddStop(light.get(), 1, ShadeRgb(rgb, -0.45));
    cairo_set_source(cr, light.get());
  } else {
    SetRgb(cr, rgb);
  }
  // The path is kept for the rim. Paths are not part of what cairo_save keeps, so it survives the
  // restore below.
  cairo_fill_preserve(cr);
  cairo_restore(cr);  // the rim in the picture's units, not the stretched disc's
  if (shaded) {
    SetRgb(cr, ShadeRgb(rgb, -0.7));
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
  }
  // An unshaded ball still has its disc in the path here; the next stroke would outline it.
  cairo_new_path(cr);
}

// The wire picture gets a flat disc without a rim, but the principal arcs are drawn over it in
// both looks.
void Atom(cairo_t* cr, const FigureAtom& a, bool wire) {
  Ball(cr, a.shape, a.rgb, !wire);
  if (a.principal.empty()) return;
  SetRgb(cr, ShadeRgb(a.rgb, -0.75));
  cairo_set_line_width(cr, 0.6);
  for (const PrincipalArc& arc : a.principal) {
    constexpr int kSteps = 24;
    for (int i = 0; i <= kSteps; ++i) {
      // Half an ellipse about the atom's centre, at centre + cos t · u + sin t · v, for t from t0
      // to t0 + π: 24 steps of 7.5°, so 25 points.
      const double t = arc.t0 + std::numbers::pi * i / kSteps;
      const double x = a.shape.x + std::cos(t) * arc.ux + std::sin(t) * arc.vx;
      const double y = a.shape.y + std::cos(t) * arc.uy + std::sin(t) * arc.vy;
      i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
  }
}

// Half a bond, shaded across as a cylinder.
void Stick(cairo_t* cr, const FigureStick& s, bool wire) {
  const double length = std::hypot(s.x2 - s.x1, s.y2 - s.y1);
  cairo_set_line_width(cr, s.width);
  cairo_move_to(cr, s.x1, s.y1);
  cairo_line_to(cr, s.x2, s.y2);
  // Without a length there is no direction to shade across, and the division below would be by
  // zero.
  if (wire || !(length > 0)) {
    SetRgb(cr, s.rgb);
    cairo_stroke(cr);
    return;
  }
  // The normal to the stick, half its width long. From (0, 0) to (10, 0) at width 4 it is (0, 2),
  // so the gradient runs from y = 2 to y = −2 with its brightest stop, 0.35 of the way, at y =
  // 0.6.
  const double nx = -(s.y2 - s.y1) / length * s.width / 2, ny = (s.x2 - s.x1) / length * s.width / 2;
  Pattern across(cairo_pattern_create_linear(s.x1 + nx, s.y1 + ny, s.x1 - nx, s.y1 - ny));
  AddStop(across.get(), 0, ShadeRgb(s.rgb, -0.5));
  AddStop(across.get(), 0.35, ShadeRgb(s.rgb, 0.55));
  AddStop(across.get(), 1, ShadeRgb(s.rgb, -0.5));
  cairo_set_source(cr, across.get());
  cairo_stroke(cr);
}

void Panel(cairo_t* cr, const FigurePanel& panel) {
  const FigureScene& s = panel.scene;
  cairo_save(cr);
  cairo_translate(cr, panel.dx, panel.dy);
  for (const FigureLine& l : s.cell) Line(cr, l);
  // Sticks and atoms merged far to near; at one depth a stick before its atom.
  std::size_t a = 0, b = 0;
  // Works only if both lists already come in growing depth, the smaller depth being the farther.
  // Atoms at 1, 2 and sticks at 1, 3 are drawn stick 1, atom 1, atom 2, stick 3.
  while (a < s.atoms.size() || b < s.sticks.size()) {
    if (b < s.sticks.size() && (a == s.atoms.size() || s.sticks[b].depth <= s.atoms[a].depth))
      Stick(cr, s.sticks[b++], s.wire);
    else
      Atom(cr, s.atoms[a++], s.wire);
  }
  // From here on marks lie over the atoms and sticks, whatever their depth.
  for (const FigureText& t : s.cell_labels) Text(cr, t);
  for (const FigureLine& l : s.lines) Line(cr, l);
  for (const FigureCircle& c : s.circles) {
    SetRgb(cr, c.rgb);
    cairo_set_line_width(cr, c.width);
    // Drops the current point a cell label may have left, which the arc would otherwise start from
    // with a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.x, c.y, c.r, 0, 2 * std::numbers::pi);
    cairo_stroke(cr);
  }
  for (const FigureText& t : s.texts) Text(cr, t);
  cairo_restore(cr);
}

void LegendAndAxes(cairo_t* cr, const FigureLayout& layout) {
  Real y = layout.legend_y;
  for (const LegendEntry& e : layout.legend) {
    // Legend balls are shaded even when the picture is a wire one. The offsets here and in the
    // axes are repeated in the SVG writer; change both, or the formats differ.
    Ball(cr, {layout.legend_x + 6, y + 7, 5.5, 5.5, 0}, e.rgb, true);
    Text(cr, {layout.legend_x + 16, y + 11, e.element, layout.ink, 10});
    y += kLegendRow;
  }
  if (!layout.axes.shown) return;
  // y now stands below the last legend row, so the cross moves down with the legend's length.
  const Real cx = layout.legend_x + 24, cy = y + 36;
  for (int j = 0; j < 3; ++j) {
    const auto& d = layout.axes.direction[j];
    Line(cr, {cx, cy, cx + 22 * d[0], cy + 22 * d[1], 1, layout.ink, false});
    Text(cr, {cx + 30 * d[0] - 2.8, cy + 30 * d[1] + 3.5, std::string(1, char('a' + j)), layout.ink, 10});
  }
}

void Draw(cairo_t* cr, const FigureLayout& layout, double scale) {
  // Painting ignores the scale and covers the whole surface, so it can come before the transform.
  if (!layout.transparent) {
    SetRgb(cr, layout.paper);
    cairo_paint(cr);
  }
  // Scale first, then translate, so that x0 and y0 count in content units: at scale 2 and x0 = −5,
  // content x = 10 lands at (10 + 5) · 2 = 30.
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, -layout.x0, -layout.y0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  for (const FigurePanel& p : layout.panels) Panel(cr, p);
  LegendAndAxes(cr, layout);
}

}  // namespace

Refusal PictureCairoBytes(const FigureLayout& layout, FigureFormat format, const PictureFigureOptions& options,
                          std::string& bytes) {
  // The stream callbacks fill bytes as cairo writes. After a refusal it may hold part of a file,
  // so look at the result first.
  bytes.clear();
  if (format == FigureFormat::kPdf) {
    Surface pdf(cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, layout.width, layout.height));
    {
      Context cr(cairo_create(pdf.get()));
      // A PDF is measured in points and ignores dpi. Cairo keeps the first error in the context,
      // so one check after Draw covers the calls in it.
      Draw(cr.get(), layout, layout.scale);
      if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return CairoFailed(cairo_status(cr.get()));
    }
    // The end of the PDF is written only when the surface is finished; before this the bytes are
    // incomplete and a late write error is not yet known.
    cairo_surface_finish(pdf.get());
    if (cairo_surface_status(pdf.get()) != CAIRO_STATUS_SUCCESS) return CairoFailed(cairo_surface_status(pdf.get()));
    return {};
  }
  // A PNG: the size asked for in pixels, else the content at the resolution asked for.
  if (options.dpi < 1 || options.dpi > kMaxPngDpi)
    return Refuse("A PNG figure is drawn at 1 to ", kMaxPngDpi, " dpi, not ", options.dpi, " !");
  // With a size asked for, the layout's scale already leads to pixels. Otherwise a content unit is
  // a point, 72 to the inch: at 300 dpi a width of 200 becomes 833.3, rounded up to 834 so that no
  // edge is cut.
  const double scale = options.width > 0 ? layout.scale : layout.scale * options.dpi / 72.0;
  const double width = std::ceil(options.width > 0 ? layout.width : layout.width * options.dpi / 72.0);
  const double height = std::ceil(options.height > 0 ? layout.height : layout.height * options.dpi / 72.0);
  // Turns away NaN as well, and comes before the casts to int and before the image's memory is
  // asked for.
  if (!(width >= 1 && height >= 1 && width <= kMaxFigureSide && height <= kMaxFigureSide))
    return Refuse("A PNG figure of ", static_cast<long>(width), " x ", static_cast<long>(height),
                  " pixels is too large: at most ", kMaxFigureSide,
                  " a side !");
  Surface image(cairo_image_surface_create(layout.transparent ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                                           static_cast<int>(width), static_cast<int>(height)));
  {
    Context cr(cairo_create(image.get()));
    Draw(cr.get(), layout, scale);
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return CairoFailed(cairo_status(cr.get()));
  }
  // Makes sure pending drawing has reached the pixels before they are read.
  cairo_surface_flush(image.get());
  const cairo_status_t status = cairo_surface_write_to_png_stream(image.get(), AppendBytes, &bytes);
  if (status != CAIRO_STATUS_SUCCESS) return CairoFailed(status);
  return {};
}

}  // namespace orv

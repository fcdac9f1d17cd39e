#include "print/page_text.h"

#include "model/numbers.h"
#include "platform/graphics.h"
#include "platform/paths.h"
#include "print/postscript.h"
#include "view/picture.h"

namespace orv {

namespace {

constexpr Real kBodyLeft = 40, kBodyBottom = 200;  // one screen pixel becomes one point from here
constexpr const char* kVectorRearDash = "10 2";
constexpr const char* kConnectionRearDash = "7 2";

// A screen position on the page: the screen's y runs down, the page's up, so
// the picture is mirrored about the horizontal line through the origin.
struct PagePoint {
  Real x, y;
};

PagePoint OnPage(const Workspace& ws, int screen_x, int screen_y) {
  return {Real(screen_x), Real(2 * ws.view.origin_y - screen_y)};
}

void Heading(PsWriter& ps, std::string_view stamp) {
  ps.PsOpen(kPrintCreator, stamp);
  ps.PsGSave();
  ps.PsSetFont("Times-BoldItalic", 50);
  ps.PsShadowText(100, 760, -2, 1, 0.96, "Ozma");
  ps.PsSetFont("Times-BoldItalic", 25);
  ps.PsShowText(210, 776, 0, "Orvanta");
  ps.PsGRestore();
}

void Foot(PsWriter& ps, const std::string& file_name) {
  ps.PsSetFont("Times-BoldItalic", 15);
  ps.PsCenterText(0, 598, 50, 0, file_name);
  ps.PsClose();
}

// The stereo view skips a point at or behind the eye (it has no position to
// draw at), and the page shows what the screen showed: nothing of it either.
bool BehindEye(const Workspace& ws, int number) {
  return number >= 0 && static_cast<size_t>(number) < ws.view.screen_cache.size() && ws.view.screen_cache[number].behind_eye;
}

// The line from the origin, the number and the marks of one vector.
void PrintVector(PsWriter& ps, const Workspace& ws, const VectorNode& v) {
  const Settings& s = ws.settings;
  if (BehindEye(ws, v.number)) return;
  const PagePoint p = OnPage(ws, v.screen_x, v.screen_y);
  const bool behind = v.x < 0;
  const bool shown = v.active && (!behind || s.show_rear);
  if (shown && s.show_vector_lines) {
    if (behind)
      ps.PsDashedLine(ws.view.origin_x, ws.view.origin_y, p.x, p.y, 0, 0, 0.5, 0.5, kVectorRearDash);
    else
      ps.PsSolidLine(ws.view.origin_x, ws.view.origin_y, p.x, p.y, 0, 0, 0.5, 0.5);
  }
  if (shown && s.show_numbers) ps.PsShowText(p.x, p.y, 0, IntToText(v.number));
  if (shown && !s.show_numbers && !s.show_connections && !s.diffraction_display)
    ps.PsCircle(p.x, p.y, 1, 0, 0, CircleGray(v.colour), 1, PsPaint::Stroke);
  // Reflections are printed whatever their state, as the diffraction display shows them.
  if (s.diffraction_display && !s.reflection_pixels)
    ps.PsCircle(p.x, p.y, ReflectionRadius(ws.view, v.number), 0, 0, 0, 1, PsPaint::Stroke);
  if (s.diffraction_display && s.reflection_pixels)
    ps.PsCircle(p.x, p.y, 1, 0, 0, 0, 1, PsPaint::Stroke);
}

// One connection, solid in front of the picture plane and dashed behind it.
// A connection naming a number no vector carries has nothing to join, and one
// to a point the stereo view skipped was not drawn: both are left out.
void PrintConnection(PsWriter& ps, const Workspace& ws, const ConnectionNode& c) {
  const VectorNode* a = ws.store.FindVector(c.v1);
  const VectorNode* b = ws.store.FindVector(c.v2);
  if (a == nullptr || b == nullptr || BehindEye(ws, c.v1) || BehindEye(ws, c.v2)) return;
  const bool rear = ws.settings.show_rear;
  const PagePoint p1 = OnPage(ws, a->screen_x, a->screen_y);
  const PagePoint p2 = OnPage(ws, b->screen_x, b->screen_y);
  if (a->x < 0 && b->x < 0) {
    if (rear) ps.PsDashedLine(p1.x, p1.y, p2.x, p2.y, 0, 0, 0, 1, kConnectionRearDash);
  } else if (a->x >= 0 && b->x >= 0) {
    ps.PsSolidLine(p1.x, p1.y, p2.x, p2.y, 0, 0, 0, 1);
  } else {
    // One end on each side: the front part runs to where the line crosses the plane.
    const Real pa[3] = {a->x, a->y, a->z};
    const Real pb[3] = {b->x, b->y, b->z};
    const ScreenPoint crossing = PlaneCrossing(ws, pa, pb);
    const PagePoint m = OnPage(ws, crossing.x, crossing.y);
    const PagePoint front = a->x < 0 ? p2 : p1;
    const PagePoint back = a->x < 0 ? p1 : p2;
    ps.PsSolidLine(front.x, front.y, m.x, m.y, 0, 0, 0, 1);
    if (rear) ps.PsDashedLine(m.x, m.y, back.x, back.y, 0, 0, 0, 1, kConnectionRearDash);
  }
}

}  // namespace

// Paper is white and the screen's paper usually black, so a colour prints the
// darker the brighter it shines on the screen: gray = 0.8 × (1 − luminance of
// its VGA colour), between 0 (white, yellow) and 0.8 (never lighter, so a
// dark blue still shows). Colour 0 stays black, and so does any unknown colour.
Real CircleGray(int colour) {
  if (colour <= 0 || colour > 15) return 0;
  const uint32_t rgb = kVgaPalette[colour];
  const Real luminance =
      (0.299 * ((rgb >> 16) & 0xFF) + 0.587 * ((rgb >> 8) & 0xFF) + 0.114 * (rgb & 0xFF)) / 255.0;
  return 0.8 * (1.0 - luminance);
}

std::string PageText(const Workspace& ws, std::string_view stamp) {
  PsWriter ps;
  Heading(ps, stamp);
  ps.PsGSave();
  ps.PsSetFont("Helvetica", 8);
  ps.PsTranslate(kBodyLeft, kBodyBottom);
  for (const VectorNode& v : ws.store.vectors) PrintVector(ps, ws, v);
  if (ws.settings.show_connections)
    for (const ConnectionNode& c : ws.store.connections) PrintConnection(ps, ws, c);
  ps.PsGRestore();
  Foot(ps, ws.files.print_file_name);
  return ps.text();
}


}  // namespace orv

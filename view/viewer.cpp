/*
 * Shows the picture until input arrives. Each round of RunViewLoop prepares the sines and cosines,
 * then the mono or stereo view rotates the vectors in place, maps them to pixels and draws their
 * marks and connections. RotateAndMap files every mapped point in ws.screen_cache under its
 * vector's number, and has to run before DrawConnections, which reads the points from there. x
 * points toward the viewer, y right and z up, so the plane x = 0 parts front from rear.
 * picture_up_to_date spares a still picture from being drawn again.
 */
#include "view/viewer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "shell/main_screen.h"
#include "widgets/input.h"
#include "widgets/numbers.h"

namespace orv {

namespace {

// A screen position as it is stored: the sum of the origin and a rounded
// offset, worked out in 64 bits and kept to 32 (a point billions of pixels
// away saturates there instead of overflowing), then its low 16 bits.
int16_t Store16(int64_t sum) {
  // Examples: 70000 is stored as 70000 − 65536 = 4464; 3000000000 first saturates at 2147483647,
  // whose low 16 bits read as −1.
  const int32_t v = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v)));
}

// Pixels per unit of length: 20 at zoom 1, 30 at zoom 1.5.
Real Scale(const Workspace& ws) { return 20.0 * ws.settings.zoom; }

bool InputWaiting(Ui& ui) { return KeyWaiting(ui) || MouseButtonState(ui) != 0; }

// Grows the cache to hold `number`, which must not be negative. Growing may move the entries, so a
// reference from an earlier call must not be kept across this one.
CachedPoint& CacheEntry(Workspace& ws, int number) {
  if (static_cast<size_t>(number) >= ws.screen_cache.size()) ws.screen_cache.resize(number + 1);
  return ws.screen_cache[number];
}

// A point exactly in the plane x = 0 counts as front.
bool Visible(const Workspace& ws, const VectorNode& v) { return v.x >= 0 || ws.settings.show_rear; }

// The marks of one vector: line from the origin, number, pixel, reflection.
// `colour` < 0 draws each in the vector's own colour (mono), else in that colour.
void DrawVectorMarks(const Workspace& ws, GraphicsDevice& g, const VectorNode& v, int pass_colour) {
  const Settings& s = ws.settings;
  const int colour = pass_colour >= 0 ? pass_colour : v.colour;
  if (v.active && Visible(ws, v)) {
    if (s.show_vector_lines) g.Line(ws.origin_x, ws.origin_y, v.screen_x, v.screen_y);
    if (s.show_numbers) {  // IntToText's "12 ", without a string for every point of every frame
      // An int takes at most 11 characters, and the size passed to to_chars keeps one free for the
      // blank.
      char label[16];
      char* end = std::to_chars(label, label + sizeof label - 1, v.number).ptr;
      *end++ = ' ';
      g.OutTextXY(v.screen_x, v.screen_y, std::string_view(label, size_t(end - label)));
    }
    // The pixel is only for a point that gets no number, connection or reflection to show where it
    // is.
    if (!s.show_numbers && !s.show_connections && !s.diffraction_display) g.PutPixel(v.screen_x, v.screen_y, colour);
  }
  // Outside the test above, so inactive and rear vectors get their reflections too.
  if (s.diffraction_display) {
    const int reflection_colour = pass_colour >= 0 ? pass_colour : ws.single_colour;
    if (s.reflection_pixels) {
      g.PutPixel(v.screen_x, v.screen_y, reflection_colour);
    } else {
      g.SetColour(reflection_colour);
      g.Circle(v.screen_x, v.screen_y, ReflectionRadius(ws, v.number));
      // Back to the vector's colour, because the lines and numbers use whatever colour is current.
      g.SetColour(colour);
    }
  }
}

// The connections; `stereo` draws every part solid in the current colour.
void DrawConnections(const Workspace& ws, GraphicsDevice& g, bool stereo) {
  const Settings& s = ws.settings;
  if (!s.show_connections) return;
  for (const ConnectionNode& c : ws.store.connections) {
    // A connection to a number no vector carries has no end point: skip it.
    if (!ws.store.FindVector(c.v1) || !ws.store.FindVector(c.v2)) continue;
    // Indexing without growth is enough here: both numbers belong to stored vectors, and
    // RotateAndMap has made an entry for each of those.
    const CachedPoint& p1 = ws.screen_cache[c.v1];
    const CachedPoint& p2 = ws.screen_cache[c.v2];
    // An end at or behind the eye has no place on the screen to draw to.
    if (p1.behind_eye || p2.behind_eye) continue;
    if (!stereo) g.SetColour(ws.single_colour_connections ? ws.single_colour : c.colour);
    const LineStyle rear = stereo ? LineStyle::Solid : LineStyle::Dashed;
    const Real a[3] = {p1.x, p1.y, p1.z}, b[3] = {p2.x, p2.y, p2.z};
    // The ends lie on different sides of x = 0, or one lies in it: the front part is drawn solid
    // up to the crossing, the rest in the rear style and only if the rear is shown.
    if (a[0] * b[0] <= 0) {
      ScreenPoint cross = PlaneCrossing(ws, a, b);
      if (a[0] < 0) {
        g.SetLineStyle(LineStyle::Solid, 1);
        g.Line(p2.sx, p2.sy, cross.x, cross.y);
        g.SetLineStyle(rear, 1);
        if (s.show_rear) g.Line(cross.x, cross.y, p1.sx, p1.sy);
      }
      if (b[0] < 0) {
        g.SetLineStyle(LineStyle::Solid, 1);
        g.Line(p1.sx, p1.sy, cross.x, cross.y);
        g.SetLineStyle(rear, 1);
        if (s.show_rear) g.Line(cross.x, cross.y, p2.sx, p2.sy);
      }
    }
    if (a[0] < 0 && b[0] < 0) {
      g.SetLineStyle(rear, 1);
      if (s.show_rear) g.Line(p1.sx, p1.sy, p2.sx, p2.sy);
    }
    // Also takes a line with one end in the plane and the other in front, for which the crossing
    // branch draws nothing.
    if (a[0] >= 0 && b[0] >= 0) {
      g.SetLineStyle(LineStyle::Solid, 1);
      g.Line(p1.sx, p1.sy, p2.sx, p2.sy);
    }
  }
  g.SetLineStyle(LineStyle::Solid, 1);
}

void UseDrawingArea(Ui& ui) { ui.g.SetViewport(69, 32 + kWorkAreaTop, 583, 419 + kWorkAreaTop, true); }

// Rotates every vector one step and maps it (eye 0: mono), into node and cache.
void RotateAndMap(Workspace& ws, int eye) {
  // The stored coordinates themselves are turned, so every call moves the picture on by a step.
  for (VectorNode& v : ws.store.vectors) {
    RotateVector(ws.rotation, v.x, v.y, v.z);
    ScreenPoint p;
    bool behind_eye = false;
    if (eye == 0) p = MonoPoint(ws, v.x, v.y, v.z);
    else behind_eye = !StereoPoint(ws, v.x, v.y, v.z, eye, p);
    v.screen_x = p.x;
    v.screen_y = p.y;
    CachedPoint& c = CacheEntry(ws, v.number);
    c = CachedPoint{p.x, p.y, v.x, v.y, v.z, behind_eye};
  }
}

}  // namespace

// The sines and cosines are worked out once here, so that RotateVector needs no trigonometry for
// each point.
void ComputeRotation(Rotation& r) {
  for (int k = 0; k < 3; ++k) {
    r.theta[k] = r.theta[k] * kPi / 180.0;  // the angle holds radians from now on, as it always has
    r.sin[k] = std::sin(r.theta[k]);
    r.cos[k] = std::cos(r.theta[k]);
  }
}

// The order 2, 1, 0 matters, as turns about different axes do not commute. A cosine of exactly 1
// skips its turn. A quarter turn with index 2 takes (1, 0, 0) to about (0, 1, 0), from toward the
// viewer to the right.
void RotateVector(const Rotation& r, Real& x, Real& y, Real& z) {
  if (r.cos[2] != 1.0) {  // about the vertical screen axis
    Real nx = r.cos[2] * x - r.sin[2] * y;
    y = r.sin[2] * x + r.cos[2] * y;
    x = nx;
  }
  if (r.cos[1] != 1.0) {  // about the horizontal screen axis
    Real nx = r.cos[1] * x + r.sin[1] * z;
    z = r.cos[1] * z - r.sin[1] * x;
    x = nx;
  }
  if (r.cos[0] != 1.0) {  // in the screen plane
    Real ny = r.cos[0] * y - r.sin[0] * z;
    z = r.sin[0] * y + r.cos[0] * z;
    y = ny;
  }
}

// A parallel projection: x has no effect. z is subtracted because screen rows count downwards; at
// zoom 1, y = 2 and z = 1 land 40 pixels right of the origin and 20 above it.
ScreenPoint MonoPoint(const Workspace& ws, Real x, Real y, Real z) {
  const Real k = Scale(ws);
  return {Store16(int64_t{ws.origin_x} + Nearest(y * k)), Store16(int64_t{ws.origin_y} - Nearest(z * k))};
}

// Perspective from an eye e pixels off centre, with d the distance left between eye and point. At
// half the eye distance the factor is 2: with y·k = 50 and e = 10 the offset is 40 · 2 + 10 = 90.
// At x = 0 the factor is 1 and both eyes see the same pixel. On false, p is not written.
bool StereoPoint(const Workspace& ws, Real x, Real y, Real z, int e, ScreenPoint& p) {
  const Real k = Scale(ws);
  const Real d = kEyeDistance - x * k;
  if (d <= 0) return false;
  p.x = Store16(int64_t{ws.origin_x} + Nearest((y * k - e) * kEyeDistance / d) + e);
  p.y = Store16(int64_t{ws.origin_y} - Nearest(z * k * kEyeDistance / d));
  return true;
}

// Interpolates to x = 0: from x = −1 to 3, t is 1/4. No eye offset is needed, since points in this
// plane map alike in mono and stereo. The small limit on d prevents a division by zero, and the
// offsets are held within ±1000 pixels.
ScreenPoint PlaneCrossing(const Workspace& ws, const Real a[3], const Real b[3]) {
  Real d = b[0] - a[0];
  if (std::fabs(d) < 0.00001) d = d < 0 ? -0.00001 : 0.00001;
  const Real t = -a[0] / d;
  const Real k = Scale(ws);
  Real u = (a[1] + t * (b[1] - a[1])) * k;
  Real v = (a[2] + t * (b[2] - a[2])) * k;
  if (std::fabs(u) > 1000) u = u < 0 ? -1000 : 1000;
  if (std::fabs(v) > 1000) v = v < 0 ? -1000 : 1000;
  return {Store16(int64_t{ws.origin_x} + Nearest(u)), Store16(int64_t{ws.origin_y} - Nearest(v))};
}

// Numbers outside the table, and 0, give radius 0.
int ReflectionRadius(const Workspace& ws, int number) {
  if (number <= 0 || static_cast<size_t>(number) >= ws.radius_table.size()) return 0;
  return ws.radius_table[number];
}

void DrawMonoView(Workspace& ws, Ui& ui) {
  Settings& s = ws.settings;
  if (!s.rotating && ws.picture_up_to_date) return;
  HiddenCursor hide(ui);
  GraphicsDevice& g = ui.g;
  UseDrawingArea(ui);
  RotateAndMap(ws, 0);
  ClearDrawingArea(ui, ws);
  for (const VectorNode& v : ws.store.vectors) {
    g.SetColour(v.colour);
    // Set for each vector, so that a rear vector's line is dashed.
    g.SetLineStyle(v.x >= 0 ? LineStyle::Solid : LineStyle::Dashed, 1);
    DrawVectorMarks(ws, g, v, -1);
  }
  g.SetLineStyle(LineStyle::Solid, 1);
  if (!ws.store.connections.empty()) DrawConnections(ws, g, false);
  if (!s.rotating) {
    ws.picture_up_to_date = true;
    Pause(ui);
  }
}

void DrawStereoView(Workspace& ws, Ui& ui) {
  Settings& s = ws.settings;
  HiddenCursor hide(ui);
  GraphicsDevice& g = ui.g;
  // Blanked once before both passes, so the second eye's picture is added to the first.
  if (s.rotating || !ws.picture_up_to_date) BlankDrawingArea(ui);
  int e = -kEyeOffset, colour = 4;  // red for the left eye, then cyan for the right
  for (int pass = 0; pass < 2; ++pass) {
    if (!s.rotating && ws.picture_up_to_date) return;
    UseDrawingArea(ui);
    RotateAndMap(ws, e);
    g.SetColour(colour);
    g.SetLineStyle(LineStyle::Solid, 1);
    for (const VectorNode& v : ws.store.vectors)
      if (!CacheEntry(ws, v.number).behind_eye) DrawVectorMarks(ws, g, v, colour);
    if (!ws.store.connections.empty()) DrawConnections(ws, g, true);
    e = -e;
    colour = 3;
  }
  if (!s.rotating) {
    // Set only after both passes; set earlier, it would end the loop before the second eye is
    // drawn.
    ws.picture_up_to_date = true;
    Pause(ui);
  }
}

// The test comes last, so even with a key already waiting one round is done.
void RunViewLoop(Workspace& ws, Ui& ui) {
  do {
    for (int k = 0; k < 3; ++k) ws.rotation.theta[k] += ws.rotation_increment[k];
    ComputeRotation(ws.rotation);
    bool moving = ws.settings.rotating || !ws.picture_up_to_date;
    if (ws.settings.stereo) DrawStereoView(ws, ui);
    else DrawMonoView(ws, ui);
    if (moving && ws.settings.rotating) ui.machine.EndFrame();
  } while (!InputWaiting(ui));
}

}  // namespace orv

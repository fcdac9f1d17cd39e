#include "print/page_text.h"

#include <optional>
#include <utility>

#include "model/numbers.h"
#include "model/store.h"
#include "platform/graphics.h"
#include "platform/paths.h"
#include "print/page_canvas.h"
#include "print/postscript.h"
#include "view/picture.h"

namespace orv {

namespace {

constexpr Real kBodyLeft = 40, kBodyBottom = 200;  // one screen pixel becomes one point from here
constexpr const char* kVectorRearDash = "10 2";
constexpr const char* kConnectionRearDash = "7 2";
constexpr int kLeftEyeColour = 4, kRightEyeColour = 3;  // red and cyan, as the stereo screen draws them

// The PostScript page: every mark is the writer's own operation, so the page
// is the same text it has always been.
class PsPage : public PageCanvas {
 public:
  void Open(std::string_view creator, std::string_view stamp) override { ps_.PsOpen(creator, stamp); }
  void Close() override { ps_.PsClose(); }
  void GSave() override { ps_.PsGSave(); }
  void GRestore() override { ps_.PsGRestore(); }
  void SetFont(std::string_view name, Real size) override { ps_.PsSetFont(name, size); }
  void Translate(Real x, Real y) override { ps_.PsTranslate(x, y); }
  void ShowText(Real x, Real y, Ink ink, std::string_view text) override { ps_.PsShowText(x, y, ink.gray, text); }
  void CenterText(Real lm, Real rm, Real y, Ink ink, std::string_view text) override {
    ps_.PsCenterText(lm, rm, y, ink.gray, text);
  }
  void ShadowText(Real x, Real y, Real sx, Real sy, Real g, std::string_view text) override {
    ps_.PsShadowText(x, y, sx, sy, g, text);
  }
  void SolidLine(Real x1, Real y1, Real x2, Real y2, Ink ink, Real width) override {
    ps_.PsSolidLine(x1, y1, x2, y2, 0, 0, ink.gray, width);
  }
  void DashedLine(Real x1, Real y1, Real x2, Real y2, Ink ink, Real width, std::string_view pattern) override {
    ps_.PsDashedLine(x1, y1, x2, y2, 0, 0, ink.gray, width, pattern);
  }
  void Circle(Real x, Real y, Real r, Ink ink, Real width, CanvasPaint paint) override {
    ps_.PsCircle(x, y, r, 0, 0, ink.gray, width, paint == CanvasPaint::Fill ? PsPaint::Fill : PsPaint::Stroke);
  }

  const std::string& text() const { return ps_.text(); }

 private:
  PsWriter ps_;
};

// A screen position on the page: the screen's y runs down, the page's up, so
// the picture is mirrored about the horizontal line through the origin.
struct PagePoint {
  Real x, y;
};

PagePoint OnPage(const Workspace& ws, int screen_x, int screen_y) {
  return {Real(screen_x), Real(2 * ws.view.origin_y - screen_y)};
}

// How one image of the picture is drawn: the page's marks in gray (and, for a
// figure in colour, each in its screen colour), or one eye's image of a
// stereo pair, all in that eye's colour and the rear drawn solid, as the
// stereo screen draws them.
struct Pass {
  PageCanvas& page;
  const Workspace& ws;
  bool colour = false;
  int eye = 0;              // 0: the positions the viewer's last frame left; else the eye offset
  int eye_colour = -1;

  Ink InkOf(Real gray, int screen_colour) const {
    if (!colour) return {gray, -1};
    return {gray, eye != 0 ? eye_colour : screen_colour};
  }
};

// The stereo view skips a point at or behind the eye (it has no position to
// draw at), and the page shows what the screen showed: nothing of it either.
bool BehindEye(const Workspace& ws, int number) {
  return number >= 0 && static_cast<size_t>(number) < ws.view.screen_cache.size() && ws.view.screen_cache[number].behind_eye;
}

// Where vector v lands on the page in this pass; false when it is not drawn.
bool Position(const Pass& pass, const VectorNode& v, PagePoint& p) {
  if (pass.eye == 0) {
    if (BehindEye(pass.ws, v.number)) return false;
    p = OnPage(pass.ws, v.screen_x, v.screen_y);
    return true;
  }
  ScreenPoint s;
  if (!StereoPoint(pass.ws, v.x, v.y, v.z, pass.eye, s)) return false;
  p = OnPage(pass.ws, s.x, s.y);
  return true;
}

void Heading(PageCanvas& page, std::string_view stamp, Ink ink) {
  page.Open(kPrintCreator, stamp);
  page.GSave();
  page.SetFont("Times-BoldItalic", 50);
  page.ShadowText(100, 760, -2, 1, 0.96, "Ozma");
  page.SetFont("Times-BoldItalic", 25);
  page.ShowText(210, 776, ink, "Orvanta");
  page.GRestore();
}

void Foot(PageCanvas& page, const std::string& file_name, Ink ink) {
  page.SetFont("Times-BoldItalic", 15);
  page.CenterText(0, 598, 50, ink, file_name);
  page.Close();
}

// The line from the origin, the number and the marks of one vector.
void PrintVector(const Pass& pass, const VectorNode& v) {
  const Settings& s = pass.ws.settings;
  const ViewState& view = pass.ws.view;
  PagePoint p;
  if (!Position(pass, v, p)) return;
  const bool behind = v.x < 0;
  const bool shown = v.active && (!behind || s.show_rear);
  if (shown && s.show_vector_lines) {
    const Ink ink = pass.InkOf(0.5, v.colour);
    if (behind && pass.eye == 0)
      pass.page.DashedLine(view.origin_x, view.origin_y, p.x, p.y, ink, 0.5, kVectorRearDash);
    else
      pass.page.SolidLine(view.origin_x, view.origin_y, p.x, p.y, ink, 0.5);
  }
  if (shown && s.show_numbers) pass.page.ShowText(p.x, p.y, pass.InkOf(0, v.colour), IntToText(v.number));
  if (shown && !s.show_numbers && !s.show_connections && !s.diffraction_display)
    pass.page.Circle(p.x, p.y, 1, pass.InkOf(CircleGray(v.colour), v.colour), 1, CanvasPaint::Stroke);
  // Reflections are printed whatever their state, as the diffraction display shows them.
  if (s.diffraction_display && !s.reflection_pixels)
    pass.page.Circle(p.x, p.y, ReflectionRadius(view, v.number), pass.InkOf(0, view.single_colour), 1,
                     CanvasPaint::Stroke);
  if (s.diffraction_display && s.reflection_pixels)
    pass.page.Circle(p.x, p.y, 1, pass.InkOf(0, view.single_colour), 1, CanvasPaint::Stroke);
}

// One connection, solid in front of the picture plane and dashed behind it
// (solid in a stereo image). A connection naming a number no vector carries
// has nothing to join, and one to a point the stereo view skipped was not
// drawn: both are left out.
void PrintConnection(const Pass& pass, const ConnectionNode& c) {
  const Workspace& ws = pass.ws;
  const VectorNode* a = ws.store.FindVector(c.v1);
  const VectorNode* b = ws.store.FindVector(c.v2);
  PagePoint p1, p2;
  if (a == nullptr || b == nullptr || !Position(pass, *a, p1) || !Position(pass, *b, p2)) return;
  const bool rear = ws.settings.show_rear;
  const Ink ink = pass.InkOf(0, ws.view.single_colour_connections ? ws.view.single_colour : c.colour);
  auto rear_line = [&](PagePoint from, PagePoint to) {
    if (pass.eye != 0) pass.page.SolidLine(from.x, from.y, to.x, to.y, ink, 1);
    else pass.page.DashedLine(from.x, from.y, to.x, to.y, ink, 1, kConnectionRearDash);
  };
  if (a->x < 0 && b->x < 0) {
    if (rear) rear_line(p1, p2);
  } else if (a->x >= 0 && b->x >= 0) {
    pass.page.SolidLine(p1.x, p1.y, p2.x, p2.y, ink, 1);
  } else {
    // One end on each side: the front part runs to where the line crosses the plane.
    const Real pa[3] = {a->x, a->y, a->z};
    const Real pb[3] = {b->x, b->y, b->z};
    const ScreenPoint crossing = PlaneCrossing(ws, pa, pb);
    const PagePoint m = OnPage(ws, crossing.x, crossing.y);
    const PagePoint front = a->x < 0 ? p2 : p1;
    const PagePoint back = a->x < 0 ? p1 : p2;
    pass.page.SolidLine(front.x, front.y, m.x, m.y, ink, 1);
    if (rear) rear_line(m, back);
  }
}

// How many of the picture's marks are drawn, told every few thousand.
class MarksDrawn {
 public:
  MarksDrawn(const Workspace& ws, int passes, Progress& progress)
      : progress_(ws.store.vectors.size() > kProgressVectors ? progress : SilentProgress()),
        total_(passes * int64_t(ws.store.vectors.size() + (ws.settings.show_connections ? ws.store.connections.size() : 0))) {}
  bool Next() { return (++done_ & 4095) != 0 || progress_.Step(done_, total_); }

 private:
  Progress& progress_;
  int64_t total_, done_ = 0;
};

bool PrintPicture(const Pass& pass, MarksDrawn& drawn) {
  for (const VectorNode& v : pass.ws.store.vectors) {
    PrintVector(pass, v);
    if (!drawn.Next()) return false;
  }
  if (pass.ws.settings.show_connections)
    for (const ConnectionNode& c : pass.ws.store.connections) {
      PrintConnection(pass, c);
      if (!drawn.Next()) return false;
    }
  return true;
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

bool DrawPage(PageCanvas& page, const Workspace& ws, std::string_view stamp, bool colour, Progress& progress) {
  // Heading and foot stand out on the screen's paper as the screen's own texts do.
  const Ink lettering{0, colour ? ContrastColour(ws.settings.paper_colour) : -1};
  Heading(page, stamp, lettering);
  page.GSave();
  page.SetFont("Helvetica", 8);
  page.Translate(kBodyLeft, kBodyBottom);
  if (!DrawPagePicture(page, ws, colour, progress)) return false;
  page.GRestore();
  Foot(page, ws.files.print_file_name, lettering);
  return true;
}

bool DrawPagePicture(PageCanvas& page, const Workspace& ws, bool colour, Progress& progress) {
  const bool stereo = colour && ws.settings.stereo;
  MarksDrawn drawn(ws, stereo ? 2 : 1, progress);
  if (stereo) {
    // The screen's two images, the left eye's first, the right eye's over
    // it, each whole before the other (a figure may gather a state's marks).
    for (const auto& [eye, eye_colour] : {std::pair{-kEyeOffset, kLeftEyeColour}, {kEyeOffset, kRightEyeColour}}) {
      page.GSave();
      if (!PrintPicture(Pass{page, ws, true, eye, eye_colour}, drawn)) return false;
      page.GRestore();
    }
    return true;
  }
  return PrintPicture(Pass{page, ws, colour}, drawn);
}

std::string PageText(const Workspace& ws, std::string_view stamp) {
  std::optional<std::string> text = PageText(ws, stamp, SilentProgress());
  return std::move(*text);
}

std::optional<std::string> PageText(const Workspace& ws, std::string_view stamp, Progress& progress) {
  PsPage page;
  if (!DrawPage(page, ws, stamp, false, progress)) return std::nullopt;
  return page.text();
}

}  // namespace orv

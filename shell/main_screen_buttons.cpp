// The buttons, icons, colour column and origin diamond of the main screen,
// and the whole screen in its drawing order.
#include <initializer_list>
#include <utility>

#include "shell/main_screen.h"
#include "widgets/draw.h"
#include "widgets/work_area.h"

namespace orv {

using Point = std::pair<int, int>;

static void Polyline(GraphicsDevice& g, std::initializer_list<Point> points) {
  const Point* prev = nullptr;
  for (const Point& p : points) {
    if (prev) g.Line(prev->first, prev->second, p.first, p.second);
    prev = &p;
  }
}

static void FillFrom(GraphicsDevice& g, int x, int y, int colour, int border) {
  g.SetFillColour(colour);
  g.FloodFill(x, y, border);
}

static void DrawZoomIcons(Ui& ui) {
  HiddenCursor hide(ui);
  GraphicsDevice& g = ui.g;
  g.SetLineStyle(LineStyle::Solid, 1);
  g.SetColour(0);
  Polyline(g, {{32, 328}, {36, 328}, {44, 336}, {48, 336}, {44, 340}, {32, 336}, {36, 336}, {32, 328}});
  FillFrom(g, 34, 330, 11, 0);
  Polyline(g, {{30, 365}, {34, 361}, {44, 365}, {40, 365}, {48, 373}, {36, 373}, {34, 365}, {30, 365}});
  FillFrom(g, 32, 364, 11, 0);
}

static void DrawRotationIcons(Ui& ui) {
  HiddenCursor hide(ui);
  GraphicsDevice& g = ui.g;
  g.SetLineStyle(LineStyle::Solid, 1);
  // 1: about the horizontal screen axis.
  g.SetColour(0);
  g.Ellipse(40, 235, 270, 190, 6, 10);
  g.Ellipse(44, 235, 270, 190, 6, 10);
  g.MoveTo(34, 238);
  g.LineRel(-4, 0);
  g.LineRel(6, 5);
  g.LineRel(6, -5);
  g.LineRel(-4, 0);
  FillFrom(g, 47, 235, 11, 0);
  FillFrom(g, 35, 237, 11, 0);
  g.SetColour(13);
  g.Line(51, 235, 53, 235);
  g.Line(30, 235, 45, 235);
  // 2: about the vertical screen axis.
  g.SetColour(0);
  g.Ellipse(40, 266, 80, 360, 10, 6);
  g.Ellipse(40, 270, 80, 360, 10, 6);
  g.MoveTo(43, 260);
  g.LineRel(0, -4);
  g.LineRel(5, 6);
  g.LineRel(-5, 6);
  g.LineRel(0, -4);
  g.MoveTo(50, 266);
  g.LineRel(0, 4);
  FillFrom(g, 42, 263, 11, 0);
  FillFrom(g, 40, 274, 11, 0);
  g.SetColour(13);
  g.Line(40, 257, 40, 271);
  g.Line(40, 277, 40, 279);
  // 3: in the screen plane.
  g.SetColour(0);
  g.Arc(40, 299, 270, 180, 6);
  g.Arc(40, 299, 270, 180, 10);
  g.Line(34, 299, 30, 299);
  g.MoveTo(40, 305);
  g.LineRel(0, -4);
  g.LineRel(-5, 6);
  g.LineRel(5, 6);
  g.LineRel(0, -4);
  FillFrom(g, 47, 299, 11, 0);
  for (Point p : {Point{40, 299}, Point{39, 299}, Point{41, 299}, Point{40, 298}, Point{40, 300}})
    g.PutPixel(p.first, p.second, 13);
}

static void DrawColourColumn(Ui& ui) {
  HiddenCursor hide(ui);
  GraphicsDevice& g = ui.g;
  g.SetLineStyle(LineStyle::Solid, 1);
  for (int k = 0; k < 15; ++k) {
    g.SetColour(0);
    g.Rectangle(592, 28 + 25 * k, 597, 53 + 25 * k);
    FillFrom(g, 595, 30 + 25 * k, k, 0);
  }
  g.SetColour(0);
  g.Rectangle(592, 403, 597, 425);
  FillFrom(g, 595, 405, 15, 0);
}

static void DrawOriginDiamond(Ui& ui) {
  HiddenCursor hide(ui);
  GraphicsDevice& g = ui.g;
  g.SetLineStyle(LineStyle::Solid, 1);
  g.SetColour(9);
  Polyline(g, {{618, 386}, {635, 403}, {618, 420}, {601, 403}, {618, 386}});
  FillFrom(g, 618, 403, 0, 9);
  g.SetColour(9);
  g.Line(610, 396, 627, 412);
  g.Line(610, 412, 627, 396);
  FillFrom(g, 615, 403, 1, 9);
  FillFrom(g, 621, 403, 1, 9);
}

static void CaptionButton(Ui& ui, int x, int y, int w, int h, int caption_y, int caption_right,
                          const char* caption, int colour) {
  Button(ui, x, y, w, h, 1, 11, 3);
  CentredShadowText(ui, x, caption_right, caption_y, colour, caption);
}

void DrawMainScreen(Ui& ui, const Workspace& ws) {
  HiddenCursor hide(ui);
  UseWorkArea(ui);
  FillDark(ui, 0, 1, 639, 451);
  DrawTopBar(ui);
  for (int k = 0; k < 5; ++k) Button(ui, 25, 220 + 33 * k, 30, 30, 1, 7, 8);
  Button(ui, 5, 220, 15, 96, 1, 7, 8);
  VerticalText(ui, 17, 223, 3, "Stop    ");
  Button(ui, 5, 319, 15, 63, 1, 7, 8);
  VerticalText(ui, 17, 317, 7, "zoom  ");
  DrawZoomIcons(ui);
  static const char* const kToggles[5] = {"Stereo", "Vectors", "Numbers", "Connections", "Background"};
  for (int k = 0; k < 5; ++k) CaptionButton(ui, 65 + 114 * k, 430, 110, 15, 434, 175 + 114 * k, kToggles[k], 11);
  CaptionButton(ui, 5, 185, 25, 15, 189, 30, "-", 14);
  CaptionButton(ui, 30, 185, 25, 15, 189, 55, "+", 14);
  CentredShadowText(ui, 5, 55, 205, 14, "speed");
  CaptionButton(ui, 5, 27, 50, 15, 31, 55, "Quit", 11);
  CaptionButton(ui, 600, 27, 35, 15, 31, 631, "NEW", 11);
  CaptionButton(ui, 5, 45, 50, 15, 49, 55, "Print", 11);
  CaptionButton(ui, 5, 65, 50, 20, 72, 55, "SET", 11);
  CaptionButton(ui, 5, 90, 50, 20, 97, 55, "MAIN", 11);
  DrawColourColumn(ui);
  SunkenOutline(ui, 5, 120, 50, 55, 1);
  InnerBevel(ui, 8, 123, 44, 24, 7, 0);
  InnerBevel(ui, 8, 149, 44, 24, 7, 0);
  SunkenOutline(ui, 600, 383, 35, 40, 1);
  DrawOriginDiamond(ui);
  DrawModeBox(ui, ws);
  DrawPaperBox(ui, ws);
  DrawDrawingArea(ui, ws);
  DrawRotationIcons(ui);
}

}  // namespace orv

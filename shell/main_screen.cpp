#include "shell/main_screen.h"

#include "model/numbers.h"
#include "widgets/draw.h"
#include "widgets/work_area.h"

namespace orv {

static const char kCredit[] = "(c) Orvanta";  // 11 characters

void DrawStarfield(Ui& ui) {
  HiddenCursor hide(ui);
  for (int i = 0; i < 500; ++i) {
    int x = static_cast<int>(ui.machine.Random(639));
    int y = static_cast<int>(ui.machine.Random(20));
    int colour = 1 + static_cast<int>(ui.machine.Random(14));
    ui.g.PutPixel(x, y, colour);
  }
}

void DrawTitleBar(Ui& ui) {
  GraphicsDevice& g = ui.g;
  {
    HiddenCursor hide(ui);
    g.SetViewport(0, 0, kMaxX, kMaxY, true);
    g.SetFillColour(8);
    g.FloodFill(5, 5, 7);
    g.SetViewport(0, 0, kMaxX, 24, true);
    g.ClearViewport();
    DrawStarfield(ui);
    g.SetViewport(0, 0, kMaxX, kMaxY, true);
    FramedStrip(ui, 2, 2, 635, 18, 2);
    g.SetColour(2);
    g.OutTextXY(25, 7, kCredit);
    CentredText(ui, 5, 639, 8, 4, "part of Ozma");
    CentredText(ui, 0, 638, 6, 4, "part of Ozma");
    CentredText(ui, 0, 639, 7, 15, "part of Ozma");
    g.SetColour(2);
    g.OutTextXY(530, 7, "version 1.0");
    UseWorkArea(ui);
  }
  ui.machine.MouseShow();
}

void DrawPaperBox(Ui& ui, const Workspace& ws) {
  HiddenCursor hide(ui);
  FillDark(ui, 5, 388, 55, 448);
  Button(ui, 5, 388, 15, 55, 1, 7, 8);
  Button(ui, 25, 388, 30, 55, 1, 7, ws.settings.paper_colour);
  VerticalText(ui, 17, 388, 7, "Paper ");
}

// Row centres of the radio buttons d, d*, Vi, Ve.
static const int kRadioRows[4] = {131, 141, 156, 166};

static void DrawRadio(Ui& ui, int row_y, int border, int fill) {
  GraphicsDevice& g = ui.g;
  g.SetColour(border);
  g.Circle(18, row_y, 2);
  g.SetFillColour(fill);
  g.FloodFill(19, row_y + 1, border);
}

static void DrawEmptyRadio(Ui& ui, int row_y) {
  GraphicsDevice& g = ui.g;
  g.SetColour(0);
  g.Circle(19, row_y + 1, 2);
  g.SetFillColour(0);
  g.FloodFill(19, row_y + 1, 0);
  DrawRadio(ui, row_y, 7, 8);
}

void DrawLatticeRadios(Ui& ui, const Workspace& ws) {
  HiddenCursor hide(ui);
  for (int row : kRadioRows) DrawEmptyRadio(ui, row);
  const Settings& s = ws.settings;
  DrawRadio(ui, s.reciprocal ? kRadioRows[1] : kRadioRows[0], 11, 3);
  if (s.higher_dimensional) DrawRadio(ui, s.internal_space ? kRadioRows[2] : kRadioRows[3], 11, 3);
}

void DrawLatticeGroup(Ui& ui, const Workspace& ws) {
  HiddenCursor hide(ui);
  ShadowText(ui, 30, 127, 3, "d");
  ShadowText(ui, 30, 137, 3, "d");
  ShadowText(ui, 39, 135, 3, "*");
  int space_colour = ws.settings.higher_dimensional ? 3 : 7;
  ShadowText(ui, 30, 153, space_colour, "Vi");
  ShadowText(ui, 30, 163, space_colour, "Ve");
  for (int row : kRadioRows) DrawEmptyRadio(ui, row);
  DrawLatticeRadios(ui, ws);
}

// Seven characters, the blank included, fit between the top of a counter's
// column and its label, inside the bar that clears them.
std::string CounterText(int count) {
  if (count < 1000000) return IntToText(count);
  const int tenths = count / 100000;
  if (tenths < 100) return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "M ";
  return std::to_string(count / 1000000) + "M ";
}

void DrawModeBox(Ui& ui, const Workspace& ws) {
  HiddenCursor hide(ui);
  FillDark(ui, 600, 50, 635, 170);
  SunkenOutline(ui, 600, 50, 35, 120, 1);
  // 15 characters fill the box; a longer name is cut rather than drawn over its frame.
  VerticalCentredText(ui, 605, 50, 170, 10, std::string_view(ws.files.current_data_name).substr(0, 15));
  VerticalCentredText(ui, 618, 50, 170, 14, ws.settings.dimension < 4 ? "Crystal" : "QuasiCrystal");
  FillDark(ui, 600, 178, 612, 275);
  FillDark(ui, 622, 178, 633, 275);
  SunkenOutline(ui, 600, 178, 15, 200, 1);
  SunkenOutline(ui, 620, 178, 15, 200, 1);
  VerticalText(ui, 611, 268, 7, "Vectors    : ");
  VerticalText(ui, 631, 268, 7, "Connections: ");
  VerticalText(ui, 611, 218, 13, CounterText(ws.vector_count()));
  VerticalText(ui, 631, 218, 13, CounterText(ws.connection_count()));
  DrawLatticeGroup(ui, ws);
}

void DrawDrawingArea(Ui& ui, const Workspace& ws) {
  HiddenCursor hide(ui);
  FramedStrip(ui, 65, 28, 522, 395, 3);
  FillColour(ui, kDrawingLeft, kDrawingTop, kDrawingRight, kDrawingBottom, ws.settings.paper_colour);
}

void ShowPictureTitle(Ui& ui, const std::string& title) {
  FillDark(ui, 5, 3, 635, 22);
  SunkenOutline(ui, 5, 5, 630, 13, 1);
  CentredShadowText(ui, 0, 639, 8, 14, title);
  ui.machine.Say("title", title);
}

}  // namespace orv

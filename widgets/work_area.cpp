/*
 * Draws the top bar and its two boxes, asks questions in the prompt box, and switches the viewport
 * between the work area and the drawing area. The drawing area's constants count from the work
 * area's top, so screen positions need kWorkAreaTop added. For a question, AskInLine draws the
 * prompt, then runs LineEntry behind it, passing clicks to PickedNumber while ui.pick_vector is
 * set.
 */
#include "widgets/work_area.h"

#include "widgets/draw.h"
#include "widgets/entry.h"
#include "widgets/fitted_text.h"
#include "widgets/input.h"

namespace orv {

void UseWorkArea(Ui& ui) { ui.g.SetViewport(0, kWorkAreaTop, kMaxX, kMaxY, true); }

void DrawTopBar(Ui& ui) {
  HiddenCursor hide(ui);
  FillDark(ui, 5, 3, 635, 22);
  InnerBevel(ui, 234, 3, 173, 17, 7, 0);
  CentredShadowText(ui, 0, 639, 8, 7, "Orvanta");
  SunkenOutline(ui, 5, 5, 219, 13, 1);
  SunkenOutline(ui, 417, 5, 218, 13, 1);
}

void ShowPrompt(Ui& ui, std::string_view text) {
  HiddenCursor hide(ui);
  FillDark(ui, 5, 5, 224, 18);
  SunkenOutline(ui, 5, 5, 219, 13, 1);
  ShadowText(ui, 10, 8, 13, text);
  ui.machine.Say("prompt", text);
}

void ShowMessage(Ui& ui, std::string_view text) {
  HiddenCursor hide(ui);
  FillDark(ui, 417, 5, 635, 18);
  SunkenOutline(ui, 417, 5, 218, 13, 1);
  // With one line allowed the result has exactly one element. A 30-character message shows its
  // first 23 characters and "...", while Say below gets it whole.
  CentredShadowText(ui, 417, 635, 8, 10, FitTextToBox(text, kMessageColumns, 1)[0]);
  ui.machine.Say("message", text);
}

// The text a left click types while a command asks for vector numbers;
// none outside the drawing area, where the click ends the answer.
static std::optional<std::string> PickedNumber(Ui& ui, int x, int y, const std::string& text) {
  if (!InDrawingArea(x, y)) return std::nullopt;
  // Screen point (100, 100) becomes (31, 43) in the drawing area.
  const int number = ui.pick_vector(x - kDrawingLeft, y - kDrawingTop - kWorkAreaTop);
  if (number <= 0) {
    Beep(ui);
    // An empty string still counts as typed, so a miss adds nothing and the entry goes on; nullopt
    // would end it.
    return std::string();
  }
  // Separates numbers: picking 7 after "12" gives "12 7", but after "12 " no second blank is
  // added.
  const bool blank = !text.empty() && text.back() != ' ';
  return (blank ? " " : "") + std::to_string(number);
}

std::string AskInLine(Ui& ui, std::string_view prompt, std::string_view default_text, int max_length) {
  ShowPrompt(ui, prompt);
  // The field starts right behind the prompt, drawn from x = 10 at 8 pixels a character: 7
  // characters put it at 66.
  int x = 8 * static_cast<int>(prompt.size()) + 10;
  ClickTyping picking;
  // Without pick_vector the function stays empty, and LineEntry then lets a left click end the
  // answer.
  if (ui.pick_vector) picking = [&ui](int px, int py, const std::string& text) { return PickedNumber(ui, px, py, text); };
  return LineEntry(ui, default_text, max_length, x, 8, 10, 8, picking);
}

bool InDrawingArea(int screen_x, int screen_y) {
  // Edges belong to the area, so screen rows 57 to 444 count as inside.
  return screen_x >= kDrawingLeft && screen_x <= kDrawingRight && screen_y >= kDrawingTop + kWorkAreaTop &&
         screen_y <= kDrawingBottom + kWorkAreaTop;
}

void UseDrawingArea(Ui& ui) {
  ui.g.SetViewport(kDrawingLeft, kDrawingTop + kWorkAreaTop, kDrawingRight, kDrawingBottom + kWorkAreaTop, true);
}

static void FillDrawingArea(Ui& ui, int colour) {
  HiddenCursor hide(ui);
  // The fill uses work-area coordinates, so this viewport must be set first; the drawing area's
  // own would shift and clip the fill.
  UseWorkArea(ui);
  FillColour(ui, kDrawingLeft, kDrawingTop, kDrawingRight, kDrawingBottom, colour);
  UseDrawingArea(ui);
}

void ClearDrawingArea(Ui& ui, const Workspace& ws) { FillDrawingArea(ui, ws.settings.paper_colour); }
void BlankDrawingArea(Ui& ui) { FillDrawingArea(ui, 0); }

}  // namespace orv

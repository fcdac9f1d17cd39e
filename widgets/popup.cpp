#include "widgets/popup.h"

#include <vector>

#include "model/numbers.h"
#include "widgets/draw.h"
#include "widgets/entry.h"
#include "widgets/fitted_text.h"
#include "widgets/input.h"

namespace orv {

void SaveRegion(Ui& ui, int x1, int y1, int x2, int y2, int slot) {
  HiddenCursor hide(ui);
  if (ui.slots[slot]) {
    // The message box needs slot 3 itself: report without drawing there.
    if (slot == 3) {
      ui.machine.Say("box", "not nil");
      Beep(ui);
    } else {
      MessageBox(ui, "not nil");
    }
  }
  ui.slots[slot] = ui.g.GetImage(x1, y1, x2, y2);
}

void RestoreRegion(Ui& ui, int x, int y, int slot) {
  HiddenCursor hide(ui);
  if (ui.slots[slot]) ui.g.PutImage(x, y, *ui.slots[slot]);
  ui.slots[slot].reset();
}

// The panel common to the three entries; returns what was typed.
static std::string AskInPanel(Ui& ui, std::string_view prompt, std::string_view allowed) {
  ui.machine.MouseHide();
  SaveRegion(ui, 115, 215, 525, 265, 3);
  Panel(ui, 120, 220, 400, 40, 13);
  ShadowText(ui, 130, 237, 13, prompt);
  ui.machine.Say("entry", prompt);
  Pause(ui);
  std::string typed = PopupEntryField(ui, prompt, allowed, 255);
  RestoreRegion(ui, 115, 215, 3);
  ui.machine.MouseShow();
  return typed;
}

std::string AskText(Ui& ui, std::string_view prompt, std::string_view default_text, int max_length) {
  std::string typed = AskInPanel(ui, prompt, kTextSet);
  std::string result = typed.empty() ? std::string(default_text) : typed;
  if (static_cast<int>(result.size()) > max_length) result.resize(max_length);
  return result;
}

double AskReal(Ui& ui, std::string_view prompt, double default_value) {
  std::string typed = AskInPanel(ui, prompt, kRealSet);
  return typed.empty() ? default_value : RealOfText(typed);
}

int AskInteger(Ui& ui, std::string_view prompt, int default_value) {
  std::string typed = AskInPanel(ui, prompt, kIntegerSet);
  return typed.empty() ? default_value : IntOfText(typed);
}

// A box's text is at most two lines of kBoxColumns characters, so that it
// stays inside the region the box saves and puts back.
constexpr std::size_t kBoxColumns = 48;

static void DrawBox(Ui& ui, std::string_view text) {
  SaveRegion(ui, 115, 295, 525, 345, 3);
  CaptionBox(ui, 120, 300, 400, 40, 8, 7, 8, 0, "");
  const std::vector<std::string> lines = FitTextToBox(text, kBoxColumns, 2);
  if (lines.size() == 1) {
    CentredShadowText(ui, 120, 520, 315, 11, lines[0]);
    return;
  }
  CentredShadowText(ui, 120, 520, 309, 11, lines[0]);
  CentredShadowText(ui, 120, 520, 321, 11, lines[1]);
}

void MessageBox(Ui& ui, std::string_view text) {
  DrawBox(ui, text);
  ui.machine.Say("box", text);
  Pause(ui);
  while (MouseButtonState(ui) == 0 && !KeyWaiting(ui)) {
  }
  RestoreRegion(ui, 115, 295, 3);
  Pause(ui);
}

void ShowNote(Ui& ui, std::string_view text) {
  DrawBox(ui, text);
  ui.machine.Say("note", text);
  ui.machine.PresentNow();  // on the screen while the operation runs, which polls no input
}

void CloseNote(Ui& ui) { RestoreRegion(ui, 115, 295, 3); }

void ShowDone(Ui& ui) {
  ShowNote(ui, "Done !");
  ui.machine.Delay(1000);
  CloseNote(ui);
}

}  // namespace orv

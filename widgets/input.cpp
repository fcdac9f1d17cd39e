/*
 * Wraps the machine's mouse and keyboard calls and builds the two blocking waits on them. Both
 * waits poll through MouseButtonState, which also reports pointer moves to the watcher held in Ui,
 * so the watcher runs only while something looks at the buttons. Enter is turned into button 2,
 * which lets callers treat it like a right click.
 */
#include "widgets/input.h"

#include "widgets/screen_shot.h"

namespace orv {

// The arrow, hot spot at its tip.
static const CursorShape kArrow = {
    {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
     0x003F, 0x001F, 0x000F, 0x00FF, 0x10FF, 0xF87F, 0xF87F, 0xF87F},
    {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
     0x7F80, 0x7FC0, 0x7C00, 0x6600, 0x0600, 0x0300, 0x0300, 0x0000},
    0, 0};

void StartMouse(Ui& ui) {
  ui.machine.SetCursorShape(kArrow);
  FreeMouse(ui);
}

void ConfineMouse(Ui& ui, int x_min, int x_max, int y_min, int y_max) {
  ui.machine.MouseRangeX(x_min, x_max);
  ui.machine.MouseRangeY(y_min, y_max);
}

void FreeMouse(Ui& ui) { ConfineMouse(ui, 0, kMaxX, 0, kMaxY); }

int MouseButtonState(Ui& ui) {
  const int buttons = ui.machine.MouseButtons();
  if (ui.pointer_moved) {
    int x, y;
    ui.machine.LastMousePosition(x, y);
    if (x != ui.pointer_x || y != ui.pointer_y) {
      // The position is stored before the call, so a watcher that looks at the buttons itself is
      // not told of the same move again.
      ui.pointer_x = x, ui.pointer_y = y;
      ui.pointer_moved(x, y);
    }
  }
  return buttons;
}

void WatchPointer(Ui& ui, std::function<void(int x, int y)> moved) {
  ui.pointer_moved = std::move(moved);
  ui.machine.LastMousePosition(ui.pointer_x, ui.pointer_y);  // where it rests now is no move
}
bool KeyWaiting(Ui& ui) { return ui.machine.KeyPressed(); }
int ReadKeyByte(Ui& ui) { return ui.machine.ReadKey(); }
int UpCase(int key) { return (key >= 'a' && key <= 'z') ? key - 'a' + 'A' : key; }

InputEvent WaitCommand(Ui& ui) {
  InputEvent e;
  do {
    e.key = kNoKey;
    e.buttons = MouseButtonState(ui);
    if (KeyWaiting(ui)) e.key = UpCase(ReadKeyByte(ui));
  } while (e.key == kNoKey && e.buttons == 0);
  // The key stays in the event beside the button, so a caller can still tell Enter from a real
  // right click.
  if (e.key == kKeyEnter) e.buttons = 2;
  int ignored;
  // The button state read here is thrown away: e.buttons must keep what ended the wait, even if
  // the button is up by now.
  ui.machine.MousePosition(e.x, e.y, ignored);
  return e;
}

InputEvent WaitClick(Ui& ui) {
  InputEvent e;
  int last_key = -1;
  do {
    e.buttons = MouseButtonState(ui);
    if (KeyWaiting(ui)) {
      last_key = UpCase(ReadKeyByte(ui));
      // last_key is still the extended key's 0 after a screen shot, so the wait goes on.
      if (ScreenShotKeyTaken(ui, last_key)) SaveScreenShot(ui);  // the menu or dialog as it stands
    }
  } while (last_key != kKeyEnter && e.buttons == 0);
  if (last_key == kKeyEnter) e.buttons = 2;
  int ignored;
  ui.machine.MousePosition(e.x, e.y, ignored);
  return e;
}

void Beep(Ui& ui) {
  ui.machine.Say("beep", "");
  ui.machine.Tone(5000, 10);
  ui.machine.Delay(10);
}

void Pause(Ui& ui) { ui.machine.Delay(200); }

}  // namespace orv

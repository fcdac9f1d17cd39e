#include "shell/main_loop.h"

#include <new>
#include <stdexcept>

#include "model/numbers.h"
#include "shell/hit_test.h"
#include "shell/main_screen.h"
#include "shell/menu_commands.h"
#include "shell/menus.h"
#include "shell/settings_panel.h"
#include "shell/view_commands.h"
#include "shell/viewer.h"
#include "view/projection.h"
#include "widgets/draw.h"
#include "widgets/input.h"
#include "widgets/popup.h"

namespace orv {

void NoteChange(Workspace& ws, Ui& ui) {
  ws.picture_up_to_date = false;
  Beep(ui);
  Pause(ui);
}

static void SwitchSpace(Workspace& ws, Ui& ui) {
  DrawLatticeRadios(ui, ws);
  ProjectVectors(ws);
  Pause(ui);
}

static void ChooseColour(Workspace& ws, Ui& ui, int colour) {
  if (ws.single_colour_connections || ws.settings.diffraction_display) {
    ws.single_colour = colour;
  } else {
    std::string prompt = ws.colour_names[colour] + " to Vector # ";
    std::string answer = AskInLine(ui, prompt, "", 255);
    DrawTopBar(ui);
    int n = IntOfText(answer);
    if (n > 0) ColourVector(ws, n, colour);
  }
  ws.picture_up_to_date = false;
}

// A main-menu command that runs out of memory is given up with a message:
// the cores build their new lists aside and replace the old ones only at the
// end, so the picture stays as it was. A note left open is closed first.
static void CarryOutMenuCommandSafely(Workspace& ws, Ui& ui, int command) {
  try {
    CarryOutMenuCommand(ws, ui, command);
    return;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  if (ui.slots[3]) CloseNote(ui);
  DrawTopBar(ui);
  MessageBox(ui, "Not enough memory !");
  DrawModeBox(ui, ws);
  ws.picture_up_to_date = false;
}

void CarryOutCommand(Workspace& ws, Ui& ui, int command, int buttons) {
  switch (command) {
    case 2: PrintMenu(ws, ui); break;
    case 3: SettingsPanel(ws, ui); break;
    case 5: if (!SpeedDown(ws)) Beep(ui); break;
    case 6: if (!SpeedUp(ws)) Beep(ui); break;
    case 7: case 8: case 9: StartRotation(ws, command, buttons); break;
    case 10:
      StopRotation(ws);
      NoteChange(ws, ui);
      FreeMouse(ui);
      break;
    case 11: if (!ZoomIn(ws)) Beep(ui); NoteChange(ws, ui); break;
    case 12: if (!ZoomOut(ws)) Beep(ui); NoteChange(ws, ui); break;
    case 13:
      NextPaperColour(ws);
      DrawPaperBox(ui, ws);
      DrawDrawingArea(ui, ws);
      Pause(ui);
      ws.picture_up_to_date = false;
      break;
    case 14: case 15: case 16: case 17: case 18: ToggleView(ws, command); NoteChange(ws, ui); break;
    case 19: case 20: case 21: case 22: MoveOrigin(ws, command); NoteChange(ws, ui); break;
    case 23: case 24: ToggleReciprocal(ws); SwitchSpace(ws, ui); break;
    case 25: ShowSpace(ws, true); SwitchSpace(ws, ui); break;
    case 26: ShowSpace(ws, false); SwitchSpace(ws, ui); break;
    case 27:
      ResetWorkspace(ws);
      DrawPaperBox(ui, ws);
      DrawModeBox(ui, ws);
      ClearDrawingArea(ui, ws);
      Beep(ui);
      break;
    default:
      if (command >= 100 && command <= 115) ChooseColour(ws, ui, command - 100);
      else if (command >= 301 && command <= 333) CarryOutMenuCommandSafely(ws, ui, command);
      break;
  }
}

void RunMainLoop(Workspace& ws, Ui& ui) {
  int command, key;
  do {
    InputEvent e = WaitCommand(ui);
    key = e.key;
    UseWorkArea(ui);
    command = HitTest(kMainScreen, e.x, e.y);
    if (e.buttons == 2 && e.x > 65) command = 4;
    if (ApplyKeyTable(key, command, e.buttons)) {
      ws.settings.reflection_pixels = !ws.settings.reflection_pixels;
      ws.picture_up_to_date = false;
    }
    if (command == 4) command = MainMenu(ui);
    CarryOutCommand(ws, ui, command, e.buttons);
    // "Quit" ends here: drawing the picture once more (and its pause) would
    // outlast a short click and make the program wait for another input.
    if (command != 1) RunViewLoop(ws, ui);
  } while (key != kKeyEscape && command != 1);
  UseWorkArea(ui);
  FillDark(ui, 0, 1, 639, 452);
}

}  // namespace orv

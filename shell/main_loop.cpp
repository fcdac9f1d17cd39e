#include "shell/main_loop.h"

#include <new>
#include <stdexcept>

#include "model/numbers.h"
#include "shell/click_zones.h"
#include "shell/main_screen.h"
#include "shell/menu_commands.h"
#include "shell/menus.h"
#include "shell/picking.h"
#include "shell/settings_panel.h"
#include "shell/view_commands.h"
#include "shell/viewer.h"
#include "view/projection.h"
#include "view/view_along.h"
#include "widgets/draw.h"
#include "widgets/input.h"
#include "widgets/popup.h"
#include "widgets/screen_shot.h"
#include "widgets/work_area.h"

namespace orv {

void NoteChange(Workspace& ws, Ui& ui) {
  ws.view.picture_up_to_date = false;
  Beep(ui);
  Pause(ui);
}

static void SwitchSpace(Workspace& ws, Ui& ui) {
  DrawLatticeRadios(ui, ws);
  ProjectPicture(ws);
  Pause(ui);
}

static void ChooseColour(Workspace& ws, Ui& ui, int colour) {
  if (ws.view.single_colour_connections || ws.settings.diffraction_display) {
    ws.view.single_colour = colour;
  } else {
    std::string prompt = ws.colour_names[colour] + " to Vector # ";
    std::string answer = AskVectorNumbers(ws, ui, prompt);
    DrawTopBar(ui);
    int n = IntOfText(answer);
    if (n > 0) ColourVector(ws, n, colour);
  }
  ws.view.picture_up_to_date = false;
}

// A main-menu command that runs out of memory is given up with a message:
// the cores build their new lists aside and replace the old ones only at the
// end, so the picture stays as it was. A note left open is closed first.
static void CarryOutMenuCommandSafely(Workspace& ws, Ui& ui, Command command) {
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
  ws.view.picture_up_to_date = false;
}

static void ToggleViewCommand(Workspace& ws, Ui& ui, ViewFlag flag) {
  ToggleView(ws, flag);
  NoteChange(ws, ui);
}

// A structure's style or cell: the message line says what is shown now; a
// picture that is no structure only beeps.
static void StructureViewCommand(Workspace& ws, Ui& ui, std::string (*change)(Workspace&)) {
  const std::string shown = change(ws);
  if (shown.empty()) {
    Beep(ui);
    return;
  }
  ShowMessage(ui, shown);
  NoteChange(ws, ui);
}

// Asks for a direction or a plane and turns the picture to look along it;
// an empty answer does nothing.
static void ViewAlongCommand(Workspace& ws, Ui& ui) {
  const std::string answer = AskInLine(ui, "along [uvw]/(hkl): ", "", 255);
  DrawTopBar(ui);
  if (answer.find_first_not_of(' ') == std::string::npos) return;
  ViewDirection direction;
  if (!ParseViewDirection(answer, direction)) {
    MessageBox(ui, "Not a direction: [u v w], (h k l), a, b or c !");
    return;
  }
  if (Refusal refusal = ViewAlong(ws, direction)) {
    MessageBox(ui, refusal.message());
    return;
  }
  StopRotation(ws);
  NoteChange(ws, ui);
}

static void MoveOriginCommand(Workspace& ws, Ui& ui, OriginStep step) {
  MoveOrigin(ws, step);
  NoteChange(ws, ui);
}

void CarryOutCommand(Workspace& ws, Ui& ui, Command command, int buttons) {
  switch (command) {
    case Command::Print: PrintMenu(ws, ui); break;
    case Command::Settings: SettingsPanel(ws, ui); break;
    case Command::SpeedDown: if (!SpeedDown(ws)) Beep(ui); break;
    case Command::SpeedUp: if (!SpeedUp(ws)) Beep(ui); break;
    case Command::RotateAboutHorizontal: StartRotation(ws, RotationAxis::Horizontal, buttons); break;
    case Command::RotateAboutVertical: StartRotation(ws, RotationAxis::Vertical, buttons); break;
    case Command::RotateInScreenPlane: StartRotation(ws, RotationAxis::ScreenPlane, buttons); break;
    case Command::StopRotation:
      StopRotation(ws);
      NoteChange(ws, ui);
      FreeMouse(ui);
      break;
    case Command::ZoomIn: if (!ZoomIn(ws)) Beep(ui); NoteChange(ws, ui); break;
    case Command::ZoomOut: if (!ZoomOut(ws)) Beep(ui); NoteChange(ws, ui); break;
    case Command::NextPaperColour:
      NextPaperColour(ws);
      DrawPaperBox(ui, ws);
      DrawDrawingArea(ui, ws);
      Pause(ui);
      ws.view.picture_up_to_date = false;
      break;
    case Command::ToggleStereo: ToggleViewCommand(ws, ui, ViewFlag::Stereo); break;
    case Command::NextStructureStyle: StructureViewCommand(ws, ui, NextStructureStyle); break;
    case Command::ToggleCell: StructureViewCommand(ws, ui, ToggleCell); break;
    case Command::ViewAlong: ViewAlongCommand(ws, ui); break;
    case Command::ToggleVectorLines: ToggleViewCommand(ws, ui, ViewFlag::VectorLines); break;
    case Command::ToggleNumbers: ToggleViewCommand(ws, ui, ViewFlag::Numbers); break;
    case Command::ToggleConnections: ToggleViewCommand(ws, ui, ViewFlag::Connections); break;
    case Command::ToggleRear: ToggleViewCommand(ws, ui, ViewFlag::Rear); break;
    case Command::OriginUp: MoveOriginCommand(ws, ui, OriginStep::Up); break;
    case Command::OriginRight: MoveOriginCommand(ws, ui, OriginStep::Right); break;
    case Command::OriginDown: MoveOriginCommand(ws, ui, OriginStep::Down); break;
    case Command::OriginLeft: MoveOriginCommand(ws, ui, OriginStep::Left); break;
    case Command::DirectRow:
    case Command::ReciprocalRow: ToggleReciprocal(ws); SwitchSpace(ws, ui); break;
    case Command::InternalSpace: ShowSpace(ws, true); SwitchSpace(ws, ui); break;
    case Command::ExternalSpace: ShowSpace(ws, false); SwitchSpace(ws, ui); break;
    case Command::New:
      ResetWorkspace(ws);
      DrawPaperBox(ui, ws);
      DrawModeBox(ui, ws);
      ClearDrawingArea(ui, ws);
      Beep(ui);
      break;
    default:
      if (command >= Command::FirstColour && command <= Command::LastColour)
        ChooseColour(ws, ui, Code(command) - Code(Command::FirstColour));
      else if (command >= Command::OpenFile && command <= Command::MenuCancel)
        CarryOutMenuCommandSafely(ws, ui, command);
      break;
  }
}

void RunMainLoop(Workspace& ws, Ui& ui) {
  Command command;
  int key;
  std::string under_pointer;  // the atom the pointer rests on, as last named
  do {
    InputEvent e;
    {
      AtomHover hover(ws, ui, under_pointer);
      e = WaitCommand(ui);
    }
    key = e.key;
    UseWorkArea(ui);
    if (ScreenShotKeyTaken(ui, key)) {
      // F12 or Print Screen: no command, and a turning picture turns on.
      SaveScreenShot(ui);
      command = Command::None;
      RunViewLoopNamingAtoms(ws, ui, under_pointer);
      continue;
    }
    command = ClickZone(kMainScreen, e.x, e.y);
    if (e.buttons == 2 && e.x > 65) command = Command::MainMenu;
    if (ApplyKeyTable(key, command, e.buttons)) {
      ws.settings.reflection_pixels = !ws.settings.reflection_pixels;
      ws.view.picture_up_to_date = false;
    }
    if (command == Command::MainMenu) command = MainMenu(ui);
    CarryOutCommand(ws, ui, command, e.buttons);
    // "Quit" ends here: drawing the picture once more (and its pause) would
    // outlast a short click and make the program wait for another input.
    if (command != Command::Quit) RunViewLoopNamingAtoms(ws, ui, under_pointer);
  } while (key != kKeyEscape && command != Command::Quit);
  UseWorkArea(ui);
  FillDark(ui, 0, 1, 639, 452);
}

}  // namespace orv

/*
 * Changes the view state in the workspace and leaves drawing to the view loop. ApplyKeyTable turns
 * a key into a command and a button state, which picks the sense of rotation in StartRotation.
 * Speed is held both as a setting and in the per-frame angle increments, and the two must agree. A
 * picture at rest is redrawn only while picture_up_to_date is false: the colour, style and cell
 * commands clear it, the others do not touch it.
 */
#include "shell/view_commands.h"

#include "view/structure_scene.h"

namespace orv {

// Each axis keeps its sense and a still axis stays still: going from speed 4 to 5 turns -0.8 into
// -1.0 and leaves 0 alone.
static void RescaleIncrements(Workspace& ws) {
  Real step = 0.2 * ws.settings.rotation_speed;
  for (Real& d : ws.view.rotation_increment) d = (d > 0) ? step : (d < 0) ? -step : 0.0;
}

bool SpeedDown(Workspace& ws) {
  if (ws.settings.rotation_speed <= 1) return false;
  --ws.settings.rotation_speed;
  RescaleIncrements(ws);
  return true;
}

bool SpeedUp(Workspace& ws) {
  if (ws.settings.rotation_speed >= kMaxRotationSpeed) return false;
  ++ws.settings.rotation_speed;
  RescaleIncrements(ws);
  return true;
}

void StartRotation(Workspace& ws, RotationAxis axis, int buttons) {
  // Another button state changes nothing, so a running rotation goes on.
  if (buttons != 1 && buttons != 2) return;
  Real step = 0.2 * ws.settings.rotation_speed;
  // Clearing all three first lets one axis turn at a time.
  ws.view.rotation_increment = {0, 0, 0};
  ws.view.rotation_increment[static_cast<int>(axis)] = buttons == 2 ? step : -step;
  ws.settings.rotating = true;
}

void StopRotation(Workspace& ws) {
  // DrawFrame adds the increments whether or not rotating is set, so without this the angles would
  // keep drifting.
  ws.view.rotation_increment = {0, 0, 0};
  ws.settings.rotating = false;
}

bool ZoomIn(Workspace& ws) {
  if (ws.settings.zoom >= 50) return false;
  ++ws.settings.zoom;
  return true;
}

bool ZoomOut(Workspace& ws) {
  if (ws.settings.zoom < 2) return false;
  --ws.settings.zoom;
  return true;
}

void NextPaperColour(Workspace& ws) {
  int& paper = ws.settings.paper_colour;
  paper = paper >= 15 ? 0 : paper + 1;
  ws.remembered_paper_colour = paper;
  ws.view.picture_up_to_date = false;
}

void ToggleView(Workspace& ws, ViewFlag flag) {
  Settings& s = ws.settings;
  switch (flag) {
    case ViewFlag::Stereo: s.stereo = !s.stereo; break;
    case ViewFlag::VectorLines: s.show_vector_lines = !s.show_vector_lines; break;
    case ViewFlag::Numbers: s.show_numbers = !s.show_numbers; break;
    case ViewFlag::Connections: s.show_connections = !s.show_connections; break;
    case ViewFlag::Rear: s.show_rear = !s.show_rear; break;
  }
}

// Screen y grows downwards, so up subtracts.
void MoveOrigin(Workspace& ws, OriginStep step) {
  switch (step) {
    case OriginStep::Up: ws.view.origin_y -= 50; break;
    case OriginStep::Right: ws.view.origin_x += 50; break;
    case OriginStep::Down: ws.view.origin_y += 50; break;
    case OriginStep::Left: ws.view.origin_x -= 50; break;
  }
}

void ToggleReciprocal(Workspace& ws) { ws.settings.reciprocal = !ws.settings.reciprocal; }

// The flags are set as opposites, so exactly one of them is on afterwards.
void ShowSpace(Workspace& ws, bool internal) {
  ws.settings.internal_space = internal;
  ws.settings.external_space = !internal;
}

bool ColourVector(Workspace& ws, int number, int colour) {
  // Cleared before the lookup, so a number no vector carries costs a redraw too.
  ws.view.picture_up_to_date = false;
  return ws.store.SetColour(number, colour);
}

std::string NextStructureStyle(Workspace& ws) {
  if (ws.structure.empty()) return "";
  StructureStyle& style = ws.view.structure_style;
  // The cycle is wire, balls, spacefill, ellipsoids, then wire again.
  style = style == StructureStyle::kWire        ? StructureStyle::kBalls
          : style == StructureStyle::kBalls     ? StructureStyle::kSpacefill
          : style == StructureStyle::kSpacefill ? StructureStyle::kEllipsoids
                                                : StructureStyle::kWire;
  ws.view.picture_up_to_date = false;
  return "style: " + std::string(StructureStyleName(style)) + " (key T)";
}

std::string ToggleCell(Workspace& ws) {
  if (ws.structure.empty()) return "";
  ws.view.show_cell = !ws.view.show_cell;
  ws.view.picture_up_to_date = false;
  return ws.view.show_cell ? "cell shown (key U)" : "cell hidden (key U)";
}

// Letters match in upper case only. Keys 1 to 3 and 4 to 6 name the same axes in opposite senses:
// 5 gives the horizontal axis with buttons 2, a positive increment in StartRotation. An unlisted
// key leaves command and buttons as they were.
bool ApplyKeyTable(int key, Command& command, int& buttons) {
  switch (key) {
    case ' ': case '0': command = Command::StopRotation; break;
    case '+': command = Command::SpeedUp; break;
    case '-': command = Command::SpeedDown; break;
    case '1': command = Command::RotateInScreenPlane; buttons = 1; break;
    case '2': command = Command::RotateAboutHorizontal; buttons = 1; break;
    case '3': command = Command::RotateAboutVertical; buttons = 1; break;
    case '4': command = Command::RotateInScreenPlane; buttons = 2; break;
    case '5': command = Command::RotateAboutHorizontal; buttons = 2; break;
    case '6': command = Command::RotateAboutVertical; buttons = 2; break;
    case 'I': command = Command::ZoomIn; break;
    case 'O': command = Command::ZoomOut; break;
    case 'S': command = Command::ToggleStereo; break;
    case 'V': command = Command::ToggleVectorLines; break;
    case 'N': command = Command::ToggleNumbers; break;
    case 'C': command = Command::ToggleConnections; break;
    case 'B': command = Command::ToggleRear; break;
    case 'T': command = Command::NextStructureStyle; break;
    case 'U': command = Command::ToggleCell; break;
    case 'L': command = Command::ViewAlong; break;
    case 'X': return true;
    default: break;
  }
  return false;
}

}  // namespace orv

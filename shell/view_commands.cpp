#include "shell/view_commands.h"

namespace orv {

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

void StartRotation(Workspace& ws, int command, int buttons) {
  if (buttons != 1 && buttons != 2) return;
  int axis = command == 7 ? 1 : command == 8 ? 2 : 0;  // 7: Δ2, 8: Δ3, 9: Δ1
  Real step = 0.2 * ws.settings.rotation_speed;
  ws.view.rotation_increment = {0, 0, 0};
  ws.view.rotation_increment[axis] = buttons == 2 ? step : -step;
  ws.settings.rotating = true;
}

void StopRotation(Workspace& ws) {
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

void ToggleView(Workspace& ws, int command) {
  Settings& s = ws.settings;
  switch (command) {
    case 14: s.stereo = !s.stereo; break;
    case 15: s.show_vector_lines = !s.show_vector_lines; break;
    case 16: s.show_numbers = !s.show_numbers; break;
    case 17: s.show_connections = !s.show_connections; break;
    case 18: s.show_rear = !s.show_rear; break;
    default: break;
  }
}

void MoveOrigin(Workspace& ws, int command) {
  switch (command) {
    case 19: ws.view.origin_y -= 50; break;
    case 20: ws.view.origin_x += 50; break;
    case 21: ws.view.origin_y += 50; break;
    case 22: ws.view.origin_x -= 50; break;
    default: break;
  }
}

void ToggleReciprocal(Workspace& ws) { ws.settings.reciprocal = !ws.settings.reciprocal; }

void ShowSpace(Workspace& ws, bool internal) {
  ws.settings.internal_space = internal;
  ws.settings.external_space = !internal;
}

bool ColourVector(Workspace& ws, int number, int colour) {
  ws.view.picture_up_to_date = false;
  return ws.store.SetColour(number, colour);
}

bool ApplyKeyTable(int key, int& command, int& buttons) {
  switch (key) {
    case ' ': case '0': command = 10; break;
    case '+': command = 6; break;
    case '-': command = 5; break;
    case '1': command = 9; buttons = 1; break;
    case '2': command = 7; buttons = 1; break;
    case '3': command = 8; buttons = 1; break;
    case '4': command = 9; buttons = 2; break;
    case '5': command = 7; buttons = 2; break;
    case '6': command = 8; buttons = 2; break;
    case 'I': command = 11; break;
    case 'O': command = 12; break;
    case 'S': command = 14; break;
    case 'V': command = 15; break;
    case 'N': command = 16; break;
    case 'C': command = 17; break;
    case 'B': command = 18; break;
    case 'X': return true;
    default: break;
  }
  return false;
}

}  // namespace orv

/*
 * Starts the program in a fixed order: the workspace is reset before the boxes that show it are
 * drawn, and the lattice comes last, so its refusal appears over a finished screen.
 */
#include "shell/app.h"

#include "lattice/bases.h"
#include "shell/main_loop.h"
#include "shell/main_screen.h"
#include "widgets/input.h"
#include "widgets/popup.h"

namespace orv {

Refusal StartMainScreen(Workspace& ws, Ui& ui) {
  StartMouse(ui);
  DrawTitleBar(ui);
  ResetWorkspace(ws);
  DrawPaperBox(ui, ws);
  DrawMainScreen(ui, ws);
  return SetUpLattice(ws);
}

int RunProgram(Workspace& ws, Ui& ui, const std::function<void(Workspace&, Ui&)>& prepare) {
  if (Refusal refusal = StartMainScreen(ws, ui)) MessageBox(ui, refusal.message());
  if (prepare) prepare(ws, ui);
  RunMainLoop(ws, ui);
  return 0;
}

}  // namespace orv

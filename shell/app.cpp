#include "shell/app.h"

#include "lattice/bases.h"
#include "shell/main_loop.h"
#include "shell/main_screen.h"
#include "widgets/input.h"
#include "widgets/popup.h"

namespace orv {

int RunProgram(Workspace& ws, Ui& ui, const std::function<void(Workspace&, Ui&)>& prepare) {
  StartMouse(ui);
  DrawTitleBar(ui);
  ResetWorkspace(ws);
  DrawPaperBox(ui, ws);
  DrawMainScreen(ui, ws);
  if (Refusal refusal = SetUpLattice(ws)) MessageBox(ui, refusal.message());
  if (prepare) prepare(ws, ui);
  RunMainLoop(ws, ui);
  return 0;
}

}  // namespace orv

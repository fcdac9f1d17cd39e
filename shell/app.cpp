#include "shell/app.h"

#include "shell/main_loop.h"
#include "shell/main_screen.h"
#include "widgets/input.h"

namespace orv {

int RunProgram(Workspace& ws, Ui& ui) {
  StartMouse(ui);
  DrawTitleBar(ui);
  ResetWorkspace(ws);
  DrawPaperBox(ui, ws);
  DrawMainScreen(ui, ws);
  RunMainLoop(ws, ui);
  return 0;
}

}  // namespace orv

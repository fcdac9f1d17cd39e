// The main loop: one key or press, one command, then the picture until the next input.
#pragma once
#include "model/workspace.h"
#include "shell/commands.h"
#include "widgets/ui.h"

namespace orv {

void RunMainLoop(Workspace& ws, Ui& ui);                            // until "Quit" or Escape
void CarryOutCommand(Workspace& ws, Ui& ui, Command command, int buttons);  // one command of the main screen
void NoteChange(Workspace& ws, Ui& ui);                             // picture stale, beep, pause

}  // namespace orv

// The program from start-up to the end of the main loop.
#pragma once
#include "shell/workspace.h"
#include "widgets/ui.h"

namespace orv {

// Title bar, defaults, main screen, lattice bases, main loop; returns the exit code.
int RunProgram(Workspace& ws, Ui& ui);

}  // namespace orv

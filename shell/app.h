// The program from start-up to the end of the main loop.
#pragma once
#include <functional>

#include "model/workspace.h"
#include "widgets/ui.h"

namespace orv {

// Title bar, defaults, main screen, lattice bases, main loop; returns the exit
// code. `prepare`, when given, runs just before the main loop (tests load
// their fixtures there).
int RunProgram(Workspace& ws, Ui& ui, const std::function<void(Workspace&, Ui&)>& prepare = {});

}  // namespace orv

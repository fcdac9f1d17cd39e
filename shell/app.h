// The program from start-up to the end of the main loop.
#pragma once
#include <functional>

#include "model/refusal.h"
#include "model/workspace.h"
#include "widgets/ui.h"

namespace orv {

// Title bar, defaults, main screen and lattice bases, as the program starts;
// the lattice's refusal is returned, not shown.
Refusal StartMainScreen(Workspace& ws, Ui& ui);

// StartMainScreen (showing its refusal), then the main loop; returns the exit
// code. `prepare`, when given, runs just before the main loop (tests load
// their fixtures there).
int RunProgram(Workspace& ws, Ui& ui, const std::function<void(Workspace&, Ui&)>& prepare = {});

}  // namespace orv

// The editing and measuring commands of the main menu ("Add Vector" to
// "Delete Longer than", "Linear Combination", "Choose Components", "Scale Vector").
#pragma once
#include "model/workspace.h"
#include "shell/commands.h"
#include "widgets/ui.h"

namespace orv {

// Carries out one of these commands; false for any other.
bool CarryOutEditCommand(Workspace& ws, Ui& ui, Command command);

}  // namespace orv

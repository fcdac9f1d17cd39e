// The editing and measuring commands of the main menu (codes 305–318, 323, 324, 326).
#pragma once
#include "model/workspace.h"
#include "widgets/ui.h"

namespace orv {

// Carries out one of these commands; false for any other code.
bool CarryOutEditCommand(Workspace& ws, Ui& ui, int code);

}  // namespace orv

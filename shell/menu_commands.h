// The commands of the main menu (codes 301 to 333).
#pragma once
#include "model/workspace.h"
#include "widgets/ui.h"

namespace orv {

void CarryOutMenuCommand(Workspace& ws, Ui& ui, int code);

}  // namespace orv

// The commands of the main menu (Command::OpenFile to Command::MenuCancel).
#pragma once
#include "model/workspace.h"
#include "shell/commands.h"
#include "widgets/ui.h"

namespace orv {

void CarryOutMenuCommand(Workspace& ws, Ui& ui, Command command);

}  // namespace orv

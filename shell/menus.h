// The two menus that drop down from the top left of the work area.
#pragma once
#include "model/workspace.h"
#include "shell/commands.h"
#include "widgets/ui.h"

namespace orv {

extern const char* const kMainMenuItems[27];

Command MainMenu(Ui& ui);             // the item chosen; MenuCancel for "Cancel" or beside the menu
void PrintMenu(Workspace& ws, Ui& ui);  // chooses the print file name and prints (a page or a figure)
void PrintPage(Workspace& ws, Ui& ui);  // writes the page or figure into PS\ under the print file name and says so

// The print file name as the print menu leaves it: ".PS" appended when
// missing, the typed name kept whole; a figure's name (".svg", ".pdf",
// ".png") stays as typed.
std::string PrintFileName(std::string name);

}  // namespace orv

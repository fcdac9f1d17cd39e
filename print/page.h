// The printed page: the picture as one PostScript page in PS\.
#pragma once
#include "shell/workspace.h"
#include "widgets/ui.h"

namespace orv {

void PrintPage(Workspace& ws, Ui& ui);  // writes PS\ + the print file name

}  // namespace orv

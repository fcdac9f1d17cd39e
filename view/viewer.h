// The picture in the drawing area.
#pragma once
#include "shell/workspace.h"
#include "widgets/ui.h"

namespace orv {

// Brings the picture up to date and keeps it so (rotating it while rotation
// is on) until a key is waiting or a mouse button is down.
void RunViewLoop(Workspace& ws, Ui& ui);

}  // namespace orv

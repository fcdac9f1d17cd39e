// The lattice and mode settings panel ("SET"): edits a working copy of the
// settings block; "okay" writes it back and sets the lattice up anew.
#pragma once
#include "model/workspace.h"
#include "widgets/ui.h"

namespace orv {

void SettingsPanel(Workspace& ws, Ui& ui);

}  // namespace orv

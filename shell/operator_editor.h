// The operator editor: which symmetry operators, and which of their inverted
// forms, "Symmetry Operation" applies.
#pragma once
#include "model/workspace.h"
#include "widgets/ui.h"

namespace orv {

// The colour of operator k's label (1-based): grey unselected, light green
// selected, light blue only its inversion, green both (inversions count only
// with the inversion centre).
int OperatorLabelColour(const Workspace& ws, int k);
// How many entries are selected: operators, and their inversions with the inversion centre.
int SelectedCount(const Workspace& ws);

// The whole dialog; "okay" keeps the changes, "cancel" restores the selection
// (the inversion-centre flag keeps a change). The operators are read again
// first; when that is refused the message is shown and the previous ones stay.
void EditOperators(Workspace& ws, Ui& ui);

}  // namespace orv

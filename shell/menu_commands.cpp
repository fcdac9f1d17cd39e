#include "shell/menu_commands.h"

#include "lattice/transform.h"
#include "widgets/input.h"
#include "widgets/popup.h"

namespace orv {

// Shows a refusal, or confirms with the short beep.
static void Report(Ui& ui, const std::string& error) {
  if (error.empty()) Beep(ui);
  else MessageBox(ui, error);
}

// Each item reaches the operation of its own folder; an item whose operation
// is not there yet does nothing, like "Cancel".
void CarryOutMenuCommand(Workspace& ws, Ui& ui, int code) {
  switch (code) {
    case 321: Report(ui, TransformVectors(ws)); break;
    default: break;
  }
}

}  // namespace orv

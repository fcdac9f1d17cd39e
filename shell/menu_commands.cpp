#include "shell/menu_commands.h"

namespace orv {

// Each item reaches the operation of its own folder as that lands; an item
// whose operation is not there yet does nothing, like "Cancel".
void CarryOutMenuCommand(Workspace& ws, Ui& ui, int code) {
  switch (code) {
    default: break;
  }
}

}  // namespace orv

#include "view/viewer.h"

#include "widgets/input.h"

namespace orv {

void RunViewLoop(Workspace& ws, Ui& ui) {
  ws.picture_up_to_date = true;
  // Idle: the machine sleeps on its event queue between these polls.
  while (!KeyWaiting(ui) && MouseButtonState(ui) == 0) {
  }
}

}  // namespace orv

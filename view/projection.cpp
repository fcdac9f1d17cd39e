#include "view/projection.h"

namespace orv {

void ProjectVectors(Workspace& ws) {
  ws.rotation_state = {};
  ws.picture_up_to_date = false;
}

}  // namespace orv

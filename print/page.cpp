#include "print/page.h"

namespace orv {

// The PostScript page comes with the picture itself; until then printing
// writes nothing.
void PrintPage(Workspace&, Ui&) {}

}  // namespace orv

// The space-group table reader. The first two bytes choose the group
// (0 to 255, so out-of-range groups too) and the setting (0 to 15); the rest
// is the table text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/workspace.h"
#include "symmetry/operators.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int group = data[0], setting = data[1] & 0x0F;
  std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
  orv::Workspace ws;
  orv::ResetWorkspace(ws);
  (void)orv::LoadSpaceGroup(ws, text, group, setting);
  return 0;
}

// Diffraction patterns: the file reader, and for a pattern it accepts the
// display of every reflection (the filters at the pattern's own limits). A
// refused display must leave the Workspace as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "diffraction/pattern.h"
#include "workspace_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  orv::DiffractionPattern pattern;
  if (orv::ReadDiffractionPattern(text, "fuzz.hkl", pattern, 2000)) return 0;
  orv::Workspace ws = fuzz::StartingWorkspace();
  const std::string before = fuzz::StateOf(ws);
  if (orv::ShowDiffractionPattern(ws, pattern, "fuzz.hkl", pattern.hmax, pattern.fmin, false) &&
      fuzz::StateOf(ws) != before)
    __builtin_trap();
  return 0;
}

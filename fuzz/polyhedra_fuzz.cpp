// Polyhedra files: counts, vertices, faces and their edges, then the
// projection. A refused file must leave the Workspace as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/polyhedra.h"
#include "workspace_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::Workspace ws = fuzz::StartingWorkspace();
  const std::string before = fuzz::StateOf(ws);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string title;
  if (orv::ReadPolyhedronText(ws, text, "fuzz.phd", &title, 2000) && fuzz::StateOf(ws) != before)
    __builtin_trap();
  return 0;
}

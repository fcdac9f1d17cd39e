// Operator files of the quasicrystals: the count line and the operator lines.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/workspace.h"
#include "symmetry/operators.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  orv::Workspace ws;
  orv::ResetWorkspace(ws);
  (void)orv::LoadOperatorFile(ws, text, "fuzz.opr");
  return 0;
}

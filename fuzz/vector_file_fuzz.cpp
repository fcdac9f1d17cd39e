// Vector files: the section reader, the lattice set-up (the qmatrix.dat
// records the file names) and the projection of what was read. A refused
// file must leave the Workspace as it was; an accepted one must save to a
// text that reads back to the same picture. (Saving writes the connections
// in list order, the reverse of the file's, so each save turns them round.)
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include <string_view>

#include "files/vector_file.h"
#include "workspace_state.h"

namespace {

// The text up to and with the connections header, and the lines after it.
std::pair<std::string_view, std::vector<std::string_view>> Split(std::string_view saved) {
  constexpr std::string_view kHeader = "[connections]\r\n";
  const std::size_t at = saved.find(kHeader);
  if (at == std::string_view::npos) __builtin_trap();
  std::string_view rest = saved.substr(at + kHeader.size());
  std::vector<std::string_view> lines;
  for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1))
    lines.push_back(rest.substr(0, end));
  return {saved.substr(0, at + kHeader.size()), lines};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::Workspace ws = fuzz::StartingWorkspace();
  const std::string before = fuzz::StateOf(ws);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (orv::ReadVectorText(ws, text, "fuzz.vec", 2000)) {
    if (fuzz::StateOf(ws) != before) __builtin_trap();
    return 0;
  }
  // The saved text rounds the numbers; from then on nothing may change.
  const std::string saved = orv::VectorFileText(ws);
  orv::Workspace again = fuzz::StartingWorkspace();
  if (orv::ReadVectorText(again, saved, "fuzz.vec", 2000)) __builtin_trap();
  auto [head, connections] = Split(saved);
  const std::string saved_again = orv::VectorFileText(again);
  auto [head_again, connections_again] = Split(saved_again);
  std::reverse(connections_again.begin(), connections_again.end());
  if (head_again != head || connections_again != connections) __builtin_trap();
  return 0;
}

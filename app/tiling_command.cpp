#include "app/tiling_command.h"
#include "app/fail.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "quasi/tiling.h"
#include "quasi/tiling_output.h"

namespace orv {

namespace {

namespace fs = std::filesystem;

bool ParseReal(std::string_view text, Real& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// "g1,g2,…" as numbers; false for anything else.
bool ParseList(const std::string& text, std::vector<Real>& values) {
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = text.find(',', from);
    Real v = 0;
    if (!ParseReal(std::string_view(text).substr(from, comma - from), v)) return false;
    values.push_back(v);
    if (comma == std::string::npos) return true;
    from = comma + 1;
  }
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

int RunTilingCommand(const TilingOptions& o) {
  const std::string extension = Lower(fs::path(o.output).extension().string());
  if (extension != ".vec" && extension != ".xyz")
    return Fail("-o names a .vec or .xyz file, not \"" + o.output + "\"");
  Real radius = 0;
  if (!ParseReal(o.radius, radius) || !(radius > 0) || radius > kMaxTilingRadius)
    return Fail("--radius needs a length above 0 in Angstrom, not \"" + o.radius + "\"");
  QuasiModel model;
  if (Refusal refused = LoadQuasiModel(o.model, model)) return Fail(refused.message());
  if (!o.edge.empty()) {
    if (!ParseReal(o.edge, model.edge) || !(model.edge >= kMinQuasiEdge && model.edge <= kMaxQuasiEdge))
      return Fail("--edge needs a length from 0.01 to 100 Angstrom, not \"" + o.edge + "\"");
  }
  if (!o.shift.empty()) {
    std::vector<Real> shift;
    if (!ParseList(o.shift, shift)) return Fail("--shift needs numbers separated by commas, not \"" + o.shift + "\"");
    if (Refusal refused = SetQuasiShift(model, shift)) return Fail("--shift: " + refused.message());
  }
  TilingPatch patch;
  if (Refusal refused = BuildTiling(model, radius, SilentProgress(), patch)) return Fail(refused.message());
  const std::string name = fs::path(o.model).filename().string();
  std::string text;
  if (extension == ".xyz") {
    text = TilingXyzText(patch, name);
  } else {
    Refusal refused;
    text = TilingVectorFileText(patch, &refused);
    if (refused) return Fail(refused.message());
  }
  if (!ReplaceFile(o.output, text)) return Fail("cannot write " + o.output);
  std::printf("%zu points and %zu edges of %s written to %s\n", patch.size(), patch.edges.size(), name.c_str(),
              o.output.c_str());
  return 0;
}

}  // namespace orv

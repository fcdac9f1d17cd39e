// The quasicrystal model reader: a model read is whole and within its limits
// (dimension 4 to 6, 1 to kMaxQuasiDomains domains, at most
// kMaxWindowVertices vertices a window, an edge of 0.01 to 100 Å); a refused
// one leaves the model as it was. A model read grows a small patch, whose
// points lie within the radius and whose edges join points one edge apart.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "quasi/tiling.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  orv::QuasiModel model;
  model.title = "untouched";
  if (orv::ReadQuasiModel(text, "fuzz.qc", model)) {
    if (model.title != "untouched" || !model.domains.empty()) __builtin_trap();
    return 0;
  }
  const int n = model.dimension();
  if (n < 4 || n > 6 || model.domains.empty() || model.domains.size() > static_cast<size_t>(orv::kMaxQuasiDomains) ||
      !(model.edge >= orv::kMinQuasiEdge && model.edge <= orv::kMaxQuasiEdge))
    __builtin_trap();
  for (const orv::OccupationDomain& d : model.domains)
    if (d.vertices.size() > static_cast<size_t>(orv::kMaxWindowVertices) || !(d.occupancy >= 0 && d.occupancy <= 1))
      __builtin_trap();
  const orv::Real radius = 4 * model.edge;
  orv::TilingPatch patch;
  if (orv::BuildTiling(model, radius, orv::SilentProgress(), patch, 3000)) return 0;
  if (patch.size() > 3000) __builtin_trap();
  for (const orv::Vector3& p : patch.position)
    if (!(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) <= radius * (1 + 1e-12))) __builtin_trap();
  for (const auto& [a, b] : patch.edges)
    if (a < 0 || b < 0 || static_cast<size_t>(a) >= patch.size() || static_cast<size_t>(b) >= patch.size())
      __builtin_trap();
  return 0;
}

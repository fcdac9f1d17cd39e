// The pattern of any model text: refused, or every reflection within the k
// range asked, above the intensity minimum, with finite numbers, and no
// more of them than allowed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "diffraction/quasi_pattern.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  orv::QuasiModel model;
  if (orv::ReadQuasiModel(text, "fuzz.qc", model)) return 0;
  const orv::QuasiPatternRange range{0.6 / model.edge, 1e-3};
  orv::QuasiPattern p;
  if (orv::ComputeQuasiPattern(model, orv::ScatteringTable{}, orv::Probe::kXray, range, 2000, p)) return 0;
  if (p.reflections.size() > 2000 || !std::isfinite(p.f0)) __builtin_trap();
  for (const orv::QuasiReflection& r : p.reflections) {
    const orv::Real k = std::sqrt(r.k[0] * r.k[0] + r.k[1] * r.k[1] + r.k[2] * r.k[2]);
    if (!(k <= range.kmax * (1 + 1e-9)) || !std::isfinite(r.f) || !(r.intensity >= range.imin * (1 - 1e-9)))
      __builtin_trap();
  }
  std::string file;
  if (!orv::QuasiPatternFileText(p, "fuzz.qc", file).ok() && model.embedding.name != orv::EmbeddingName::kCustom)
    __builtin_trap();
  return 0;
}

// A CIF's diffraction pattern: whatever structure a CIF states, its pattern
// to index order 2 (124 reflections) is computed or refused without a crash,
// a leak or a runaway allocation, with the shipped scattering and
// space-group tables. A pattern computed holds the 124 reflections in order,
// each with a positive d and a finite |F| of at most the largest.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "diffraction/structure_factors.h"
#include "files/cif_file.h"
#include "files/scattering_table.h"
#include "model/text_scanner.h"
#include "platform/paths.h"

namespace {

std::string Shipped(const char* name) { return orv::ReadWholeFile(orv::FindDataFile(name)).value_or(""); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string groups = Shipped("oz.sgr");
  static const orv::ScatteringTable table = [] {
    orv::ScatteringTable t;
    if (orv::ReadScatteringTable(Shipped("scattering.dat"), "scattering.dat", t)) __builtin_trap();
    return t;
  }();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  orv::CrystalData crystal;
  if (orv::ReadCif(text, "fuzz.cif", crystal)) return 0;
  for (orv::Probe probe : {orv::Probe::kXray, orv::Probe::kNeutron}) {
    orv::ComputedPattern pattern;
    if (orv::ComputeStructurePattern(crystal, table, groups, probe, {2, 0}, "fuzz.cif", 1000, pattern)) continue;
    if (pattern.reflections.size() != 124) __builtin_trap();
    for (const orv::ComputedReflection& r : pattern.reflections)
      if (!(r.d > 0) || !std::isfinite(r.f) || r.f < 0 || r.f > pattern.fmax) __builtin_trap();
  }
  return 0;
}

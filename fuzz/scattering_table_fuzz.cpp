// The scattering table: a table read is whole and within its limits (an
// element or ion symbol, finite coefficients and lengths of at most
// kMaxScatteringCoefficient, at most kMaxScatteringFactors entries, no symbol
// twice); a refused one leaves the table as it was.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/scattering_table.h"

namespace {

bool Usable(double v) { return std::isfinite(v) && std::fabs(v) <= orv::kMaxScatteringCoefficient; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  orv::ScatteringTable table{{{"X"}}};
  if (orv::ReadScatteringTable(text, "fuzz.dat", table)) {
    if (table.factors.size() != 1 || table.factors[0].symbol != "X") __builtin_trap();
    return 0;
  }
  if (table.factors.empty() || table.factors.size() > static_cast<size_t>(orv::kMaxScatteringFactors))
    __builtin_trap();
  for (const orv::ScatteringFactor& f : table.factors) {
    if (f.symbol.empty() || f.symbol.size() > 4 || table.Find(f.symbol) != &f) __builtin_trap();
    if (!Usable(f.c) || !Usable(f.neutron_length)) __builtin_trap();
    for (int i = 0; i < 4; ++i)
      if (!Usable(f.a[i]) || !Usable(f.b[i])) __builtin_trap();
  }
  return 0;
}

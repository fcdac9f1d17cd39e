// The element table: a table read is whole and within its limits (a symbol,
// colour 0 to 15, radii above 0 and at most 5 Å, a figure colour of 24 bits,
// an electronegativity of 0 to 5, at most kMaxElements);
// a refused one leaves the table as it was.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/element_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  orv::ElementTable table{{{"X", 3, 1.0}}};
  if (orv::ReadElementTable(text, "fuzz.dat", table)) {
    if (table.elements.size() != 1 || table.elements[0].symbol != "X") __builtin_trap();
    return 0;
  }
  if (table.elements.empty() || table.elements.size() > static_cast<size_t>(orv::kMaxElements)) __builtin_trap();
  for (const orv::ElementStyle& e : table.elements)
    if (e.symbol.empty() || e.colour < 0 || e.colour > 15 || !(e.covalent_radius > 0) ||
        e.covalent_radius > orv::kMaxCovalentRadius || e.vdw_radius < 0 || e.vdw_radius > orv::kMaxCovalentRadius ||
        e.figure_rgb < -1 || e.figure_rgb > 0xFFFFFF || !(e.electronegativity >= 0 && e.electronegativity <= 5) ||
        table.Find(e.symbol) != &e)
      __builtin_trap();
  return 0;
}

// The element table (elements.dat): one element a line, its symbol, screen
// colour (0-15) and covalent radius in Å, then, each optional from the right,
// its van der Waals radius in Å, its figure colour (#RRGGBB) and its
// electronegativity; lines beginning with '#' and blank lines are not read.
// The crystal-structure pictures take their atoms' colours, bonding radii and
// space-filling radii from it.
#pragma once
#include <string_view>

#include "model/crystal.h"
#include "model/refusal.h"

namespace orv {

constexpr int kMaxElements = 200;           // more lines than elements exist, with room for aliases
constexpr Real kMaxCovalentRadius = 5.0;    // Å; the bond search reaches twice this

// Reads the table's text into out (replaced only on success). A refusal names
// the file and the line ("elements.dat: line 12: colour 16, not 0 to 15 !").
Refusal ReadElementTable(std::string_view text, std::string_view name, ElementTable& out);

}  // namespace orv

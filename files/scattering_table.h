// The scattering table (scattering.dat): one element or ion a line, its
// symbol, the nine coefficients of its X-ray form factor (a1 b1 a2 b2 a3 b3
// a4 b4 c) and its bound coherent neutron scattering length in fm, or '?'
// where none is known; lines beginning with '#' and blank lines are not
// read. Computed diffraction patterns take their atoms' scattering from it.
#pragma once
#include <string_view>

#include "model/crystal.h"
#include "model/refusal.h"

namespace orv {

constexpr int kMaxScatteringFactors = 1000;  // elements and their ions, with room to spare
constexpr int kMaxScatteringCoefficient = 10000;   // |a|, |b|, |c| and |b_coh| beyond are no physics

// Reads the table's text into out (replaced only on success). A refusal names
// the file and the line ("scattering.dat: line 30: not a symbol, nine
// coefficients and a length !").
Refusal ReadScatteringTable(std::string_view text, std::string_view name, ScatteringTable& out);

}  // namespace orv

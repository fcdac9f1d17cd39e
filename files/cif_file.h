// CIFs (Crystallographic Information Files, CIF 1.1 and 2.0): the cell, the
// symmetry and the atom sites of a published structure, read with the CIF
// API library. Only what a picture of the structure needs is kept; the
// operator texts stay as written (the structure core parses them).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "model/crystal.h"
#include "model/refusal.h"

namespace orv {

// The most operator texts a CIF may list (a space group has at most 192,
// written with its centring translations), and the longest text kept from
// it: labels and names beyond it are cut, a longer operator is refused.
constexpr int kMaxCifOperators = 1000;
constexpr std::size_t kMaxCifTextLength = 255;

// Reads the first data block of `text` that has atom sites into out:
// the cell, the operator texts (`_space_group_symop_operation_xyz`, else
// `_symmetry_equiv_pos_as_xyz`), the Hall and Hermann–Mauguin symbols and
// the International Tables number (new names before the old ones), the
// formula, the mineral (else common) name and the sites. Tags are read in
// any letter case; "?" and "." are unknown; standard uncertainties
// ("5.43096(6)") are dropped; texts are kept as code page 437 with runs of
// blanks and line ends made one blank. At most kMaxVectorNumber sites.
// A refusal names the file (`name`) and the fault: a syntax error with its
// line ("rutile.cif: line 37: text field not closed !"), no atom sites, no
// cell, a cell value that is not a positive number, a site without
// coordinates, ...; out is then unchanged.
Refusal ReadCif(std::string_view text, const std::string& name, CrystalData& out);

}  // namespace orv

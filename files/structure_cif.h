// A crystal structure's picture written as a CIF, so that saving it loses
// nothing of what the vector file's two decimals would: the cell, every atom
// of the cell once in space group P 1 with its label, element, occupancy and
// displacement (its own turned tensor, or U iso), and the title's formula
// and name.
#pragma once
#include <string>
#include <string_view>

#include "model/refusal.h"
#include "model/workspace.h"

namespace orv {

// Whether a file name asks for a CIF: it ends in ".cif", in any letter case.
bool IsCifName(std::string_view name);

// The CIF text of the structure ws shows: its active atoms that are not
// repeats at 1 (P 1 makes those), in the order of their vectors, each label
// the site's, with "_2", "_3", ... for its further images. Refused when the
// picture is no structure, or an active vector is none of its atoms (added
// or moved since it was read).
Refusal StructureCifText(const Workspace& ws, std::string& out);

}  // namespace orv

// Symmetry operator texts as crystallographic files write them: three
// comma-separated components, each a sum of signed terms x, y, z and numbers
// ("-x+y", "1/2+x", "x+0.5", "z+1/6"), in any spacing and letter case.
#pragma once
#include <string_view>

#include "model/refusal.h"
#include "model/types.h"

namespace orv {

// Fractional coordinates x' = rot · x + shift.
struct SymOp {
  Real rot[3][3] = {};
  Real shift[3] = {};
};

// Reads an operator text into op. A refusal names the operator and the fault
// ("operator 'x,y' has 2 parts"); op is then not to be used. A letter takes
// no factor ("2x" is refused) and appears once in a component, and the
// rotation must be invertible with determinant ±1.
Refusal ParseSymop(std::string_view text, SymOp& op);

}  // namespace orv

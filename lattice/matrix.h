// Matrix types of the lattice bases. Row i of a basis matrix is basis vector
// i in Cartesian components; a matrix of dimension n < 6 uses the first n
// rows and columns.
#pragma once
#include <array>

namespace orv {

using Real = double;
using Matrix3 = std::array<std::array<Real, 3>, 3>;
using Matrix6 = std::array<std::array<Real, 6>, 6>;

}  // namespace orv

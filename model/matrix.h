// Matrix types and the small numerical toolkit of the lattice bases and the
// symmetry commands. Row i of a basis matrix is basis vector i in Cartesian
// components; a matrix of dimension n < 6 uses the first n rows and columns.
// Indices are 0-based here: element [i][j] is row i + 1, column j + 1.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "model/types.h"

namespace orv {

using Matrix3 = std::array<std::array<Real, 3>, 3>;
using Matrix6 = std::array<std::array<Real, 6>, 6>;
using WorkMatrix = std::array<std::array<Real, 8>, 8>;  // Gauss-Jordan work area, n ≤ 8

int Sign(Real x);                            // −1, 0 (also for −0.0) or +1
Real FractionValue(std::string_view text);   // "+1/2" → 0.5; no "/" → 0 ÷ value; a zero denominator → 0
Real Determinant3(const Matrix3& a);         // expansion along the first row
// The inverse by cofactors; false (and b untouched) when the determinant is 0 or not finite.
bool Invert3(const Matrix3& a, Matrix3& b);
struct PivotStep {
  int row = -1, column = -1;  // 0-based
};
using PivotLog = std::array<PivotStep, 8>;  // the pivot of each elimination step

// Inverts a[0..n−1][0..n−1] in place by Gauss-Jordan elimination with full
// pivoting (first largest magnitude in row-by-row order wins). Returns false
// when the matrix is singular (a column chosen twice, or a zero or non-finite
// pivot) or n is outside 1..8; a is then unspecified. log, when given,
// receives the pivot of each step.
bool GaussJordan(WorkMatrix& a, int n, PivotLog* log = nullptr);

// The state of the matrix table's reader (lattice/matrix_table.h): the record
// last read. The ratio lengths survive from one read to the next (only
// five-dimensional symbolic reads set them).
struct MatrixTable {
  Matrix6 values{};                                  // rows/columns 0..dimension−1
  std::array<std::array<std::string, 6>, 6> entries; // symbolic entry texts
  int dimension = 0;
  int angle_code = 0;
  Real scale = 0;
  bool symbolic = false;
  Real ratio_a = 1.0;                                // "/a" divides by it (1 until set)
  Real ratio_c = 1.0;                                // "c" multiplies by it
};

}  // namespace orv

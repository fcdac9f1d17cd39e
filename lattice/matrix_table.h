// The matrix table "qmatrix.dat": numbered records of lattice and
// transformation matrices, numeric or symbolic ("tau", "s2", "c4", "st", ...).
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "model/matrix.h"
#include "model/refusal.h"

namespace orv {

constexpr Real kTau = 1.61803399;        // golden ratio, as the table's symbols use it
constexpr Real kSinArctan2 = 0.894427191;   // "st": 2/√5
constexpr Real kCosArctan2 = 0.4472135955;  // "ct": 1/√5

// Reads record `number` from the table text: header "#<number> " at the very
// start of a line, description (symbolic when it holds "symbolic" or
// "SYMBOLIC"), parameter line (dimension, angle code, scale factor text), then
// the rows. Numeric values are stored as read; symbolic entries are evaluated
// and every value multiplied by the scale factor. For a five-dimensional
// symbolic record ratio_a/ratio_c are first set from a and c. Refused (the
// table then unchanged) for a missing record, a bad dimension or angle code,
// or the file ending early. The angle code
// is checked for symbolic records only (numeric ones never use θ); a word of
// a numeric row that is not a number counts as 0.
Refusal ReadMatrixRecord(std::string_view table_text, int number, Real a, Real c, MatrixTable& table);

// The same on the file "qmatrix.dat" (working folder first, then the shipped data).
Refusal ReadMatrixRecordFile(int number, Real a, Real c, MatrixTable& table);

// The value of one symbolic entry for an angle code (before the scale factor).
Real EvaluateSymbolicEntry(std::string entry, int angle_code, Real ratio_a, Real ratio_c);

Real SinMultiple(int k, int angle_code);  // sin(k·θ): θ = 2π/5 (codes 1, 10), 2π/8 (8), 2π/12 (12), else 0
Real CosMultiple(int k, int angle_code);
Real ScaleFactorOf(std::string_view text); // "st" → 0.894427191, "ct" → 0.4472135955, else the number (0 if none)

}  // namespace orv

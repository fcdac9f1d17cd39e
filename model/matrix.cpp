// Sign, fractions, the 3×3 determinant and inverse, and Gauss-Jordan inversion.
// Intermediate results of one formula are kept in long double; every stored
// element is a Real.
#include "model/matrix.h"

#include <cmath>
#include <string>
#include <utility>

#include "model/numbers.h"

namespace orv {

namespace {

using Extended = long double;

}  // namespace

int Sign(Real x) {
  if (x < 0) return -1;
  if (x > 0) return 1;
  return 0;  // also −0.0 and NaN
}

Real FractionValue(std::string_view text) {
  // Without a "/" the whole text is the denominator and the numerator is empty.
  size_t slash = text.find('/');
  std::string_view numerator = slash == std::string_view::npos ? std::string_view() : text.substr(0, slash);
  std::string_view denominator = slash == std::string_view::npos ? text : text.substr(slash + 1);
  Real top = RealOfText(numerator);
  Real bottom = RealOfText(denominator);
  if (bottom == 0) return 0;
  return top / bottom;
}

Real Determinant3(const Matrix3& m) {
  auto e = [&m](int i, int j) { return static_cast<Extended>(m[i][j]); };
  Extended det = e(0, 0) * (e(1, 1) * e(2, 2) - e(2, 1) * e(1, 2)) -
                 e(0, 1) * (e(1, 0) * e(2, 2) - e(2, 0) * e(1, 2)) +
                 e(0, 2) * (e(1, 0) * e(2, 1) - e(2, 0) * e(1, 1));
  return static_cast<Real>(det);
}

bool Invert3(const Matrix3& a, Matrix3& b) {
  Real det = Determinant3(a);
  if (det == 0 || !std::isfinite(det)) return false;
  Real q = 1.0 / det;
  if (!std::isfinite(q)) return false;
  // Products of two elements, in extended precision.
  auto m = [&a](int r1, int c1, int r2, int c2) {
    return static_cast<Extended>(a[r1][c1]) * a[r2][c2];
  };
  Extended cof[3][3];
  cof[0][0] = m(1, 1, 2, 2) - m(1, 2, 2, 1);
  cof[0][1] = -(m(1, 0, 2, 2) - m(2, 0, 1, 2));
  cof[0][2] = m(1, 0, 2, 1) - m(2, 0, 1, 1);
  cof[1][0] = -(m(0, 1, 2, 2) - m(2, 1, 0, 2));
  cof[1][1] = m(0, 0, 2, 2) - m(2, 0, 0, 2);
  cof[1][2] = -(m(0, 0, 2, 1) - m(2, 0, 0, 1));
  cof[2][0] = m(0, 1, 1, 2) - m(1, 1, 0, 2);
  cof[2][1] = -(m(0, 0, 1, 2) - m(1, 0, 0, 2));
  cof[2][2] = m(0, 0, 1, 1) - m(1, 0, 0, 1);
  Matrix3 result;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      result[i][j] = static_cast<Real>(q * cof[j][i]);  // the adjugate over the determinant
      if (!std::isfinite(result[i][j])) return false;
    }
  b = result;
  return true;
}

bool GaussJordan(WorkMatrix& a, int n, PivotLog* log) {
  if (n < 1 || n > 8) return false;
  std::array<int, 8> pivot_count{};
  std::array<int, 8> pivot_row{};
  std::array<int, 8> pivot_column{};
  for (int i = 0; i < n; ++i) {
    // The largest remaining magnitude; strictly greater, so the first one met
    // row by row wins a tie. A row whose own column was a pivot is finished.
    Real big = 0;
    int row = -1, column = -1;
    for (int j = 0; j < n; ++j) {
      if (pivot_count[j] == 1) continue;
      for (int k = 0; k < n; ++k) {
        if (pivot_count[k] > 1) return false;
        if (pivot_count[k] == 0 && std::fabs(a[j][k]) > big) {
          big = std::fabs(a[j][k]);
          row = j;
          column = k;
        }
      }
    }
    if (row < 0 || !std::isfinite(big)) return false;  // nothing but zeros left: singular
    ++pivot_count[column];
    pivot_row[i] = row;
    pivot_column[i] = column;
    if (log) (*log)[i] = {row, column};
    if (row != column)
      for (int l = 0; l < n; ++l) std::swap(a[row][l], a[column][l]);

    const int pc = column;
    Extended pivot = a[pc][pc];
    a[pc][pc] = 1;
    for (int l = 0; l < n; ++l) a[pc][l] = static_cast<Real>(a[pc][l] / pivot);
    for (int r = 0; r < n; ++r) {
      if (r == pc) continue;
      Extended d = a[r][pc];
      a[r][pc] = 0;
      for (int l = 0; l < n; ++l) a[r][l] = static_cast<Real>(a[r][l] - a[pc][l] * d);
    }
  }
  // Undo the row interchanges as column interchanges, last step first.
  for (int l = n - 1; l >= 0; --l)
    if (pivot_row[l] != pivot_column[l])
      for (int k = 0; k < n; ++k) std::swap(a[k][pivot_row[l]], a[k][pivot_column[l]]);
  for (int k = 0; k < n; ++k)
    if (pivot_count[k] != 1) return false;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (!std::isfinite(a[i][j])) return false;  // overflow on the way
  return true;
}

}  // namespace orv

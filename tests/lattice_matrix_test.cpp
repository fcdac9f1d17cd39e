// Sign, fraction texts, the 3×3 inverse and Gauss-Jordan inversion.
#include "model/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace orv {
namespace {

TEST(Sign, NegativeZeroAndTinyValues) {
  struct Case {
    Real x;
    int sign;
  };
  // There is no tolerance around zero: 1e-30 still counts as positive, while −0.0 counts as zero.
  const std::vector<Case> cases = {{-0.0, 0}, {0.0, 0}, {1e-30, 1}, {-1e-30, -1}, {-5.5, -1}, {7, 1}};
  for (const Case& c : cases) EXPECT_EQ(Sign(c.x), c.sign) << c.x;
}

TEST(FractionValue, NumeratorOverDenominator) {
  struct Case {
    std::string text;
    Real value;
  };
  // Each part must convert as a whole: "1/2 " fails on its trailing blank, and "1/2/4" on the
  // denominator "2/4", which counts as 0 and so makes the value 0.
  const std::vector<Case> cases = {
      {"+1/2", 0.5},   {"-1/3", -1.0 / 3}, {"-3/4", -0.75}, {"2/3", 2.0 / 3},
      {" 1/ 4", 0.25},                                 // leading blanks of each part are skipped
      {"3", 0},        {"0", 0},                       // no "/": 0 over the text's own value
      {"1/0", 0},      {"0/0", 0},                     // a zero denominator gives 0
      {"1/2 ", 0},     {"x/2", 0}, {"/2", 0}, {"1/", 0},  // a part that does not convert is 0
      {"1e1/4", 2.5},  {"1/2/4", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(FractionValue(c.text), c.value) << '"' << c.text << '"';
}

Matrix3 Product(const Matrix3& a, const Matrix3& b) {
  Matrix3 p{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) p[i][j] += a[i][k] * b[k][j];
  return p;
}

TEST(Invert3, DeterminantAndInverse) {
  const Matrix3 m = {{{2, -1, 0}, {1, 3, 2}, {0, 1, 4}}};
  // Expanded along the first row: 2 · (3 · 4 − 2 · 1) + 1 · (1 · 4 − 2 · 0) = 24.
  EXPECT_DOUBLE_EQ(Determinant3(m), 24);
  Matrix3 inverse{};
  ASSERT_TRUE(Invert3(m, inverse));
  const Matrix3 p = Product(m, inverse);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(p[i][j], i == j ? 1 : 0, 1e-15) << i << "," << j;

  const Matrix3 identity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  ASSERT_TRUE(Invert3(identity, inverse));
  // The comparison is exact, yet a −0 among the elements would still pass, since it compares equal
  // to 0.
  EXPECT_EQ(inverse, identity);
  ASSERT_TRUE(Invert3({{{2, 0, 0}, {0, 4, 0}, {0, 0, 5}}}, inverse));
  EXPECT_EQ(inverse, (Matrix3{{{0.5, 0, 0}, {0, 0.25, 0}, {0, 0, 0.2}}}));
}

TEST(Invert3, SingularOrNonFiniteIsRefusedAndLeavesTheResult) {
  const Real nan = std::numeric_limits<Real>::quiet_NaN();
  // A NaN determinant is not equal to 0, so a test for zero alone would let the third matrix
  // through.
  const std::vector<Matrix3> refused = {
      {{{1, 2, 3}, {2, 4, 6}, {0, 0, 1}}},          // two parallel rows
      {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
      {{{nan, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
      {{{1e-300, 0, 0}, {0, 1e-300, 0}, {0, 0, 1e-300}}},  // the determinant underflows to 0
  };
  for (const Matrix3& m : refused) {
    Matrix3 b = {{{7, 7, 7}, {7, 7, 7}, {7, 7, 7}}};
    const Matrix3 before = b;
    EXPECT_FALSE(Invert3(m, b)) << m[0][0];
    EXPECT_EQ(b, before);
  }
}

// Pads the rows with zeros to the full work size, so comparing two results also compares the cells
// outside the n × n block.
WorkMatrix Work(const std::vector<std::vector<Real>>& rows) {
  WorkMatrix a{};
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = 0; j < rows[i].size(); ++j) a[i][j] = rows[i][j];
  return a;
}

TEST(GaussJordan, SwappedIdentityIsItsOwnInverse) {
  WorkMatrix a = Work({{0, 1}, {1, 0}});
  PivotLog log;
  ASSERT_TRUE(GaussJordan(a, 2, &log));
  // The log holds the pivot's place as found, before the row interchange brings it to the
  // diagonal.
  EXPECT_EQ(log[0].row, 0);  // the first 1 met row by row
  EXPECT_EQ(log[0].column, 1);
  EXPECT_EQ(a, Work({{0, 1}, {1, 0}}));
}

TEST(GaussJordan, TiesGoToTheLowerRowThenTheLowerColumn) {
  struct Case {
    const char* name;
    std::vector<std::vector<Real>> rows;
    std::vector<PivotStep> pivots;
  };
  // The pivot is the largest magnitude among the unfinished rows and columns, and its row then
  // changes places with the row numbered like its column. In the third case pivot (0, 2) swaps
  // rows 0 and 2, which puts 0 5 0 on top; pivot (0, 1) swaps rows 0 and 1, which puts 5 0 0 on
  // top; pivot (0, 0) is left for the last step.
  const std::vector<Case> cases = {
      {"same row", {{3, -3, 1}, {1, 2, 0}, {0, 1, 2}}, {{0, 0}}},
      {"two rows", {{1, 2, 0}, {2, 1, 0}, {0, 0, 1}}, {{0, 1}}},
      // Each interchange brings the next 5 into row 0, which is met first.
      {"lower row at every step", {{0, 0, 5}, {5, 0, 0}, {0, 5, 0}}, {{0, 2}, {0, 1}, {0, 0}}},
      {"equal magnitudes of both signs", {{8, 0, 0}, {0, 1, 4}, {0, -4, 1}}, {{0, 0}, {1, 2}, {1, 1}}},
      // After the first step row 0 holds 0.875 in column 1, but the row is
      // finished (its column 0 was the pivot), so 0.5 in row 1 wins.
      {"finished rows are skipped", {{8, 7, 0}, {0, 0.5, 0.25}, {0, -0.25, 0.5}}, {{0, 0}, {1, 1}, {2, 2}}},
  };
  for (const Case& c : cases) {
    WorkMatrix a = Work(c.rows);
    PivotLog log;
    ASSERT_TRUE(GaussJordan(a, 3, &log)) << c.name;
    // A case may list only its first pivots, as the first two do; later steps are then not
    // compared.
    for (size_t step = 0; step < c.pivots.size(); ++step) {
      EXPECT_EQ(log[step].row, c.pivots[step].row) << c.name << ", step " << step;
      EXPECT_EQ(log[step].column, c.pivots[step].column) << c.name << ", step " << step;
    }
  }
}

TEST(GaussJordan, InverseTimesMatrixIsTheIdentity) {
  const std::vector<std::vector<std::vector<Real>>> matrices = {
      {{0, 2, 0, 1}, {1, 0, 3, 0}, {0, 0, 0, 4}, {5, 1, 0, 0}},  // zeros on the diagonal: needs pivoting
      {{4, 1, 0, 0, 2, 0}, {1, 5, 1, 0, 0, 0}, {0, 1, 6, 1, 0, 3},
       {0, 0, 1, 7, 1, 0}, {2, 0, 0, 1, 8, 1}, {0, 0, 3, 0, 1, 9}},
      {{1, 2, 3, 4, 5, 6, 7, 9}, {2, 1, 0, 0, 0, 0, 0, 1}, {0, 3, 1, 0, 0, 0, 0, 0},
       {0, 0, 4, 1, 0, 0, 0, 0}, {0, 0, 0, 5, 1, 0, 0, 0}, {0, 0, 0, 0, 6, 1, 0, 0},
       {0, 0, 0, 0, 0, 7, 1, 0}, {0, 0, 0, 0, 0, 0, 8, 1}},  // the full capacity of 8
  };
  for (const auto& rows : matrices) {
    const int n = static_cast<int>(rows.size());
    WorkMatrix a = Work(rows);
    ASSERT_TRUE(GaussJordan(a, n)) << "n = " << n;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        Real sum = 0;
        // The inversion overwrote a, so the product is taken with the untouched rows.
        for (int k = 0; k < n; ++k) sum += a[i][k] * rows[k][j];
        EXPECT_NEAR(sum, i == j ? 1 : 0, 1e-12) << "n = " << n << ", " << i << "," << j;
      }
  }
}

TEST(GaussJordan, SingularMatricesAreRefused) {
  const Real inf = std::numeric_limits<Real>::infinity();
  struct Case {
    const char* name;
    std::vector<std::vector<Real>> rows;
  };
  // The finite cases eliminate without rounding. For rank 2 of 3, the pivot 2 leaves the rows 0.5
  // −0.5 0 and −0.5 0.5 0, and the next step leaves exactly 0, so the missing pivot is found
  // without a tolerance.
  const std::vector<Case> cases = {
      {"all zero", {{0, 0}, {0, 0}}},
      {"parallel rows", {{1, 2}, {2, 4}}},
      {"rank 2 of 3", {{1, 0, 1}, {0, 1, 1}, {1, 1, 2}}},
      {"infinite element", {{inf, 0}, {0, 1}}},
  };
  for (const Case& c : cases) {
    WorkMatrix a = Work(c.rows);
    EXPECT_FALSE(GaussJordan(a, static_cast<int>(c.rows.size()))) << c.name;
  }
  // The matrix itself could be inverted, so only the size is at fault: n must be from 1 to 8, the
  // capacity of the work matrix.
  WorkMatrix a = Work({{1}});
  EXPECT_FALSE(GaussJordan(a, 0));
  EXPECT_FALSE(GaussJordan(a, 9));
}

}  // namespace
}  // namespace orv

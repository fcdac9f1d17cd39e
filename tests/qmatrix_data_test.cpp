// The shipped matrix table data/qmatrix.dat: what each record is. The file is
// read from the source tree itself, so a stray qmatrix.dat in the working
// folder cannot stand in for it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "lattice/matrix_table.h"
#include "model/matrix.h"
#include "model/text_scanner.h"

namespace orv {
namespace {

constexpr const char* kShippedTable = ORVANTA_SOURCE_DIR "/data/qmatrix.dat";
constexpr Real kPi = std::numbers::pi;

using Vector6 = std::array<Real, 6>;

struct Record {
  std::string error;
  MatrixTable table;
  Matrix6 d{};  // a × scale × value, as the lattice set-up and "Transformation" build it
  int n = 0;
};

Record Load(int number, Real a = 1, Real c = 1) {
  Record r;
  std::optional<std::string> text = ReadWholeFile(kShippedTable);
  if (!text) {
    r.error = std::string("cannot open ") + kShippedTable;
    return r;
  }
  r.error = ReadMatrixRecord(*text, number, a, c, r.table).message();
  r.n = r.table.dimension;
  const Real factor = r.table.symbolic ? a : a * r.table.scale;  // symbolic values carry the scale
  for (int i = 0; i < r.n; ++i)
    for (int j = 0; j < r.n; ++j) r.d[i][j] = factor * r.table.values[i][j];
  return r;
}

// Scalar product of rows i and k over the columns first..first + count − 1.
Real Dot(const Matrix6& m, int i, int k, int first, int count) {
  Real sum = 0;
  for (int j = first; j < first + count; ++j) sum += m[i][j] * m[k][j];
  return sum;
}

// The reciprocal matrix: the transpose of the inverse, as the lattice set-up makes it.
bool Reciprocal(const Matrix6& d, int n, Matrix6& r) {
  WorkMatrix work{};
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) work[i][j] = d[i][j];
  if (!GaussJordan(work, n)) return false;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) r[i][j] = work[j][i];
  return true;
}

TEST(QMatrixData, TransformationRecordsMapComponentsAsTheirDescriptionsSay) {
  // y = T · c: c in the basis the record comes from, y in the one it goes to.
  struct Case { int record; int n; Vector6 c; Vector6 y; } cases[] = {
      {0, 6, {1, -2, 3, -4, 5, -6}, {1, -2, 3, -4, 5, -6}},
      {1, 3, {1, -2, 3}, {1, -2, 3}},
      // cubic F: primitive ↔ conventional; the face centre is a primitive vector
      {2, 3, {1, 0, 0}, {0, 0.5, 0.5}},
      {2, 3, {1, 1, 1}, {1, 1, 1}},
      {3, 3, {0, 0.5, 0.5}, {1, 0, 0}},
      {3, 3, {1, 0, 0}, {-1, 1, 1}},
      // cubic I: the body centre is the sum of the three primitive vectors
      {4, 3, {1, 0, 0}, {-0.5, 0.5, 0.5}},
      {4, 3, {0, 1, 1}, {1, 0, 0}},
      {5, 3, {0.5, 0.5, 0.5}, {1, 1, 1}},
      {5, 3, {1, 0, 0}, {0, 1, 1}},
      // rhombohedral obverse: centring (2/3, 1/3, 1/3) of the hexagonal cell
      {6, 3, {1, 0, 0}, {2.0 / 3, 1.0 / 3, 1.0 / 3}},
      {6, 3, {1, 1, 1}, {0, 0, 1}},
      {7, 3, {2.0 / 3, 1.0 / 3, 1.0 / 3}, {1, 0, 0}},
      {7, 3, {1, 0, 0}, {1, -1, 0}},
      // rhombohedral reverse: centring (1/3, 2/3, 1/3)
      {8, 3, {1, 0, 0}, {1.0 / 3, -1.0 / 3, 1.0 / 3}},
      {8, 3, {1, 1, 1}, {0, 0, 1}},
      {9, 3, {1.0 / 3, 2.0 / 3, 1.0 / 3}, {0, 1, 0}},
      {9, 3, {1, 0, 0}, {1, 0, -1}},
      // orthohexagonal C: b = a_hex + 2 b_hex, centring (1/2, 1/2, 0)
      {10, 3, {0, 1, 0}, {1, 2, 0}},
      {10, 3, {0.5, 0.5, 0}, {1, 1, 0}},
      {11, 3, {0, 1, 0}, {-0.5, 0.5, 0}},
      {11, 3, {1, 0, 0}, {1, 0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("record " + std::to_string(k.record) + ", c = (" + std::to_string(k.c[0]) + ", " +
                 std::to_string(k.c[1]) + ", " + std::to_string(k.c[2]) + ", ...)");
    Record r = Load(k.record);
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.table.symbolic);
    ASSERT_EQ(r.n, k.n);
    for (int i = 0; i < 6; ++i) {
      Real y = 0;
      for (int j = 0; j < r.n; ++j) y += r.d[i][j] * k.c[j];
      EXPECT_NEAR(y, k.y[i], 1e-9) << "component " << i + 1;
    }
  }
}

TEST(QMatrixData, TransformationPairsAreInverses) {
  const std::array<int, 2> pairs[] = {{2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}};
  for (auto [there, back] : pairs) {
    SCOPED_TRACE("records " + std::to_string(there) + " and " + std::to_string(back));
    Record t = Load(there), u = Load(back);
    ASSERT_EQ(t.error, "");
    ASSERT_EQ(u.error, "");
    ASSERT_EQ(t.n, 3);
    ASSERT_EQ(u.n, 3);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        Real tu = 0, ut = 0;
        for (int k = 0; k < 3; ++k) {
          tu += t.d[i][k] * u.d[k][j];
          ut += u.d[i][k] * t.d[k][j];
        }
        EXPECT_NEAR(tu, i == j ? 1 : 0, 1e-9) << i << "," << j;
        EXPECT_NEAR(ut, i == j ? 1 : 0, 1e-9) << i << "," << j;
      }
  }
}

TEST(QMatrixData, IcosahedralAxesHaveUnitLengthAndArctan2AnglesInBothSpaces) {
  struct Case { int record; bool symbolic; Real a; } cases[] = {
      {13, true, 1}, {17, false, 1}, {13, true, 2.5}, {17, false, 2.5}};
  const Real cos_arctan2 = 1 / std::sqrt(5.0);
  for (const Case& k : cases) {
    SCOPED_TRACE("record " + std::to_string(k.record) + ", a = " + std::to_string(k.a));
    Record r = Load(k.record, k.a, 7.0);  // c has no part in a six-dimensional record
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.table.symbolic, k.symbolic);
    ASSERT_EQ(r.n, 6);
    const Real a2 = k.a * k.a;
    for (int space : {0, 3}) {  // columns 1–3 parallel, 4–6 perpendicular
      for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(Dot(r.d, i, i, space, 3) / a2, 1, 1e-8) << "axis " << i + 1 << ", space " << space;
        for (int m = i + 1; m < 6; ++m)
          EXPECT_NEAR(std::abs(Dot(r.d, i, m, space, 3)) / a2, cos_arctan2, 1e-8)
              << "axes " << i + 1 << ", " << m + 1 << ", space " << space;
      }
    }
    // The two spaces' angles cancel: the six axes are orthogonal in six dimensions.
    for (int i = 0; i < 6; ++i)
      for (int m = i + 1; m < 6; ++m)
        EXPECT_NEAR(Dot(r.d, i, m, 0, 6) / a2, 0, 1e-8) << "axes " << i + 1 << ", " << m + 1;
  }
}

TEST(QMatrixData, IcosahedralAxesLieWhereTheSymmetryOperatorsExpectThem) {
  // Axis 1 along z in both spaces; axis k + 2 at azimuth kθ (parallel) and
  // 2kθ (perpendicular), θ = 72°, polar angle arctan 2; a mirror image in
  // perpendicular space would keep every length and angle but not the operators.
  const Real st = 2 / std::sqrt(5.0), ct = 1 / std::sqrt(5.0), theta = 2 * kPi / 5;
  Matrix6 want{};
  want[0] = {0, 0, 1, 0, 0, 1};
  for (int k = 0; k < 5; ++k)
    want[k + 1] = {st * std::cos(k * theta),     st * std::sin(k * theta),     ct,
                   st * std::cos(2 * k * theta), st * std::sin(2 * k * theta), -ct};
  Record symbolic = Load(13), numeric = Load(17);
  ASSERT_EQ(symbolic.error, "");
  ASSERT_EQ(numeric.error, "");
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      EXPECT_NEAR(symbolic.d[i][j], want[i][j], 1e-8) << i + 1 << "," << j + 1;
      EXPECT_NEAR(numeric.d[i][j], symbolic.d[i][j], 1e-8) << i + 1 << "," << j + 1;
    }
}

TEST(QMatrixData, PlanarRecordsHaveUnitAxesAtTheirAnglesAndAPeriodicAxisOfLengthC) {
  // Axis j (1..4) at angle m·θ in the parallel plane (columns 1, 2) and at
  // perpendicular·m·θ in the perpendicular plane (columns 3, 4), m = first + j − 1;
  // axis 5 along column 5 with length c whatever a is.
  struct Case { int record; int angle_code; Real theta; int first; int perpendicular; } cases[] = {
      {14, 10, 2 * kPi / 5, 1, 2},   // decagonal
      {15, 8, 2 * kPi / 8, 0, 3},    // octagonal
      {16, 12, 2 * kPi / 12, 0, 5},  // dodecagonal
  };
  const Real a = 2, c = 3.5;
  for (const Case& k : cases) {
    SCOPED_TRACE("record " + std::to_string(k.record));
    Record r = Load(k.record, a, c);
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.table.symbolic);
    EXPECT_EQ(r.table.angle_code, k.angle_code);
    ASSERT_EQ(r.n, 5);
    for (int i = 0; i < 4; ++i) {
      const Real along = (k.first + i) * k.theta, across = k.perpendicular * along;
      const Real want[5] = {a * std::cos(along), a * std::sin(along), a * std::cos(across),
                            a * std::sin(across), 0};
      for (int j = 0; j < 5; ++j) EXPECT_NEAR(r.d[i][j], want[j], 1e-9) << i + 1 << "," << j + 1;
    }
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(r.d[4][j], 0, 1e-12) << "5," << j + 1;
    EXPECT_NEAR(r.d[4][4], c, 1e-12);
  }
}

TEST(QMatrixData, ReciprocalOfEveryLatticeRecordTimesTheTransposedDirectIsTheIdentity) {
  const Real a = 1.5, c = 2.25;
  for (int record : {13, 14, 15, 16, 17}) {
    SCOPED_TRACE("record " + std::to_string(record));
    Record r = Load(record, a, c);
    ASSERT_EQ(r.error, "");
    Matrix6 reciprocal{};
    ASSERT_TRUE(Reciprocal(r.d, r.n, reciprocal)) << "singular";
    for (int i = 0; i < r.n; ++i)
      for (int j = 0; j < r.n; ++j) {
        Real product = 0;  // (R · Dᵀ)[i][j]: reciprocal row i against direct row j
        for (int k = 0; k < r.n; ++k) product += reciprocal[i][k] * r.d[j][k];
        EXPECT_NEAR(product, i == j ? 1 : 0, 1e-9) << i + 1 << "," << j + 1;
      }
  }
}

}  // namespace
}  // namespace orv

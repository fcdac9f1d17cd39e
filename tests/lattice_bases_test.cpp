// The crystal bases, the lattice matrices of the higher-dimensional
// description read from a small matrix table, and their reciprocals.
#include "lattice/bases.h"
#include "lattice/matrix_table.h"
#include "tests/support.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace orv {
namespace {

namespace fs = std::filesystem;

// direct × reciprocalᵀ is the identity: row i of one with row j of the other.
template <typename M>
void ExpectDual(const M& direct, const M& reciprocal, int n, const std::string& what) {
  // Only the leading n × n block is compared, so a five-dimensional matrix kept in 6 × 6 storage
  // can be checked with n = 5. Both arguments hold their vectors as rows, hence [j][k] for the
  // reciprocal and not [k][j].
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      Real dot = 0;
      for (int k = 0; k < n; ++k) dot += direct[i][k] * reciprocal[j][k];
      EXPECT_NEAR(dot, i == j ? 1 : 0, 1e-12) << what << ": " << i << "," << j;
    }
}

Real Length(const std::array<Real, 3>& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// The angle in degrees, the unit of the alpha, beta and gamma settings. Neither vector may have
// length zero, as the quotient would then be NaN.
Real AngleBetween(const std::array<Real, 3>& u, const std::array<Real, 3>& v) {
  Real dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
  return std::acos(dot / (Length(u) * Length(v))) * 180 / std::numbers::pi;
}

TEST(CrystalBases, RowsFromLatticeParameters) {
  struct Case {
    const char* name;
    Real a, b, c, alpha, beta, gamma;
    Matrix3 rows;
  };
  // The rows have c along z, b in the yz plane and a taking what is left. In the triclinic case b
  // is 2 · (0, sin 80°, cos 80°) = (0, 1.96962, 0.34730), and the y component of a is (cos 75° −
  // cos 80° · cos 85°) / sin 80° = 0.24744.
  const std::vector<Case> cases = {
      {"cubic", 2, 3, 4, 90, 90, 90, {{{2, 0, 0}, {0, 3, 0}, {0, 0, 4}}}},
      {"hexagonal", 1, 1, 2, 90, 90, 120, {{{0.8660254, -0.5, 0}, {0, 1, 0}, {0, 0, 2}}}},
      {"triclinic", 1, 2, 3, 80, 85, 75, {{{0.96497, 0.24744, 0.08716}, {0, 1.96962, 0.34730}, {0, 0, 3}}}},
  };
  for (const Case& c : cases) {
    Settings s;
    s.a = c.a; s.b = c.b; s.c = c.c;
    s.alpha = c.alpha; s.beta = c.beta; s.gamma = c.gamma;
    Lattice l;
    ASSERT_EQ(BuildCrystalBases(s, l).message(), "") << c.name;
    // The expected rows are rounded to at most seven decimals, so they are compared to 1e-5 only;
    // the lengths below are held to 1e-12.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(l.direct_basis[i][j], c.rows[i][j], 1e-5) << c.name << " " << i << "," << j;
    ExpectDual(l.direct_basis, l.reciprocal_basis, 3, c.name);
    // Each row has the length of its parameter; the rows meet at the angles.
    const auto& d = l.direct_basis;
    EXPECT_NEAR(Length(d[0]), c.a, 1e-12) << c.name;
    EXPECT_NEAR(Length(d[1]), c.b, 1e-12) << c.name;
    EXPECT_NEAR(Length(d[2]), c.c, 1e-12) << c.name;
    EXPECT_NEAR(AngleBetween(d[1], d[2]), c.alpha, 2e-5) << c.name;
    EXPECT_NEAR(AngleBetween(d[0], d[2]), c.beta, 2e-5) << c.name;
    EXPECT_NEAR(AngleBetween(d[0], d[1]), c.gamma, 2e-5) << c.name;
  }
}

TEST(CrystalBases, CubicReciprocalIsTheInverseDiagonal) {
  // No angles are set, so the diagonal result needs the defaults of Settings to be right angles.
  // The reciprocal basis carries no factor 2π.
  Settings s;
  s.a = 2; s.b = 3; s.c = 4;
  Lattice l;
  ASSERT_EQ(BuildCrystalBases(s, l).message(), "");
  const Real expected[3][3] = {{0.5, 0, 0}, {0, 1.0 / 3, 0}, {0, 0, 0.25}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(l.reciprocal_basis[i][j], expected[i][j], 1e-5) << i << "," << j;
}

TEST(CrystalBases, ImpossibleSettingsAreRefusedAndTheBasesKept) {
  const Real nan = std::numeric_limits<Real>::quiet_NaN();
  struct Case {
    Real a, alpha, beta, gamma;
    std::string message;
  };
  // With alpha = beta = 10 and gamma = 90, a unit vector a would need the y component −cos² 10° /
  // sin 10° = −5.6, which leaves a negative square for x. A zero edge has possible angles and is
  // refused as a singular matrix instead.
  const std::vector<Case> cases = {
      {1, 10, 10, 90, "Impossible lattice angles !"},   // no such parallelepiped
      {1, 0, 90, 90, "Impossible lattice angles !"},    // sin α = 0
      {1, 90, 90, nan, "Impossible lattice angles !"},
      {0, 90, 90, 90, "Lattice matrix is singular !"},
  };
  for (const Case& c : cases) {
    Workspace ws;
    // A valid set-up with a = 2 comes first, so bases overwritten by the refused settings, where a
    // is 1 or 0, would show.
    ws.settings.a = 2;
    ASSERT_EQ(SetUpLattice(ws).message(), "");
    const Lattice before = ws.lattice;
    ws.settings.a = c.a;
    ws.settings.alpha = c.alpha; ws.settings.beta = c.beta; ws.settings.gamma = c.gamma;
    EXPECT_EQ(SetUpLattice(ws).message(), c.message) << c.alpha << " " << c.beta << " " << c.gamma;
    EXPECT_EQ(ws.lattice.direct_basis, before.direct_basis);
    EXPECT_EQ(ws.lattice.reciprocal_basis, before.reciprocal_basis);
  }
}

TEST(CrystalBases, SixDimensionalCrystalSettingSetsTheComponentIndices) {
  Workspace ws;
  ws.settings.dimension = 6;
  // Starts from a reversed order to prove that the call writes the indices, which count from 1.
  ws.lattice.external_index = {3, 2, 1};
  ASSERT_EQ(SetUpLattice(ws).message(), "");
  EXPECT_EQ(ws.lattice.external_index, (std::array<int, 3>{1, 2, 3}));
  EXPECT_EQ(ws.lattice.internal_index, (std::array<int, 3>{4, 5, 6}));
  EXPECT_EQ(ws.settings.dimension, 6);
}

// Each test runs in a fresh folder that holds a small qmatrix.dat.
class LatticeMatrixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder must come first, because qmatrix.dat is written by a relative name. The stream is
    // a temporary, so the file is closed before a test reads it. In each record the line after the
    // title gives dimension, angle code and scale: "4 1 0.5" is dimension 4, code 1, scale 0.5.
    // Record 7 repeats its fourth row as the fifth and so is singular.
    folder_.emplace("lattice");
    std::ofstream("qmatrix.dat") <<
        "#5 \ndecagonal, symbolic\n5 1 1\n"
        "c1 s1 c2 s2 0\nc2 s2 c4 s4 0\nc3 s3 c6 s6 0\nc4 s4 c8 s8 0\n0 0 0 0 c/a\n"
        "#6 \nsix dimensions\n6 0 st\n"
        "1 1 0 0 0 0\n0 1 1 0 0 0\n0 0 1 1 0 0\n0 0 0 1 1 0\n0 0 0 0 1 1\n0 0 0 0 0 2\n"
        "#4 \nfour dimensions\n4 1 0.5\n2 0 0 0\n0 2 0 0\n0 0 2 0\n0 0 0 2\n"
        "#3 \nthree dimensions\n3 1 1\n1 0 0\n0 1 0\n0 0 1\n"
        "#7 \ndegenerate\n5 1 1\n1 0 0 0 0\n0 1 0 0 0\n0 0 1 0 0\n0 0 0 1 0\n0 0 0 1 0\n"
        "#8 \nSYMBOLIC, with no angle\n6 7 1\ntau\n\n\n\n\n\n";
  }
  void TearDown() override { folder_.reset(); }

  // The dimension is not set here, since SetUpLattice takes it from the record.
  static Workspace HigherDimensional(int record, Real a, Real c) {
    Workspace ws;
    ws.settings.higher_dimensional = true;
    ws.settings.lattice_matrix = record;
    ws.settings.a = a;
    ws.settings.c = c;
    return ws;
  }

  std::optional<testing_support::WorkingFolder> folder_;
};

TEST_F(LatticeMatrixTest, FiveDimensionalSymbolicRecord) {
  Workspace ws = HigherDimensional(5, 2, 3);
  ASSERT_EQ(SetUpLattice(ws).message(), "");
  const Settings& s = ws.settings;
  EXPECT_EQ(s.dimension, 5);
  // The periodic axis is the fifth component and joins 1 and 2 as external; the 0 below fills the
  // place of a third internal component, which five dimensions do not have.
  EXPECT_EQ(ws.lattice.external_index, (std::array<int, 3>{1, 2, 5}));
  EXPECT_EQ(ws.lattice.internal_index, (std::array<int, 3>{3, 4, 0}));
  const Real theta = 2 * std::numbers::pi / 5;
  EXPECT_NEAR(ws.lattice.direct_lattice[0][0], 2 * std::cos(theta), 1e-12);
  EXPECT_NEAR(ws.lattice.direct_lattice[3][3], 2 * std::sin(8 * theta), 1e-12);
  EXPECT_NEAR(ws.lattice.direct_lattice[4][4], 3, 1e-12);  // a × c/a: the periodic axis has length c
  // Storage is 6 × 6 whatever the dimension, and the unused last row and column must read zero.
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(ws.lattice.direct_lattice[5][k], 0);
    EXPECT_EQ(ws.lattice.direct_lattice[k][5], 0);
  }
  ExpectDual(ws.lattice.direct_lattice, ws.lattice.reciprocal_lattice, 5, "decagonal");
  EXPECT_EQ(ws.matrix_table.ratio_a, 2);
  EXPECT_EQ(ws.matrix_table.ratio_c, 3);
}

TEST_F(LatticeMatrixTest, SixDimensionalNumericRecordIsScaled) {
  Workspace ws = HigherDimensional(6, 2, 9);
  ASSERT_EQ(SetUpLattice(ws).message(), "");
  const Settings& s = ws.settings;
  EXPECT_EQ(s.dimension, 6);
  EXPECT_EQ(ws.lattice.external_index, (std::array<int, 3>{1, 2, 3}));
  EXPECT_EQ(ws.lattice.internal_index, (std::array<int, 3>{4, 5, 6}));
  // The scale st is kSinArctan2, so the element 1 becomes 1 · st · 2 and the 2 in the last corner
  // becomes 4 · st. The c of 9 plays no part, as the record holds no c/a.
  EXPECT_DOUBLE_EQ(ws.lattice.direct_lattice[0][1], 2 * kSinArctan2);
  EXPECT_DOUBLE_EQ(ws.lattice.direct_lattice[5][5], 4 * kSinArctan2);
  // Zero here while [0][1] is not, so a transposed read of the table would fail.
  EXPECT_EQ(ws.lattice.direct_lattice[1][0], 0);
  ExpectDual(ws.lattice.direct_lattice, ws.lattice.reciprocal_lattice, 6, "six");
}

TEST_F(LatticeMatrixTest, RefusedRecordsKeepTheLatticeAndIndices) {
  struct Case {
    int record;
    std::string message;
  };
  // The refusals have different causes: 4 and 3 have the wrong dimension, 7 cannot be inverted, 8
  // has a bad angle code and 99 does not exist.
  const std::vector<Case> cases = {
      {4, "Lattice matrix #4 must have dimension 5 or 6 !"},
      {3, "Lattice matrix #3 must have dimension 5 or 6 !"},
      {7, "Lattice matrix is singular !"},
      {8, "Matrix #8 has the unknown angle code 7 !"},
      {99, "Matrix #99 not found in qmatrix.dat !"},
  };
  for (const Case& c : cases) {
    Workspace ws = HigherDimensional(5, 2, 3);
    ASSERT_EQ(SetUpLattice(ws).message(), "");
    const Workspace before = ws;
    ws.settings.lattice_matrix = c.record;
    ws.settings.c = 5;
    EXPECT_EQ(SetUpLattice(ws).message(), c.message) << c.record;
    EXPECT_EQ(ws.lattice.direct_lattice, before.lattice.direct_lattice) << c.record;
    EXPECT_EQ(ws.lattice.reciprocal_lattice, before.lattice.reciprocal_lattice) << c.record;
    EXPECT_EQ(ws.settings.dimension, 5) << c.record;
    EXPECT_EQ(ws.lattice.external_index, before.lattice.external_index) << c.record;
    EXPECT_EQ(ws.lattice.internal_index, before.lattice.internal_index) << c.record;
    EXPECT_EQ(ws.matrix_table.dimension, 5) << c.record;
    // c was changed to 5 before the refused call, so a ratio_c of 3 shows that the stored table is
    // kept along with the lattice.
    EXPECT_EQ(ws.matrix_table.ratio_c, 3) << c.record;
  }
}

TEST_F(LatticeMatrixTest, BuildLatticeMatrixTakesFourDimensions) {
  MatrixTable table;
  Matrix6 d;
  // Filled with 7 so that untouched cells would show: the call must clear everything beyond 4 × 4.
  // The diagonal is 2 · 0.5 · 3 = 3.
  for (auto& row : d) row.fill(7);
  int n = 0;
  ASSERT_EQ(BuildLatticeMatrix(table, 4, 3, 1, d, n).message(), "");
  EXPECT_EQ(n, 4);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) EXPECT_EQ(d[i][j], i == j && i < 4 ? 3 : 0) << i << "," << j;
}

TEST_F(LatticeMatrixTest, MatrixInversionWritesOnlyItsDimension) {
  MatrixTable table;
  Matrix6 direct{};
  int n = 0;
  ASSERT_EQ(BuildLatticeMatrix(table, 5, 1, 1, direct, n).message(), "");
  Matrix6 r;
  // Unlike BuildLatticeMatrix, the inversion must leave the sixth row and column as they were,
  // here at 7.
  for (auto& row : r) row.fill(7);
  ASSERT_EQ(MatrixInversion(table, 5, 5, 1, 1, r).message(), "");
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(r[5][k], 7) << k;
    EXPECT_EQ(r[k][5], 7) << k;
  }
  ExpectDual(direct, r, 5, "five");
}

TEST_F(LatticeMatrixTest, DimensionMismatchIsReportedAndInversionGoesOn) {
  MatrixTable table;
  Matrix6 r{};
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The error text is asserted only after both captures are read, since a failing ASSERT would
  // return with the output still captured.
  std::string error = MatrixInversion(table, 6, 5, 1, 1, r).message();
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(error, "");
  EXPECT_EQ(out, "Error in MATRIXINVERSION: dimension incorrect !!\n");
  EXPECT_EQ(err, out);
  // The leading 5 × 5 of the six-dimensional record, inverted.
  EXPECT_NEAR(r[0][0], 1 / kSinArctan2, 1e-12);
  // The block has st on its diagonal and just above it, so its plain inverse has −1/st at [0][1].
  // Finding that value at [1][0] shows that the result is the transposed inverse.
  EXPECT_NEAR(r[1][0], -1 / kSinArctan2, 1e-12);
  EXPECT_EQ(r[5][5], 0);
}

}  // namespace
}  // namespace orv

// The matrix table reader: record headers, numeric and symbolic records, the
// scale factor and the values of symbolic entries.
#include "lattice/matrix_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace orv {
namespace {

// Gives the reader's message, which is empty when the record was read, so callers compare it with
// "". The ratio lengths default to 1, making "c/a" come out as 1 unless a test passes others.
std::string Read(const std::string& text, int number, MatrixTable& table, Real a = 1, Real c = 1) {
  return ReadMatrixRecord(text, number, a, c, table).message();
}

// Three decoys stand before the real record 12: a longer number with the same first digits, an
// indented header, and a "#12" followed by a line end instead of a blank. Each carries its own
// digit (9, 8, 7), so a wrong match shows up in the first value, which must be 1.
TEST(MatrixTable, HeaderNeedsNumberAndBlankAtTheStartOfTheLine) {
  const std::string text =
      "#12\nnot this one\n3 1 1\n9 9 9\n9 9 9\n9 9 9\n"
      "#120 nor this\nx\n3 1 1\n8 8 8\n8 8 8\n8 8 8\n"
      " #12 indented is no header\nx\n3 1 1\n7 7 7\n7 7 7\n7 7 7\n"
      "#12 icosahedral\nplain numbers\n3 1 1\n1 2 3\n4 5 6\n7 8 9\n"
      "#5 \nsecond\n3 1 2\n1 0 0\n0 1 0\n0 0 1\n";
  MatrixTable table;
  ASSERT_EQ(Read(text, 12, table), "");
  EXPECT_FALSE(table.symbolic);
  EXPECT_EQ(table.values[0][0], 1);
  EXPECT_EQ(table.values[2][2], 9);
  // The same table is read into again: element (0, 1) goes from 2 to 0. The scale of 2 is stored
  // but not applied, so the diagonal stays 1.
  ASSERT_EQ(Read(text, 5, table), "");  // a header of just "#5 " matches
  EXPECT_EQ(table.scale, 2);
  EXPECT_EQ(table.values[0][0], 1);
  EXPECT_EQ(table.values[0][1], 0);
}

TEST(MatrixTable, NumericRowsAreFreeFormat) {
  // The parameters and row 1 run over line ends; whatever follows the n-th
  // number of a row is ignored, and the next row starts on a new line.
  // Values are kept unscaled; CR LF line ends are fine.
  const std::string text =
      "#3 \r\nnumbers\r\n  3\r\n   1   0.5 \r\n"
      "1.5\r\n-2 3e1\r\n4 -5 6 99 comment\r\n7 8 9\r\n";
  MatrixTable table;
  ASSERT_EQ(Read(text, 3, table), "");
  EXPECT_EQ(table.dimension, 3);
  EXPECT_EQ(table.angle_code, 1);
  EXPECT_EQ(table.scale, 0.5);
  // Row 1 takes 1.5 from one line and -2 and 3e1 from the next; row 2 drops "99 comment". Only the
  // upper left 3 × 3 block is compared.
  const Matrix6 expected = {{{1.5, -2, 30, 0, 0, 0}, {4, -5, 6, 0, 0, 0}, {7, 8, 9, 0, 0, 0}}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(table.values[i][j], expected[i][j]) << i << "," << j;
}

// The word may stand anywhere in the description line, but only all lower or all upper case
// counts. The matrix body reads equally well either way, so just the flag tells the cases apart.
TEST(MatrixTable, OnlyTwoSpellingsMakeASymbolicRecord) {
  struct Case {
    std::string description;
    bool symbolic;
  };
  const std::vector<Case> cases = {
      {"symbolic", true}, {"decagonal, SYMBOLIC entries", true}, {"Symbolic", false}, {"sYMBOLIC", false}};
  for (const Case& c : cases) {
    MatrixTable table;
    ASSERT_EQ(Read("#1 \n" + c.description + "\n3 1 1\n1 0 0\n0 1 0\n0 0 1\n", 1, table), "") << c.description;
    EXPECT_EQ(table.symbolic, c.symbolic) << c.description;
  }
}

// The text is what follows the angle code on the parameter line, hence the leading blanks. It must
// convert as a whole: " 1/2" gives 0, not 1.
TEST(MatrixTable, ScaleFactorText) {
  struct Case {
    std::string text;
    Real scale;
  };
  const std::vector<Case> cases = {
      {" 1.0 first", kSinArctan2},  // "st" anywhere
      {" st", kSinArctan2},
      {" ct", kCosArctan2},
      {" ct st", kSinArctan2},      // "st" is looked for first
      {" 1.5", 1.5},
      {" 2 .5", 2.5},               // blanks removed
      {"", 0},
      {" one", 0},
      {" 1/2", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ScaleFactorOf(c.text), c.scale) << '"' << c.text << '"';
}

// Code 1 is the special case, standing for 72° just as 10 does; 8 and 12 divide the full circle,
// 360 / 8 = 45 and 360 / 12 = 30. The multiple 3 with code 8 is thus the sine or cosine of 135°.
TEST(MatrixTable, AngleCodes) {
  struct Case {
    int code;
    Real degrees;
  };
  const std::vector<Case> cases = {{1, 72}, {10, 72}, {8, 45}, {12, 30}};
  for (const Case& c : cases) {
    const Real theta = c.degrees * std::numbers::pi / 180;
    EXPECT_NEAR(SinMultiple(3, c.code), std::sin(3 * theta), 1e-15) << c.code;
    EXPECT_NEAR(CosMultiple(3, c.code), std::cos(3 * theta), 1e-15) << c.code;
  }
}

// Two-digit multiples guard against stopping at the first digit: "s12" is sin 360° = 0, while "s1"
// is 0.5. The ratio lengths give "c/a" = 3 / 2 and "s1/a" = 0.5 / 2.
TEST(SymbolicEntry, EveryToken) {
  // θ = 30°; ratio length a = 2, c = 3.
  const Real st = kSinArctan2, ct = kCosArctan2, r3 = std::sqrt(3.0) / 2;
  struct Case {
    std::string entry;
    Real value;
  };
  const std::vector<Case> cases = {
      {"tau", kTau},      {"s0", 0},          {"c0", 1},
      {"s1", 0.5},        {"s2", r3},         {"s3", 1},       {"s4", r3},      {"s5", 0.5},
      {"s6", 0},          {"s7", -0.5},       {"s8", -r3},     {"s9", -1},
      {"s10", -r3},       {"s11", -0.5},      {"s12", 0},      {"s13", 0.5},    {"s14", r3},
      {"s15", 1},
      {"c1", r3},         {"c2", 0.5},        {"c3", 0},       {"c4", -0.5},    {"c5", -r3},
      {"c6", -1},         {"c7", -r3},        {"c8", -0.5},    {"c9", 0},
      {"c10", 0.5},       {"c11", r3},        {"c12", 1},      {"c13", r3},     {"c14", 0.5},
      {"c15", 0},
      {"s1/st", 0.5 / st}, {"c2/ct", 0.5 / ct}, {"st", st},    {"ct", ct},
      {"c/a", 1.5},       {"c", 3},           {"s1/a", 0.25},
      {"tau-1", kTau - 1}, {"-tau", -kTau},   {"-c2", -0.5},   {"-st", -st},
      {"1-tau", -kTau},   // the "1" is never read
      {"s1tau", 0.5},     // tried in table order: "tau" first, then "s1" overrides it
      // No "tau", "s" or "c": a plain number, 0 when it does not convert.
      {"0.5", 0.5},       {"-1", -1},         {"1/a", 0},      {"-", 0},        {"", 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(EvaluateSymbolicEntry(c.entry, 12, 2, 3), c.value, 1e-12) << '"' << c.entry << '"';
}

// A plain division would yield infinity here and spread through the matrix.
TEST(SymbolicEntry, DivisionByAZeroRatioLengthGivesZero) {
  EXPECT_EQ(EvaluateSymbolicEntry("c/a", 1, 0, 3), 0);
}

// Unlike numeric rows, each symbolic row is exactly one line: the fourth word is ignored, and the
// blank line counts as a row of zeros. The scale multiplies plain numbers too, so "-1" becomes
// -st, and it cancels the divisor in "s1/st", leaving sin 72°.
TEST(MatrixTable, SymbolicRecordIsEvaluatedAndScaled) {
  // Angle code 10 is θ = 72°, like code 1; a short row leaves zeros.
  const std::string text =
      "#7 \nsymbolic\n3 10 st\n"
      "  tau   -1   s1/st   extra\n"
      "c2 1\n"
      "\n";
  MatrixTable table;
  ASSERT_EQ(Read(text, 7, table), "");
  EXPECT_TRUE(table.symbolic);
  EXPECT_EQ(table.entries[0][2], "s1/st");
  // The entry text is kept beside the value; a missing entry is an empty text, which evaluates to
  // 0.
  EXPECT_EQ(table.entries[1][2], "");
  const Real st = kSinArctan2, theta = 2 * std::numbers::pi / 5;
  const Real expected[3][3] = {{kTau * st, -st, std::sin(theta)}, {std::cos(2 * theta) * st, st, 0}, {0, 0, 0}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(table.values[i][j], expected[i][j], 1e-12) << i << "," << j;
}

TEST(MatrixTable, RatioLengthsComeFromTheLastFiveDimensionalSymbolicRead) {
  const std::string text =
      "#3 \nsymbolic\n3 1 1\nc/a 0 0\n0 1 0\n0 0 1\n"
      "#5 \nsymbolic\n5 1 1\nc/a 0 0 0 0\n0 1\n0 0 1\n0 0 0 1\n0 0 0 0 1\n"
      "#50 \nnumeric\n5 1 1\n1 0 0 0 0\n0 1 0 0 0\n0 0 1 0 0\n0 0 0 1 0\n0 0 0 0 1\n";
  MatrixTable table;
  // The lengths 2 and 5 are passed but not taken over, since this record has three dimensions.
  ASSERT_EQ(Read(text, 3, table, 2, 5), "");
  EXPECT_EQ(table.values[0][0], 1);  // not set yet: both 1
  // The new lengths already apply to the record that sets them: 5 / 2 = 2.5.
  ASSERT_EQ(Read(text, 5, table, 2, 5), "");
  EXPECT_EQ(table.values[0][0], 2.5);
  // Had either of these two reads stored its lengths, "c/a" would become 7 / 4 = 1.75.
  ASSERT_EQ(Read(text, 50, table, 4, 7), "");  // a numeric read keeps them
  ASSERT_EQ(Read(text, 3, table, 4, 7), "");
  EXPECT_EQ(table.values[0][0], 2.5);
  EXPECT_EQ(table.ratio_a, 2);
  EXPECT_EQ(table.ratio_c, 5);
}

// A refused read must change nothing, so all checks have to pass before the table is written. A
// dimension is quoted in the message as it was spelled, even when it is a word.
TEST(MatrixTable, RefusalsLeaveTheTableAsItWas) {
  const std::string rows3 = "1 0 0\n0 1 0\n0 0 1\n";
  struct Case {
    std::string text;
    int number;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"#1 \nx\n3 1 1\n" + rows3, 2, "Matrix #2 not found in qmatrix.dat !"},
      {"#2\nx\n3 1 1\n" + rows3, 2, "Matrix #2 not found in qmatrix.dat !"},
      {"", 2, "Matrix #2 not found in qmatrix.dat !"},
      {"#2 \n", 2, "Matrix #2 in qmatrix.dat is incomplete !"},
      {"#2 \nx\n3\n", 2, "Matrix #2 in qmatrix.dat is incomplete !"},
      {"#2 \nx\n3 1 1\n1 0 0\n0 1 0\n0 0", 2, "Matrix #2 in qmatrix.dat is incomplete !"},
      {"#2 \nsymbolic\n3 1 1\n1 0 0\n0 1 0\n", 2, "Matrix #2 in qmatrix.dat is incomplete !"},
      {"#2 \nx\n2 1 1\n1 0\n0 1\n", 2, "Matrix #2 has dimension 2, not 3 to 6 !"},
      {"#2 \nx\n7 1 1\n" + rows3, 2, "Matrix #2 has dimension 7, not 3 to 6 !"},
      {"#2 \nx\nthree 1 1\n" + rows3, 2, "Matrix #2 has dimension three, not 3 to 6 !"},
      {"#2 \nsymbolic\n3 5 1\n" + rows3, 2, "Matrix #2 has the unknown angle code 5 !"},
      {"#2 \nsymbolic\n5 0 1\n" + rows3 + rows3, 2, "Matrix #2 has the unknown angle code 0 !"},
  };
  for (const Case& c : cases) {
    MatrixTable table;
    // Fills the table with a symbolic record of scale 2 and angle code 8, so that a partly stored
    // refusal would differ from it.
    ASSERT_EQ(Read("#9 \nsymbolic\n3 8 2\ns1 c1 tau\nc2\n\n", 9, table), "");
    // Set by hand because a three-dimensional read does not store it. The last case is symbolic
    // and five-dimensional with length 5, and would overwrite the 3 if the lengths were stored
    // before the angle code is checked.
    table.ratio_a = 3;
    const MatrixTable before = table;
    EXPECT_EQ(Read(c.text, c.number, table, 5, 5), c.message) << c.text;
    EXPECT_EQ(table.values, before.values) << c.text;
    EXPECT_EQ(table.entries, before.entries) << c.text;
    EXPECT_EQ(table.dimension, before.dimension) << c.text;
    EXPECT_EQ(table.angle_code, before.angle_code) << c.text;
    EXPECT_EQ(table.scale, before.scale) << c.text;
    EXPECT_EQ(table.symbolic, before.symbolic) << c.text;
    EXPECT_EQ(table.ratio_a, 3) << c.text;
  }
}

// Code 0 is refused in a symbolic record, whose entries need the angle; a numeric record just
// keeps it.
TEST(MatrixTable, NumericRecordMayHaveAnyAngleCode) {
  MatrixTable table;
  EXPECT_EQ(Read("#2 \nx\n3 0 1\n1 0 0\n0 1 0\n0 0 1\n", 2, table), "");
  EXPECT_EQ(table.angle_code, 0);
}

// Elements outside the new 3 × 3 block still hold the 9s of the earlier six-dimensional record, so
// code using the table must stay within its dimension.
TEST(MatrixTable, ReadOverwritesOnlyItsOwnRowsAndColumns) {
  MatrixTable table;
  std::string six = "#6 \nx\n6 1 1\n";
  for (int i = 0; i < 6; ++i) six += "9 9 9 9 9 9\n";
  ASSERT_EQ(Read(six, 6, table), "");
  ASSERT_EQ(Read("#3 \nx\n3 1 1\n1 2 3\n4 5 6\n7 8 9\n", 3, table), "");
  EXPECT_EQ(table.values[2][2], 9);
  EXPECT_EQ(table.values[2][3], 9);
  EXPECT_EQ(table.values[3][0], 9);
  EXPECT_EQ(table.values[5][5], 9);
}

}  // namespace
}  // namespace orv

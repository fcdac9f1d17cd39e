/*
 * Checks the conversions between numbers and text, and the clock stamp, mostly against small
 * tables of input and wanted result. Fixed has no table of its own beyond two samples: it is
 * compared with the C library's printf over edge values and seeded random ones, through a helper
 * that removes the one wanted difference, the sign of a rounded zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "model/numbers.h"
#include "widgets/stamp.h"

namespace orv {
namespace {

// 0.5 and 2.5 tell this rule from rounding halves away from zero, which would give 1 and 3.
TEST(Numbers, NearestRoundsHalfToEven) {
  struct Case { double v; int want; } cases[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {107.5, 108}, {2.4999, 2}, {-2.6, -3}};
  for (const Case& c : cases) EXPECT_EQ(Nearest(c.v), c.want) << c.v;
}

TEST(Numbers, IntToText) {
  EXPECT_EQ(IntToText(-12), "-12 ");
  EXPECT_EQ(IntToText(0), "0 ");
  EXPECT_EQ(IntToTextBare(2000), "2000");
}

// The width passed to RealToText adds no leading blanks here: 3.14159 with width 8 gives "3.14 ",
// while Fixed pads 2.5 to eight characters.
TEST(Numbers, RealToText) {
  EXPECT_EQ(RealToText(3.14159, 8, 2), "3.14 ");
  EXPECT_EQ(RealToText(-0.5, 6, 3), "-0.500 ");
  EXPECT_EQ(RealToText(1.0, 6, 4), "1.0000 ");
  EXPECT_EQ(RealToTextBare(90.0, 6, 2), "90.00");
  EXPECT_EQ(Fixed(2.5, 8, 3), "   2.500");
  EXPECT_EQ(Fixed(123456.5, 4, 1), "123456.5");  // wider when needed
}

// Fixed as printf writes it: "%*.*f", and a number that rounds to zero
// without its sign.
std::string PrintfFixed(double v, int width, int decimals) {
  // The longest text tested, -1e300 with seven decimals, takes 310 characters, so 400 hold it.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
  // True when the text holds nothing but blanks, minus, zeros and points. Printing 0.0 anew,
  // rather than erasing the minus, also restores the padding: -0.0 at 8.3 becomes "   0.000". The
  // letters of inf and nan keep them out of this branch.
  if (buf[std::strspn(buf, " -0.")] == '\0') std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, 0.0);
  return buf;
}

TEST(Numbers, FixedWritesWhatPrintfWrites) {
  // Ties and near-ties of the rounding, zeros of either sign, the edges of
  // the quick way and beyond it, and what is no number.
  const double kInf = std::numeric_limits<double>::infinity();
  std::vector<double> values = {0.0, -0.0, 0.005, 0.015, 0.125, 0.375, 2.675, -2.675, 1.005, -0.004, -0.005,
                                -0.006, 0.5, -0.5, 1.5, 2.5, 0.994999, 0.995, 9.995, 99.995, 4398046511.1035,
                                43980465111.035, 1e15, -1e300, 1e-300, 12345.00005, kInf, -kInf,
                                std::nan(""), -std::nan("")};
  std::mt19937_64 rng(20);
  std::uniform_real_distribution<double> wide(-1e6, 1e6), narrow(-50, 50);
  for (int i = 0; i < 20000; ++i) {
    values.push_back(wide(rng));
    values.push_back(narrow(rng));
    // Most thousandths have no exact binary form, so they fall just beside a tie: 2.675 is stored
    // slightly below it and prints as 2.67.
    values.push_back(std::round(narrow(rng) * 1000) / 1000);  // thousandths: ties at two decimals
    values.push_back(std::round(narrow(rng) * 8) / 8);       // eighths: exact ties
  }
  for (double v : values)
    for (auto [width, decimals] : {std::pair{4, 2}, {6, 4}, {0, 0}, {8, 3}, {1, 6}, {12, 7}})
      ASSERT_EQ(Fixed(v, width, decimals), PrintfFixed(v, width, decimals)) << v << " " << width << "." << decimals;
  std::string out = "x";
  AppendFixed(out, -2.675, 6, 2);
  // Written as a subtraction because 2147483648 does not fit an int. The smallest int has no
  // positive counterpart, so a plain negation would overflow.
  AppendInt(out, -2147483647 - 1);
  EXPECT_EQ(out, "x" + PrintfFixed(-2.675, 6, 2) + "-2147483648");
}

// Leading blanks are accepted, trailing ones are not, and "$" starts a hexadecimal number: $1F is
// 16 + 15 = 31. Unreadable or too large text gives 0, which a caller can't tell from a real zero.
TEST(Numbers, IntOfText) {
  struct Case { const char* text; int want; } cases[] = {
      {"", 0},     {"5a", 0},   {" 5", 5},    {"+7", 7},     {"-12", -12}, {"5 ", 0},
      {"$1F", 31}, {"$", 0},    {"abc", 0},   {"  -0", 0},   {"99999999999", 0}, {"-", 0},
      {"2000", 2000}};
  for (const Case& c : cases) EXPECT_EQ(IntOfText(c.text), c.want) << '"' << c.text << '"';
}

// The words nan and inf, and the overflowing 1e999, give 0 too, so the result stays finite.
TEST(Numbers, RealOfText) {
  struct Case { const char* text; double want; } cases[] = {
      {"", 0},      {"1.5", 1.5},   {" -2.25", -2.25}, {"+3", 3},   {"1e3", 1000}, {"2.5E-1", 0.25},
      {".5", 0.5},  {"5.", 5},      {"abc", 0},        {"1.5x", 0}, {"1e", 0},     {"1.5 ", 0},
      {".", 0},     {"nan", 0},     {"inf", 0},        {"1e999", 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(RealOfText(c.text), c.want) << '"' << c.text << '"';
}

// Hours and minutes are padded to two digits, day and month are not. Seconds are dropped without
// rounding, so 23:59:59 stays on its day. The second argument caps the length, cutting from the
// right.
TEST(Stamp, FormatsTimeThenDate) {
  ClockReading midnight{0, 0, 0, 0, 2000, 1, 1, 6};
  EXPECT_EQ(DateTimeStamp(midnight, 255), "(00:00/1.1.2000)");
  ClockReading late{23, 59, 59, 99, 1999, 12, 31, 5};
  EXPECT_EQ(DateTimeStamp(late, 255), "(23:59/31.12.1999)");
  ClockReading morning{9, 5, 0, 0, 1995, 3, 4, 6};
  EXPECT_EQ(DateTimeStamp(morning, 255), "(09:05/4.3.1995)");
  EXPECT_EQ(DateTimeStamp(morning, 4), "(09:");
  EXPECT_EQ(TwoDigits(7), "07");
  EXPECT_EQ(TwoDigits(12), "12");
}

}  // namespace
}  // namespace orv

#include <gtest/gtest.h>

#include "model/numbers.h"
#include "widgets/stamp.h"

namespace orv {
namespace {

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

TEST(Numbers, RealToText) {
  EXPECT_EQ(RealToText(3.14159, 8, 2), "3.14 ");
  EXPECT_EQ(RealToText(-0.5, 6, 3), "-0.500 ");
  EXPECT_EQ(RealToText(1.0, 6, 4), "1.0000 ");
  EXPECT_EQ(RealToTextBare(90.0, 6, 2), "90.00");
  EXPECT_EQ(Fixed(2.5, 8, 3), "   2.500");
  EXPECT_EQ(Fixed(123456.5, 4, 1), "123456.5");  // wider when needed
}

TEST(Numbers, IntOfText) {
  struct Case { const char* text; int want; } cases[] = {
      {"", 0},     {"5a", 0},   {" 5", 5},    {"+7", 7},     {"-12", -12}, {"5 ", 0},
      {"$1F", 31}, {"$", 0},    {"abc", 0},   {"  -0", 0},   {"99999999999", 0}, {"-", 0},
      {"2000", 2000}};
  for (const Case& c : cases) EXPECT_EQ(IntOfText(c.text), c.want) << '"' << c.text << '"';
}

TEST(Numbers, RealOfText) {
  struct Case { const char* text; double want; } cases[] = {
      {"", 0},      {"1.5", 1.5},   {" -2.25", -2.25}, {"+3", 3},   {"1e3", 1000}, {"2.5E-1", 0.25},
      {".5", 0.5},  {"5.", 5},      {"abc", 0},        {"1.5x", 0}, {"1e", 0},     {"1.5 ", 0},
      {".", 0},     {"nan", 0},     {"inf", 0},        {"1e999", 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(RealOfText(c.text), c.want) << '"' << c.text << '"';
}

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

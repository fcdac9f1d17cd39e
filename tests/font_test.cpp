// The generated 8 × 8 font: blanks, the glyphs the program's labels use, and
// box-drawing pieces that must join their neighbours.
#include "platform/font8x8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using Glyph = std::array<uint8_t, 8>;

Glyph glyph(int code) {
  Glyph g;
  std::copy(orv::kFont8x8[code], orv::kFont8x8[code] + 8, g.begin());
  return g;
}

bool blank(int code) {
  const Glyph g = glyph(code);
  return std::all_of(g.begin(), g.end(), [](uint8_t row) { return row == 0; });
}

// One pixel column of a glyph as a byte, bit 7 = row 0.
uint8_t column(int code, int x) {
  uint8_t bits = 0;
  for (int y = 0; y < 8; ++y) bits |= ((orv::kFont8x8[code][y] >> (7 - x)) & 1) << (7 - y);
  return bits;
}

uint8_t mirrored(uint8_t row) {
  uint8_t out = 0;
  for (int x = 0; x < 8; ++x) out |= ((row >> x) & 1) << (7 - x);
  return out;
}

void expect_all_different(const std::vector<int>& codes) {
  for (size_t i = 0; i < codes.size(); ++i) {
    EXPECT_FALSE(blank(codes[i])) << "code 0x" << std::hex << codes[i];
    for (size_t j = i + 1; j < codes.size(); ++j)
      EXPECT_NE(glyph(codes[i]), glyph(codes[j]))
          << "codes 0x" << std::hex << codes[i] << " and 0x" << codes[j];
  }
}

TEST(Font8x8, NulSpaceAndNoBreakSpaceAreBlank) {
  EXPECT_TRUE(blank(0x00));
  EXPECT_TRUE(blank(0x20));
  EXPECT_TRUE(blank(0xFF));
}

TEST(Font8x8, LettersAndDigitsAreDrawnAndDistinct) { expect_all_different({'A', 'g', '0'}); }

TEST(Font8x8, LabelGlyphsAreDrawnAndDistinct) {
  // α ß τ Å ° « » § as the parameter labels show them.
  expect_all_different({0xE0, 0xE1, 0xE7, 0x8F, 0xF8, 0xAE, 0xAF, 0x15});
}

TEST(Font8x8, GuillemetsMirrorEachOther) {
  for (int y = 0; y < 8; ++y)
    EXPECT_EQ(mirrored(orv::kFont8x8[0xAE][y]), orv::kFont8x8[0xAF][y]) << "row " << y;
}

// Every box-drawing edge must be empty or match the single or double line
// that crosses it, or neighbouring pieces would not meet.
TEST(Font8x8, BoxPiecesMeetAtTheSameRowsAndColumns) {
  const uint8_t single_v = orv::kFont8x8[0xB3][0], double_v = orv::kFont8x8[0xBA][0];
  const uint8_t single_h = column(0xC4, 0), double_h = column(0xCD, 0);
  for (int code = 0xB3; code <= 0xDA; ++code) {
    for (uint8_t edge : {orv::kFont8x8[code][0], orv::kFont8x8[code][7]})
      EXPECT_TRUE(edge == 0 || edge == single_v || edge == double_v)
          << "code 0x" << std::hex << code << " top/bottom edge " << int(edge);
    for (uint8_t edge : {column(code, 0), column(code, 7)})
      EXPECT_TRUE(edge == 0 || edge == single_h || edge == double_h)
          << "code 0x" << std::hex << code << " left/right edge " << int(edge);
  }
  EXPECT_NE(single_v, double_v);
  EXPECT_NE(single_h, double_h);
}

TEST(Font8x8, ShadesTile) {
  for (int code : {0xB0, 0xB1, 0xB2}) {
    for (int y = 0; y < 8; ++y) {
      const uint8_t row = orv::kFont8x8[code][y];
      EXPECT_EQ(row, orv::kFont8x8[code][(y + 2) % 8]) << "code 0x" << std::hex << code;
      EXPECT_EQ(row, uint8_t(row << 4 | row >> 4)) << "code 0x" << std::hex << code;
    }
  }
}

}  // namespace

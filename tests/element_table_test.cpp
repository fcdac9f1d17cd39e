// The element table: the shipped data/elements.dat reads and holds the
// colours and radii the pictures rely on; a broken table is refused by line.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "files/element_table.h"
#include "model/text_scanner.h"

namespace orv {
namespace {

TEST(ElementTable, ShippedTableHoldsTheConventionalColoursAndCorderoRadii) {
  std::optional<std::string> text = ReadWholeFile(ORVANTA_SOURCE_DIR "/data/elements.dat");
  ASSERT_TRUE(text.has_value());
  ElementTable table;
  ASSERT_TRUE(ReadElementTable(*text, "elements.dat", table).ok());
  EXPECT_EQ(table.elements.size(), 97u);  // H to Cm, and D
  const struct {
    const char* symbol;
    int colour;
    Real radius;
  } expected[] = {{"H", 15, 0.31}, {"d", 15, 0.31}, {"C", 8, 0.73}, {"N", 9, 0.71}, {"O", 12, 0.66},
                  {"Cl", 10, 1.02}, {"S", 14, 1.05}, {"P", 6, 1.07}, {"NA", 5, 1.66}, {"Fe", 4, 1.32},
                  {"Cm", 11, 1.69}};
  for (const auto& e : expected) {
    const ElementStyle* style = table.Find(e.symbol);
    ASSERT_NE(style, nullptr) << e.symbol;
    EXPECT_EQ(style->colour, e.colour) << e.symbol;
    EXPECT_EQ(style->covalent_radius, e.radius) << e.symbol;
  }
  EXPECT_EQ(table.Find("Bk"), nullptr);
}

TEST(ElementTable, RefusesABrokenTableAndKeepsTheOld) {
  const std::pair<std::string, std::string> cases[] = {
      {"# only a heading\n\n", "t.dat: no elements !"},
      {"H 15 0.31\nC 8\n", "t.dat: line 2: not a symbol, a colour and a radius !"},
      {"H 15 0.31 x\n", "t.dat: line 1: not a symbol, a colour and a radius !"},
      {"Abcd 1 1\n", "t.dat: line 1: no element symbol !"},
      {"1 1 1\n", "t.dat: line 1: no element symbol !"},
      {"H 16 0.31\n", "t.dat: line 1: colour 16, not 0 to 15 !"},
      {"H -1 0.31\n", "t.dat: line 1: colour -1, not 0 to 15 !"},
      {"H 15 0\n", "t.dat: line 1: radius not above 0 and at most 5 !"},
      {"H 15 nan\n", "t.dat: line 1: not a symbol, a colour and a radius !"},
      {"H 15 1e300\n", "t.dat: line 1: radius not above 0 and at most 5 !"},
      {"H 15 0.31\r\n# c\r\nh 1 1\r\n", "t.dat: line 3: h again !"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    ElementTable table{{{"X", 3, 1.0}}};
    EXPECT_EQ(ReadElementTable(text, "t.dat", table).message(), message);
    ASSERT_EQ(table.elements.size(), 1u);
    EXPECT_EQ(table.elements[0].symbol, "X");
  }
  std::string many;
  for (int k = 0; k <= kMaxElements; ++k) {
    const char symbol[] = {'Q', static_cast<char>('a' + k % 26), static_cast<char>('a' + k / 26), 0};
    many += std::string(symbol) + " 1 1\n";
  }
  ElementTable table;
  EXPECT_EQ(ReadElementTable(many, "t.dat", table).message(), "t.dat: line 201: more than 200 elements !");
}

}  // namespace
}  // namespace orv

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
  // Stops the test if the file could not be read, since the text is dereferenced next.
  ASSERT_TRUE(text.has_value());
  ElementTable table;
  ASSERT_TRUE(ReadElementTable(*text, "elements.dat", table).ok());
  // Curium is element 96, and D makes 97. A row added to the table has to be counted here too.
  EXPECT_EQ(table.elements.size(), 97u);  // H to Cm, and D
  const struct {
    const char* symbol;
    int colour;
    Real radius;
  } expected[] = {{"H", 15, 0.31}, {"d", 15, 0.31}, {"C", 8, 0.73}, {"N", 9, 0.71}, {"O", 12, 0.66},
                  {"Cl", 10, 1.02}, {"S", 14, 1.05}, {"P", 6, 1.07}, {"NA", 5, 1.66}, {"Fe", 4, 1.32},
                  {"Cm", 11, 1.69}};
  for (const auto& e : expected) {
    // Find ignores case: "d" and "NA" in the list above must lead to D and Na.
    const ElementStyle* style = table.Find(e.symbol);
    ASSERT_NE(style, nullptr) << e.symbol;
    EXPECT_EQ(style->colour, e.colour) << e.symbol;
    EXPECT_EQ(style->covalent_radius, e.radius) << e.symbol;
  }
  // Bk follows Cm in the periodic table and is not held, so the lookup gives null rather than some
  // default style.
  EXPECT_EQ(table.Find("Bk"), nullptr);
  // The figures' colours are the CPK colours of structure viewers, not the screen's.
  const struct {
    const char* symbol;
    // Packed as 0xRRGGBB, the same digits as in the table's #RRGGBB.
    int32_t rgb;
    Real vdw, negativity;
  } figure[] = {{"O", 0xFF0D0D, 1.52, 3.44}, {"C", 0x909090, 1.70, 2.55}, {"N", 0x3050F8, 1.55, 3.04},
                {"Ti", 0xBFC2C7, 2.15, 1.54}, {"He", 0xD9FFFF, 1.40, 0}};
  for (const auto& e : figure) {
    const ElementStyle* style = table.Find(e.symbol);
    ASSERT_NE(style, nullptr) << e.symbol;
    EXPECT_EQ(style->figure_rgb, e.rgb) << e.symbol;
    EXPECT_EQ(style->vdw_radius, e.vdw) << e.symbol;
    EXPECT_EQ(style->electronegativity, e.negativity) << e.symbol;
  }
}

// The order is symbol, colour, radius, van der Waals radius, figure colour, electronegativity, and
// a row may end after the third. Missing numbers read as 0, but a missing figure colour is -1,
// because 0 is black, which row D asks for with #000000.
TEST(ElementTable, LaterColumnsAreOptionalFromTheRight) {
  ElementTable table;
  ASSERT_TRUE(ReadElementTable("A 1 1\nB 2 1 1.5\nC 3 1 1.5 #0a0B0c\nD 4 1 1.5 #000000 4.5\n", "t.dat", table).ok());
  ASSERT_EQ(table.elements.size(), 4u);
  EXPECT_EQ(table.elements[0].vdw_radius, 0);
  EXPECT_EQ(table.elements[0].figure_rgb, -1);
  EXPECT_EQ(table.elements[1].vdw_radius, 1.5);
  EXPECT_EQ(table.elements[1].figure_rgb, -1);
  EXPECT_EQ(table.elements[2].figure_rgb, 0x0A0B0C);
  EXPECT_EQ(table.elements[2].electronegativity, 0);
  EXPECT_EQ(table.elements[3].figure_rgb, 0);
  EXPECT_EQ(table.elements[3].electronegativity, 4.5);
}

TEST(ElementTable, RefusesABrokenTableAndKeepsTheOld) {
  const std::pair<std::string, std::string> cases[] = {
      {"# only a heading\n\n", "t.dat: no elements !"},
      {"H 15 0.31\nC 8\n", "t.dat: line 2: not a symbol, a colour and a radius !"},
      {"H 15 0.31 x\n", "t.dat: line 1: van der Waals radius not above 0 and at most 5 !"},
      {"H 15 0.31 0\n", "t.dat: line 1: van der Waals radius not above 0 and at most 5 !"},
      {"H 15 0.31 1.1 FFFFFF\n", "t.dat: line 1: colour not #RRGGBB !"},
      {"H 15 0.31 1.1 #FFFFFG\n", "t.dat: line 1: colour not #RRGGBB !"},
      {"H 15 0.31 1.1 #FFFFFF0\n", "t.dat: line 1: colour not #RRGGBB !"},
      {"H 15 0.31 1.1 #FFFFFF -1\n", "t.dat: line 1: electronegativity not 0 to 5 !"},
      {"H 15 0.31 1.1 #FFFFFF 2.2 7\n", "t.dat: line 1: more than six columns !"},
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
    // Filled beforehand with an entry that no case contains, so a table that was cleared or partly
    // overwritten would show below.
    ElementTable table{{{"X", 3, 1.0}}};
    EXPECT_EQ(ReadElementTable(text, "t.dat", table).message(), message);
    ASSERT_EQ(table.elements.size(), 1u);
    EXPECT_EQ(table.elements[0].symbol, "X");
  }
  std::string many;
  // Runs to kMaxElements inclusive, which makes one row too many.
  for (int k = 0; k <= kMaxElements; ++k) {
    // Letters two and three count in base 26: k = 0 gives Qaa, 25 gives Qza, 26 gives Qab and 200
    // gives Qsh. The symbols must differ, or the check for repeats would refuse the table before
    // the limit is reached. Three letters are still accepted, while four, as in Abcd, are not.
    const char symbol[] = {'Q', static_cast<char>('a' + k % 26), static_cast<char>('a' + k / 26), 0};
    many += std::string(symbol) + " 1 1\n";
  }
  ElementTable table;
  EXPECT_EQ(ReadElementTable(many, "t.dat", table).message(), "t.dat: line 201: more than 200 elements !");
}

}  // namespace
}  // namespace orv

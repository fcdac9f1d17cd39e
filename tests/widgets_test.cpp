// The drawing primitives and pop-ups on a headless machine.
#include <gtest/gtest.h>

#include "tests/support.h"
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "widgets/draw.h"
#include "widgets/entry.h"
#include "widgets/fitted_text.h"
#include "widgets/popup.h"
#include "widgets/work_area.h"

namespace orv {
namespace {

class WidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override { Start("wait 100000\n"); }
  void TearDown() override { folder_.reset(); }

  void Start(const std::string& script) {
    if (!folder_) dir_ = folder_.emplace("widgets").path();
    std::ofstream(dir_ + "/script.txt") << script;
    std::string error;
    ui_.reset();
    machine_ = testing_support::HeadlessMachine(dir_, &error);
    ASSERT_NE(machine_, nullptr) << error;
    ui_ = std::make_unique<Ui>(*machine_);
    machine_->MouseShow();
  }

  // The leftmost column and topmost row of pixels in the colour inside the rectangle.
  std::pair<int, int> FirstPixel(int colour, int x1, int y1, int x2, int y2) {
    int left = -1, top = -1;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (ui_->g.ScreenPixel(x, y) == colour) {
          if (left < 0 || x < left) left = x;
          if (top < 0 || y < top) top = y;
        }
    return {left, top};
  }

  std::optional<testing_support::WorkingFolder> folder_;
  std::string dir_;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<Ui> ui_;
};

TEST_F(WidgetsTest, CentredTextRoundsHalfToEven) {
  // 3 characters between 0 and 31: (31 − 24) / 2 = 3.5 → 4; between 0 and 29: 2.5 → 2.
  EXPECT_EQ(CentreOffset(0, 31, 3), 4);
  EXPECT_EQ(CentreOffset(0, 29, 3), 2);
  EXPECT_EQ(CentreOffset(10, 20, 3), -7);  // wider than the room: starts left of x1
  CentredShadowText(*ui_, 100, 131, 50, 14, "III");
  // The text goes one pixel right of the offset, its shadow two.
  auto [left, top] = FirstPixel(14, 90, 40, 150, 70);
  int glyph_left = 8;
  for (int col = 0; col < 8 && glyph_left == 8; ++col)
    for (int row = 0; row < 8; ++row)
      if (ui_->g.ScreenPixel(100 + 4 + 1 + col, 50 + row) == 14) glyph_left = std::min(glyph_left, col);
  EXPECT_EQ(left, 100 + 4 + 1 + glyph_left);
  EXPECT_GE(top, 50);
}

TEST_F(WidgetsTest, CaptionBoxPlacesItsCaptionAtTheRoundedMiddle) {
  struct Case { int y, h, caption_y; } cases[] = {{100, 15, 105}, {300, 40, 317}};
  for (const Case& c : cases) {
    ui_->g.SetViewport(0, 0, kMaxX, kMaxY, true);
    ui_->g.SetFillColour(0);
    ui_->g.Bar(0, 0, kMaxX, kMaxY);
    CaptionBox(*ui_, 100, c.y, 200, c.h, 8, 7, 8, 14, "HHHH");
    // "H" has pixels in its top rows in any 8 × 8 font; the shadow lies one row lower.
    auto [left, top] = FirstPixel(14, 100, c.y, 300, c.y + c.h);
    EXPECT_GE(top, c.caption_y) << c.y;
    EXPECT_LE(top, c.caption_y + 2) << c.y;
    EXPECT_EQ(FirstPixel(14, 100, c.y, 300, c.caption_y - 1).second, -1) << c.y;
  }
}

TEST_F(WidgetsTest, NestedPrimitivesHideTheCursorOnlyWhileTheyDraw) {
  ASSERT_TRUE(machine_->MouseVisible());
  Panel(*ui_, 50, 50, 100, 40, 13);
  EXPECT_TRUE(machine_->MouseVisible());
  {
    HiddenCursor outer(*ui_);
    Button(*ui_, 10, 10, 20, 20, 1, 7, 8);
    EXPECT_FALSE(machine_->MouseVisible());
  }
  EXPECT_TRUE(machine_->MouseVisible());
}

TEST_F(WidgetsTest, SaveAndRestoreLeaveNoTrace) {
  ui_->g.SetViewport(0, 25, kMaxX, kMaxY, true);
  for (int k = 0; k < 200; ++k) ui_->g.PutPixel((k * 37) % 640, (k * 53) % 455, k % 16);
  std::vector<uint8_t> before(ui_->g.pixels(), ui_->g.pixels() + kScreenWidth * kScreenHeight);
  SaveRegion(*ui_, 115, 295, 525, 345, 3);
  CaptionBox(*ui_, 120, 300, 400, 40, 8, 7, 8, 0, "");
  RestoreRegion(*ui_, 115, 295, 3);
  EXPECT_FALSE(ui_->slots[3].has_value());
  std::vector<uint8_t> after(ui_->g.pixels(), ui_->g.pixels() + kScreenWidth * kScreenHeight);
  EXPECT_TRUE(before == after);
}

TEST_F(WidgetsTest, PopupEntriesTakeTheirSetAndFallBackToTheDefault) {
  struct Case { const char* keys; double real; int integer; std::string text; } cases[] = {
      {"{Enter}", 2.5, 7, "DEF"},          // only Enter: the defaults
      {"abc{Enter}", 2.5, 7, "ABC"},       // letters are not in the number sets
      {"+.{Enter}", 0, 0, "+."},           // typed but not a number: 0, not the default
      {"-1.5x{Enter}", -1.5, -15, "-1.5X"},
      {"12{Backspace}3{Enter}", 13, 13, "13"},
  };
  for (const Case& c : cases) {
    std::string keys = c.keys;
    Start("key " + keys + "\nkey " + keys + "\nkey " + keys + "\nwait 100000\n");
    ui_->g.SetViewport(0, 25, kMaxX, kMaxY, true);
    EXPECT_DOUBLE_EQ(AskReal(*ui_, "a = ", 2.5), c.real) << keys;
    EXPECT_EQ(AskInteger(*ui_, "n: ", 7), c.integer) << keys;
    EXPECT_EQ(AskText(*ui_, "name: ", "DEF", 12), c.text) << keys;
  }
}

TEST_F(WidgetsTest, LineEntryKeepsCaseAndStopsAtSeventyTwo) {
  struct Case { std::string script, default_text; int max; std::string want; } cases[] = {
      {"key {Backspace}aBc{Enter}", "", 255, "aBc"},       // Backspace on the empty text does nothing
      {"key " + std::string(80, 'x') + "{Enter}", "", 255, std::string(72, 'x')},
      {"key " + std::string(80, 'x') + "{Enter}", "", 60, std::string(60, 'x')},
      {"key {Left}{Enter}", "", 255, "K"},                 // the second byte of an arrow key types "K"
      {"key 12\nclick 300 300 right", "dflt", 255, "dflt"},  // a right click gives the default
      {"key {Enter}", "dflt", 255, "dflt"},
      {"key {Backspace}x{Enter}", "dflt", 255, "dflx"},    // typing goes on from the default
  };
  for (const Case& c : cases) {
    Start(c.script + "\nwait 100000\n");
    ui_->g.SetViewport(0, 25, kMaxX, kMaxY, true);
    EXPECT_EQ(LineEntry(*ui_, c.default_text, c.max, 100, 8, 10, 8), c.want) << c.script;
  }
}

TEST(FittedText, LongTextsWrapOrKeepTheirEnd) {
  const std::string long_name(60, 'n');
  const struct {
    std::string text;
    int lines;
    std::vector<std::string> fitted;
  } cases[] = {
      {"Done !", 2, {"Done !"}},
      {std::string(20, 'x'), 2, {std::string(20, 'x')}},
      {"Result out of range: a component would not be finite !", 2,
       {"Result out of range: a", "... would not be finite !"}},
      {"Result out of range: a component", 2, {"Result out of range: a", "component"}},
      // A blank that would leave the first line less than half full is passed over.
      {"ab " + std::string(30, 'c'), 2, {"ab " + std::string(27, 'c'), "ccc"}},
      {long_name + ".vec: cannot open !", 2,
       {std::string(30, 'n'), "..." + std::string(8, 'n') + ".vec: cannot open !"}},
      {"one two three four five six seven eight nine ten eleven twelve", 2,
       {"one two three four five six", "... nine ten eleven twelve"}},
      {"12345678901234567890123456789", 1, {"1234567890123456789012..."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<std::string> fitted = FitTextToBox(c.text, c.lines == 1 ? 25 : 30, c.lines);
    EXPECT_EQ(fitted, c.fitted);
    for (const std::string& line : fitted) EXPECT_LE(line.size(), c.lines == 1 ? 25u : 30u);
  }
}

// Texts of one, two and more lines of the box, and a message longer than
// the message line: each stays inside what is put back, or cleared, after it.
TEST_F(WidgetsTest, LongTextsStayInsideTheirBoxes) {
  const std::string texts[] = {
      "Dimension Mismatch !!!",
      "flat.cif: site O1: anisotropic displacements not positive definite !",
      std::string(150, 'w') + ".cif: cannot open !",
  };
  std::string script;
  for (std::size_t i = 0; i < std::size(texts); ++i) script += "key x\n";
  Start(script + "wait 100000\n");
  ui_->g.SetViewport(0, 25, kMaxX, kMaxY, true);
  for (int k = 0; k < 3000; ++k) ui_->g.PutPixel((k * 37) % 640, (k * 53) % 455, k % 16);
  const std::vector<uint8_t> before(ui_->g.pixels(), ui_->g.pixels() + kScreenWidth * kScreenHeight);
  // Pixels changed outside the rectangle (screen coordinates) since `before`, and how many are text.
  auto changed_outside = [&](int x1, int y1, int x2, int y2, int* text = nullptr) {
    int count = 0;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        const uint8_t now = ui_->g.pixels()[y * kScreenWidth + x], was = before[y * kScreenWidth + x];
        if (now == was || (x >= x1 && x <= x2 && y >= y1 && y <= y2)) continue;
        ++count;
        if (text && now == 11) ++*text;
      }
    return count;
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    ShowNote(*ui_, text);
    int stray_text = 0;
    EXPECT_EQ(changed_outside(115, 25 + 295, 525, 25 + 345), 0);  // the region the box saves
    changed_outside(121, 25 + 301, 519, 25 + 339, &stray_text);   // inside its frame
    EXPECT_EQ(stray_text, 0);
    CloseNote(*ui_);
    MessageBox(*ui_, text);
    machine_->ReadKey();
    const std::vector<uint8_t> after(ui_->g.pixels(), ui_->g.pixels() + kScreenWidth * kScreenHeight);
    EXPECT_TRUE(after == before);
  }
  ui_->g.SetViewport(0, 0, kMaxX, kMaxY, true);
  ShowMessage(*ui_, "1.5 -2.5 100000000000000000000000000000 7");
  EXPECT_EQ(changed_outside(417, 5, 635, 18), 0);
}

TEST_F(WidgetsTest, MessageBoxLeavesItsKeyWaiting) {
  Start("key s\nwait 100000\n");
  ui_->g.SetViewport(0, 25, kMaxX, kMaxY, true);
  MessageBox(*ui_, "Dimension Mismatch !!!");
  ASSERT_TRUE(machine_->KeyPressed());
  EXPECT_EQ(machine_->ReadKey(), 's');
  std::ifstream in(dir_ + "/transcript.txt");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "box: Dimension Mismatch !!!");
}

}  // namespace
}  // namespace orv

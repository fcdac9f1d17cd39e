// The file selection list on a headless machine, in a folder of empty files.
#include <gtest/gtest.h>

#include "tests/support.h"
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "shell/file_chooser.h"
#include "widgets/work_area.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

class ChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = folder_.emplace("chooser").path();
    fs::create_directory(dir_ + "/VECTOR");
  }
  void TearDown() override {
    ui_.reset();
    machine_.reset();
    folder_.reset();
  }

  void MakeFiles(const std::vector<std::string>& names) {
    for (const std::string& name : names) std::ofstream(dir_ + "/VECTOR/" + name);
  }

  // n files "F01.VEC", "F02.VEC", ..., so that name k is number k.
  std::vector<std::string> MakeNumberedFiles(int n) {
    std::vector<std::string> names;
    for (int k = 1; k <= n; ++k)
      names.push_back((k < 10 ? "F0" : "F") + std::to_string(k) + ".VEC");
    MakeFiles(names);
    return names;
  }

  void Start(const std::string& script) {
    std::ofstream(dir_ + "/script.txt") << script << "wait 100000\n";
    std::string error;
    ui_.reset();
    fs::remove(dir_ + "/transcript.txt");
    machine_ = testing_support::HeadlessMachine(dir_, &error);
    ASSERT_NE(machine_, nullptr) << error;
    ui_ = std::make_unique<Ui>(*machine_);
    machine_->MouseShow();
    UseWorkArea(*ui_);
  }

  std::string Transcript() {
    std::ifstream in(dir_ + "/transcript.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Whether the screen shows exactly text's glyph pixels in colour at (x, y) in screen pixels.
  bool ShowsText(int x, int y, const std::string& text, int colour) {
    GraphicsDevice reference;
    reference.SetColour(colour);
    reference.OutTextXY(0, 0, text);
    for (int j = 0; j < 8; ++j)
      for (int i = 0; i < 8 * static_cast<int>(text.size()); ++i)
        if ((reference.ScreenPixel(i, j) == colour) != (ui_->g.ScreenPixel(x + i, y + j) == colour))
          return false;
    return true;
  }

  bool AnyPixelIn(int colour, int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (ui_->g.ScreenPixel(x, y) == colour) return true;
    return false;
  }

  // Screen position of name slot (column, row), both from 1, and a point inside it.
  static int NameX(int column) { return 150 * (column - 1) + 50; }
  static int NameY(int row) { return 10 * row + 60 + kWorkAreaTop; }
  static std::string InSlot(int column, int row) {
    return std::to_string(NameX(column) + 10) + " " + std::to_string(NameY(row) + 3);
  }
  static std::string ClickOn(int column, int row) { return "click " + InSlot(column, row) + "\n"; }
  static std::string MoveOver(int column, int row) { return "move " + InSlot(column, row) + "\n"; }

  std::optional<testing_support::WorkingFolder> folder_;
  std::string dir_;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<Ui> ui_;
};

TEST(ChooserRows, RowsAreTheQuarterRoundedHalfToEvenPlusOne) {
  struct Case { int count, rows; } cases[] = {
      {0, 1}, {1, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {10, 3}, {14, 5}, {99, 26}};
  for (const Case& c : cases) EXPECT_EQ(ListRows(c.count), c.rows) << c.count << " files";
}

TEST_F(ChooserTest, ListsMatchingFilesAlphabeticallyInAnyLetterCase) {
  MakeFiles({"b.vec", "A.VEC", "C.vec", "notes.txt", "d.vecx"});
  fs::create_directory(dir_ + "/VECTOR/folder.vec");
  EXPECT_EQ(ListChoices("VECTOR\\*.vec"), (std::vector<std::string>{"A.VEC", "b.vec", "C.vec"}));
  EXPECT_TRUE(ListChoices("POLY\\*.phd").empty());  // no such folder
}

// "Open File" lists vector files and CIFs in one list: one alphabetical order
// over both, letter case ignored, not the one mask's names after the other's.
TEST_F(ChooserTest, TwoMasksMakeOneAlphabeticalList) {
  MakeFiles({"b.vec", "A.CIF", "c.cif", "D.VEC", "a.vec", "notes.txt", "e.cifx"});
  EXPECT_EQ(ListChoices({"VECTOR\\*.vec", "VECTOR\\*.cif"}),
            (std::vector<std::string>{"A.CIF", "a.vec", "b.vec", "c.cif", "D.VEC"}));
  EXPECT_EQ(ListChoices({"VECTOR\\*.vec", "VECTOR\\*.VEC"}), (std::vector<std::string>{"a.vec", "b.vec", "D.VEC"}));
}

TEST_F(ChooserTest, PagesOfNinetyNineNamesReachEveryFile) {
  MakeNumberedFiles(99);
  MakeFiles({"Z1.VEC", "Z2.VEC"});
  ASSERT_EQ(ListChoices("VECTOR\\*.vec").size(), 101u);
  struct Case { std::string keys, picked; } cases[] = {
      {"", "F01.VEC"},                      // the first page
      {"key {PgDn}\n", "Z1.VEC"},           // the second page starts with name 100
      {"key {Down}\nkey {Down}\n", "Z1.VEC"},  // no page after the last
      {"key {PgDn}\nkey {Up}\n", "F01.VEC"},
  };
  for (const Case& c : cases) {
    Start(c.keys + ClickOn(1, 1));
    std::string name = "old.vec";
    EXPECT_TRUE(ChooseFile(*ui_, "VECTOR\\*.vec", name, 12)) << c.keys;
    EXPECT_EQ(name, c.picked) << c.keys;
    EXPECT_NE(Transcript().find("choose: 101 files\nchoose: page 1 of 2\n"), std::string::npos) << Transcript();
  }
}

TEST_F(ChooserTest, NamesFillFourColumnsColumnByColumn) {
  for (int count : {5, 6, 10}) {
    Start("");
    std::vector<std::string> names;
    for (int k = 1; k <= count; ++k) names.push_back("N" + std::to_string(k));
    const int rows = ListRows(count);
    ui_->g.SetFillColour(0);
    ui_->g.Bar(0, 0, kMaxX, kMaxY);
    DrawChoices(*ui_, names, rows);
    for (int column = 1; column <= 4; ++column)
      for (int row = 1; row <= rows; ++row) {
        int index = (column - 1) * rows + row;
        SCOPED_TRACE(std::to_string(count) + " files, column " + std::to_string(column) + " row " +
                     std::to_string(row));
        if (index <= count)
          EXPECT_TRUE(ShowsText(NameX(column), NameY(row), names[index - 1], 7));
        else
          EXPECT_FALSE(AnyPixelIn(7, NameX(column), NameY(row), NameX(column) + 99, NameY(row) + 7));
      }
  }
}

TEST_F(ChooserTest, ClickingANamePicksItCutToTheLength) {
  struct Case { int count, column, row, max_length; std::string picked; } cases[] = {
      {5, 1, 1, 12, "F01.VEC"},  {5, 1, 2, 12, "F02.VEC"}, {5, 3, 1, 12, "F05.VEC"},
      {6, 2, 3, 12, "F06.VEC"},  {10, 4, 1, 12, "F10.VEC"}, {10, 3, 2, 12, "F08.VEC"},
      {10, 2, 1, 3, "F04"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " files, column " + std::to_string(c.column) + " row " +
                 std::to_string(c.row));
    fs::remove_all(dir_ + "/VECTOR");
    fs::create_directory(dir_ + "/VECTOR");
    MakeNumberedFiles(c.count);
    Start(ClickOn(c.column, c.row));
    std::string name = "old.vec";
    EXPECT_TRUE(ChooseFile(*ui_, "VECTOR\\*.vec", name, c.max_length));
    EXPECT_EQ(name, c.picked);
    std::string said = "choose: " + std::to_string(c.count) + " files\n";
    EXPECT_NE(Transcript().find(said), std::string::npos);
  }
}

TEST_F(ChooserTest, PointingBelowTheLastRowStaysOnTheLastRow) {
  MakeNumberedFiles(5);  // two rows: the pointer cannot leave them
  Start("click 60 300\n");
  std::string name = "old.vec";
  EXPECT_TRUE(ChooseFile(*ui_, "VECTOR\\*.vec", name, 12));
  EXPECT_EQ(name, "F02.VEC");
}

TEST_F(ChooserTest, AClickOffTheNamesKeepsTheOldNameEvenAfterAHighlight) {
  MakeNumberedFiles(5);
  // Over name 3 first (it lights up), then a click in the empty fourth column.
  Start(MoveOver(2, 1) + "wait 300\n" + ClickOn(4, 1));
  std::string name = "old.vec";
  EXPECT_FALSE(ChooseFile(*ui_, "VECTOR\\*.vec", name, 12));
  EXPECT_EQ(name, "old.vec");
}

TEST_F(ChooserTest, ThePointedNameLightsUpAndTheLastOneGoesBack) {
  std::vector<std::string> names = {"N1", "N2", "N3", "N4", "N5"};
  Start(MoveOver(2, 1) + "wait 50\n" + MoveOver(3, 1) + "wait 50\n" + ClickOn(4, 2));
  DrawChoices(*ui_, names, 2);
  std::string name = "old.vec";
  EXPECT_FALSE(PickFromList(*ui_, names, 2, name, 12));
  EXPECT_EQ(name, "old.vec");
  EXPECT_TRUE(ShowsText(NameX(1), NameY(1), "N1", 7));
  EXPECT_TRUE(ShowsText(NameX(2), NameY(1), "N3", 7));
  EXPECT_TRUE(ShowsText(NameX(3), NameY(1), "N5", 10));
}

TEST_F(ChooserTest, NoFilesShowsZeroAndAClickChoosesNothing) {
  Start(ClickOn(1, 1));
  std::string name = "old.vec";
  EXPECT_FALSE(ChooseFile(*ui_, "VECTOR\\*.vec", name, 12));
  EXPECT_EQ(name, "old.vec");
  EXPECT_EQ(Transcript(), "choose: 0 files\n");
}

TEST_F(ChooserTest, EnterPicksThePointedNameAndEscapeCancels) {
  MakeNumberedFiles(6);
  struct Case { std::string key; bool picked; std::string name; } cases[] = {
      {"key {Enter}\n", true, "F04.VEC"},
      {"key {Esc}\n", false, "old.vec"},
      {"key x{F1}{Enter}\n", true, "F04.VEC"},  // other keys are passed over
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Start(MoveOver(2, 1) + c.key);  // over name 4
    std::string name = "old.vec";
    EXPECT_EQ(ChooseFile(*ui_, "VECTOR\\*.vec", name, 12), c.picked);
    EXPECT_EQ(name, c.name);
  }
}

TEST_F(ChooserTest, TheScreenAndViewportAreExactlyAsBefore) {
  MakeNumberedFiles(10);
  Start(ClickOn(2, 2) + "move 5 470\n");
  GraphicsDevice& g = ui_->g;
  g.SetViewport(0, 0, kMaxX, kMaxY, true);
  for (int y = 0; y <= kMaxY; ++y)
    for (int x = 0; x <= kMaxX; ++x) g.PutPixel(x, y, (x / 7 + y / 5 + x * y) % 16);
  g.SetViewport(69, 57, 583, 444, false);
  std::vector<uint8_t> before(g.pixels(), g.pixels() + kScreenWidth * kScreenHeight);

  std::string name = "old.vec";
  EXPECT_TRUE(ChooseFile(*ui_, "VECTOR\\*.vec", name, 12));
  EXPECT_EQ(name, "F05.VEC");
  EXPECT_EQ(std::memcmp(before.data(), g.pixels(), before.size()), 0);
  EXPECT_EQ(g.viewport().x1, 69);
  EXPECT_EQ(g.viewport().y1, 57);
  EXPECT_EQ(g.viewport().y2, 444);
  EXPECT_FALSE(g.viewport().clip);
  std::set<std::string> entries;  // the screen is kept in memory: no files appear
  for (const auto& entry : fs::directory_iterator(dir_)) entries.insert(entry.path().filename());
  EXPECT_EQ(entries, (std::set<std::string>{"VECTOR", "script.txt", "transcript.txt"}));
  // The pointer may go anywhere again.
  int x = 0, y = 0, buttons = 0;
  for (int poll = 0; poll < 1000 && y != 470; ++poll) {
    machine_->MouseButtons();
    machine_->MousePosition(x, y, buttons);
  }
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 470);
}

TEST_F(ChooserTest, SavedScreenCoversTheWholeWorkArea) {
  Start("");
  GraphicsDevice& g = ui_->g;
  g.SetFillColour(9);
  g.Bar(0, 0, kMaxX, kMaxY);
  SavedScreen saved = SaveScreen(*ui_);
  g.SetFillColour(4);
  g.Bar(0, 0, kMaxX, kMaxY);
  RestoreScreen(*ui_, saved);
  EXPECT_FALSE(AnyPixelIn(4, 0, kWorkAreaTop, kMaxX, kMaxY));
  DiscardScreen(saved);
  for (const Image& band : saved.bands) EXPECT_TRUE(band.pixels.empty());
}

}  // namespace
}  // namespace orv

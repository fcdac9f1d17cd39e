// Screen shots from the keyboard: F12 and Print Screen save the screen as it
// stands into PS\ under the first free name and say so in the note line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "tests/harness.h"
#include "widgets/screen_shot.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using harness::FirstDifference;
using harness::kMain;
using harness::kQuit;
using harness::LoadShot;
using harness::ProgramRun;
using harness::TranscriptLines;

std::vector<std::string> Notes(const ProgramRun& run) {
  std::vector<std::string> notes;
  for (const std::string& line : TranscriptLines(run))
    if (line.rfind("note: ", 0) == 0 || line.rfind("box: ", 0) == 0) notes.push_back(line);
  return notes;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Touch(const std::string& path, const std::string& text = "not a picture") {
  std::ofstream(path, std::ios::binary) << text;
}

// The pointer rests on "d*": a key that fell through to the zone under it
// would switch to the reciprocal lattice and change the screen.
TEST(ScreenShotKeys, SaveTheScreenAsTheHarnessShotsItUnderTheNextNames) {
  const ProgramRun run = harness::RunInProcess(
      "screen-shots",
      {"move 30 166", "shot before.png", "key {F12}", "key {F12}", "key {PrintScreen}", "shot after.png", kQuit},
      [](Workspace&, Ui&) { fs::remove_all("PS"); });  // the folder is made when missing
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(Notes(run), (std::vector<std::string>{"note: Screen saved as PS\\SCREEN01.PNG",
                                                  "note: Screen saved as PS\\SCREEN02.PNG",
                                                  "note: Screen saved as PS\\SCREEN03.PNG"}));
  const harness::Screen before = LoadShot(run, "before.png");
  ASSERT_TRUE(before.ok());
  EXPECT_EQ(FirstDifference(before, LoadShot(run, "after.png")), "") << "the note left a trace";
  for (const char* name : {"SCREEN01.PNG", "SCREEN02.PNG", "SCREEN03.PNG"}) {
    const harness::Screen saved = LoadShot(run, std::string("work/PS/") + name);
    ASSERT_TRUE(saved.ok()) << name;
    EXPECT_EQ(FirstDifference(before, saved), "") << name;
  }
}

TEST(ScreenShotKeys, TakenNamesInAnyCaseAreSkippedAndKeptAsTheyWere) {
  const ProgramRun run = harness::RunInProcess(
      "screen-shots-taken", {"key {F12}", "key {F12}", kQuit}, [](Workspace&, Ui&) {
        Touch("PS/screen01.png");
        Touch("PS/Screen03.Png");
      });
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(Notes(run), (std::vector<std::string>{"note: Screen saved as PS\\SCREEN02.PNG",
                                                  "note: Screen saved as PS\\SCREEN04.PNG"}));
  EXPECT_EQ(ReadAll(run.workdir + "/PS/screen01.png"), "not a picture");
  EXPECT_EQ(ReadAll(run.workdir + "/PS/Screen03.Png"), "not a picture");
  EXPECT_TRUE(LoadShot(run, "work/PS/SCREEN04.PNG").ok());
}

TEST(ScreenShotKeys, NinetyNineTakenNamesAreRefusedWithAMessage) {
  const ProgramRun run = harness::RunInProcess(
      "screen-shots-full", {"shot before.png", "key {F12}", harness::kCloseBox, "shot after.png", kQuit},
      [](Workspace&, Ui&) {
        for (int n = 1; n <= 99; ++n) Touch("PS/SCREEN" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".PNG");
      });
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(Notes(run), std::vector<std::string>{"box: PS\\SCREEN01.PNG to SCREEN99.PNG are all taken !"});
  EXPECT_EQ(ReadAll(run.workdir + "/PS/SCREEN01.PNG"), "not a picture");
  EXPECT_FALSE(fs::exists(run.workdir + "/PS/SCREEN100.PNG"));
  EXPECT_EQ(FirstDifference(LoadShot(run, "before.png"), LoadShot(run, "after.png")), "");
}

TEST(ScreenShotKeys, WorkInAnOpenMenuWhichStaysOpen) {
  const ProgramRun run = harness::RunInProcess(
      "screen-shots-menu", {kMain, "shot menu.png", "key {F12}", "shot after.png", harness::ListRow(27), kQuit},
      [](Workspace&, Ui&) {});
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(Notes(run), std::vector<std::string>{"note: Screen saved as PS\\SCREEN01.PNG"});
  const harness::Screen menu = LoadShot(run, "menu.png");
  EXPECT_EQ(FirstDifference(menu, LoadShot(run, "work/PS/SCREEN01.PNG")), "");
  EXPECT_EQ(FirstDifference(menu, LoadShot(run, "after.png")), "");
}

TEST(ScreenShotNames, FirstFreeOfNinetyNineInAnyCase) {
  std::vector<std::string> taken;
  EXPECT_EQ(FreeScreenShotName(taken), "SCREEN01.PNG");
  taken = {"screen01.png", "SCREEN02.PNG.bak", "SCREEN2.PNG", "XSCREEN02.PNG"};
  EXPECT_EQ(FreeScreenShotName(taken), "SCREEN02.PNG");
  taken.clear();
  for (int n = 1; n <= 99; ++n) taken.push_back(FreeScreenShotName(taken));
  EXPECT_EQ(taken.back(), "SCREEN99.PNG");
  EXPECT_EQ(FreeScreenShotName(taken), "");
}

}  // namespace
}  // namespace orv

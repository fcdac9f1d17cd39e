// The program as a user meets it: headless runs of scripts of keys and clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/png.h"
#include "tests/harness.h"

namespace orv::harness {
namespace {

const std::string kGolden = std::string(ORVANTA_SOURCE_DIR) + "/tests/golden/start.png";

int Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST(Harness, StartScreenMatchesGoldenAndQuitEndsCleanly) {
  ProgramRun run = RunProgram("start", {"shot start.png", kQuit});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  Screen shot = LoadShot(run, "start.png");
  ASSERT_TRUE(shot.ok());
  Screen golden;
  std::string error;
  ASSERT_TRUE(ReadPng(kGolden, golden.rgb, golden.width, golden.height, &error)) << error;
  EXPECT_EQ(FirstDifference(shot, golden), "");
  EXPECT_EQ(run.transcript, "");
}

TEST(Harness, StarfieldFollowsTheSeedAndNothingElseDoes) {
  ProgramRun one = RunProgram("seed1", {"shot s.png", kQuit}, false, "--seed 1");
  ProgramRun two = RunProgram("seed2", {"shot s.png", kQuit}, false, "--seed 2");
  Screen a = LoadShot(one, "s.png"), b = LoadShot(two, "s.png");
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_NE(FirstDifference(a, b, 0, 0, 639, 19), "");
  EXPECT_EQ(FirstDifference(a, b, 0, 20, 639, 479), "");
}

TEST(Harness, SpeedAndZoomBeepAtTheirBounds) {
  // "-" at speed 1 beeps; "+" then "-" does not. Each zoom step beeps once
  // (the change), and "O" at zoom 1 beeps twice (refused, then the change).
  ProgramRun speed = RunProgram("speed", {"key -", "key +", "key -", kQuit});
  EXPECT_EQ(speed.exit_code, 0) << speed.errors;
  EXPECT_EQ(Count(TranscriptLines(speed), "beep"), 1);
  ProgramRun zoom = RunProgram("zoom", {"key OOOOO", kQuit});
  EXPECT_EQ(zoom.exit_code, 0) << zoom.errors;
  EXPECT_EQ(Count(TranscriptLines(zoom), "beep"), 6);
  ProgramRun zoom_in = RunProgram("zoomin", {"key " + std::string(46, 'i'), kQuit});
  EXPECT_EQ(Count(TranscriptLines(zoom_in), "beep"), 47);  // 5 → 50, then one refusal
}

TEST(Harness, PaperColourCyclesAndNewKeepsIt) {
  ProgramRun run = RunProgram("paper", {"click 40 440", "shot one.png", "click 610 60", "shot new.png", kQuit});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  Screen one = LoadShot(run, "one.png"), fresh = LoadShot(run, "new.png");
  ASSERT_TRUE(one.ok() && fresh.ok());
  EXPECT_EQ(one.Colour(300, 250), 1);   // drawing area
  EXPECT_EQ(one.Colour(40, 430), 1);    // paper swatch
  EXPECT_EQ(fresh.Colour(300, 250), 1);
  EXPECT_GE(Count(TranscriptLines(run), "beep"), 1);  // "NEW" beeps, again while the button is held
}

TEST(Harness, ColourColumnAsksForTheVector) {
  ProgramRun run = RunProgram("colour", {"click 595 60", "key 3{Enter}", "shot after.png", kQuit});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  std::vector<std::string> lines = TranscriptLines(run);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "prompt: black to Vector # ");
  Screen after = LoadShot(run, "after.png");
  ProgramRun start = RunProgram("colour-ref", {"shot start.png", kQuit});
  EXPECT_EQ(FirstDifference(after, LoadShot(start, "start.png")), "");  // the top bar is redrawn
}

TEST(Harness, MainMenuOpensAndRestoresTheScreen) {
  ProgramRun run = RunProgram("menu", {"shot before.png", kMain, "shot menu.png", "click 150 430",
                                "shot after.png", "click 400 300 right", "click 150 60", "shot again.png",
                                kQuit});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  Screen before = LoadShot(run, "before.png"), menu = LoadShot(run, "menu.png");
  Screen after = LoadShot(run, "after.png"), again = LoadShot(run, "again.png");
  ASSERT_TRUE(before.ok() && menu.ok() && after.ok() && again.ok());
  EXPECT_NE(FirstDifference(before, menu), "");
  EXPECT_EQ(menu.Colour(120, 70), 8);   // item buttons are dark grey
  EXPECT_EQ(FirstDifference(before, after), "");
  EXPECT_EQ(FirstDifference(before, again), "");  // a right click opens it; above the first item does nothing
}

TEST(Harness, TransformationFromTheMenuConfirmsWithABeep) {
  // Item 21 of the main menu; the transformation number 0 is the 6 × 6 identity.
  ProgramRun run = RunProgram("transform", {kMain, "click 150 350", kQuit});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(TranscriptLines(run), (std::vector<std::string>{"beep"}));
}

TEST(Harness, PrintMenuAsksForTheFileName) {
  ProgramRun run = RunProgram("print", {kPrint, "click 150 78", "key test{Enter}", "shot after.png", kQuit});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  std::vector<std::string> lines = TranscriptLines(run);
  EXPECT_EQ(Count(lines, "entry: Default (VECTOR.PS) :"), 1);
  ProgramRun start = RunProgram("print-ref", {"shot start.png", kQuit});
  EXPECT_EQ(FirstDifference(LoadShot(run, "after.png"), LoadShot(start, "start.png")), "");
}

TEST(Harness, EscapeEndsAtTheNextInput) {
  ProgramRun run = RunProgram("escape", {"move 300 300", "key {Esc}", "key q"});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  ProgramRun used_up = RunProgram("used-up", {"key {Esc}"});
  EXPECT_EQ(used_up.exit_code, 3);
  EXPECT_NE(used_up.errors.find("used up"), std::string::npos);
}

TEST(Harness, EnterOpensTheMenuRightOfTheButtonColumnOnly) {
  // Over "Quit", Enter presses the button, and the program ends at once.
  ProgramRun quit = RunProgram("enter-quit", {"move 30 59", "key {Enter}"});
  EXPECT_EQ(quit.exit_code, 0) << quit.errors;
  ProgramRun menu = RunProgram("enter-menu", {"move 300 300", "key {Enter}", "shot menu.png", "click 150 430", kQuit});
  EXPECT_EQ(menu.exit_code, 0) << menu.errors;
  EXPECT_EQ(LoadShot(menu, "menu.png").Colour(120, 70), 8);
}

TEST(Harness, WindowShowsTheSamePicture) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  ProgramRun window = RunProgram("window", {"shot start.png", kQuit}, true);
  ASSERT_EQ(window.exit_code, 0) << window.errors;
  Screen shot = LoadShot(window, "start.png");
  ASSERT_TRUE(shot.ok());
  Screen golden;
  std::string error;
  ASSERT_TRUE(ReadPng(kGolden, golden.rgb, golden.width, golden.height, &error)) << error;
  EXPECT_EQ(FirstDifference(shot, golden), "");
}

}  // namespace
}  // namespace orv::harness

namespace orv::harness {
namespace {

// A whole session through the SDL back end under Xvfb: open a sample, rotate,
// stop, print, quit. The picture after opening matches the headless run
// pixel for pixel; both turned the picture and printed the page. (How far it
// turns depends on the display's frame rate, so the turned pictures differ.)
TEST(Harness, WindowSessionMatchesTheHeadlessOne) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  std::vector<std::string> script = MenuItem(1);
  script.insert(script.end(), {harness::PickOpenFile("hex_cell.vec"), kStop, "wait 300", "shot opened.png",
                               "key 1", "wait 500", "key  ", "wait 300", "shot stopped.png",
                               kPrint, ListRow(1), kQuit});
  ProgramRun window = RunProgram("window-session", script, true);
  ProgramRun headless = RunProgram("headless-session", script);
  ASSERT_EQ(window.exit_code, 0) << window.errors;
  ASSERT_EQ(headless.exit_code, 0) << headless.errors;
  EXPECT_EQ(FirstDifference(LoadShot(window, "opened.png"), LoadShot(headless, "opened.png")), "");
  for (const ProgramRun* run : {&window, &headless}) {
    EXPECT_NE(run->transcript.find("note: Done !"), std::string::npos) << run->transcript;
    Screen stopped = LoadShot(*run, "stopped.png");
    EXPECT_NE(FirstDifference(stopped, LoadShot(*run, "opened.png"), 69, 57, 583, 444), "") << "turned";
    std::ifstream page(run->workdir + "/PS/VECTOR.PS");
    EXPECT_TRUE(page.good());
  }
}

}  // namespace
}  // namespace orv::harness

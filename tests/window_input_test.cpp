// Taps in a real window: xdotool sends a click's press and release back to
// back, as a touchpad tap does, and the program under Xvfb must act on each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tests/harness.h"

namespace orv {
namespace {

using harness::ProgramRun;

// The pointer to (x, y) of the window, a click without delay, then a rest.
std::string Tap(int x, int y, double then_s) {
  return "xdotool mousemove --window \"$WINDOW\" " + std::to_string(x) + " " + std::to_string(y) +
         " click 1 sleep " + std::to_string(then_s) + "\n";
}

// The same for a harness click ("click X Y").
std::string Tap(const std::string& click, double then_s) {
  int x = 0, y = 0;
  std::sscanf(click.c_str(), "click %d %d", &x, &y);
  return Tap(x, y, then_s);
}

TEST(WindowInput, TapsReachMenusTheChooserAndTheMainLoop) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run or xdotool is not installed";
  // "MAIN", "Open File", the name cubic_f.vec; again on the picture,
  // where the picture's wait looks at the buttons before the main loop does;
  // then "Quit". Each tap rests until the program has looked at the buttons
  // (it reads the pointer's position then), longer where it draws a picture:
  // the rests leave room for the sanitized build on a busy machine, where a
  // tap that comes while the picture is still being drawn ends its wait
  // instead of reaching "MAIN".
  const std::string open = Tap(30, 125, 1.0) + Tap(150, 71, 0);
  const std::string choose = harness::OpenFileChoose(), cubic = harness::PickOpenFile("cubic_f.vec");
  const std::string driver = open + "await_line '" + choose + "'\n" + Tap(cubic, 5.0) +  //
                             open + "await_line '" + choose + "' 2\n" + Tap(cubic, 5.0) + Tap(30, 59, 0);
  ProgramRun run = harness::RunDriven("window-taps", driver);
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  const std::vector<std::string> lines = harness::TranscriptLines(run);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), choose), 2) << run.transcript;
}

// F12 and Print Screen reach the program from the real keyboard; F11 with
// the pointer on the picture does nothing.
TEST(WindowInput, ScreenShotKeysFromTheKeyboard) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run or xdotool is not installed";
  const std::string driver =
      "xdotool key F12\n"
      "await_line 'note: Screen saved as PS\\SCREEN01.PNG'\n"
      "sleep 1.2; xdotool key F11 sleep 0.5 key F11 sleep 0.5 key Print\n"
      "await_line 'note: Screen saved as PS\\SCREEN02.PNG'\n"
      "sleep 1.2\n" +
      Tap(30, 59, 0);
  ProgramRun run = harness::RunDriven("window-screen-shots", driver);
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  const std::vector<std::string> lines = harness::TranscriptLines(run);
  EXPECT_EQ(lines, (std::vector<std::string>{"note: Screen saved as PS\\SCREEN01.PNG",
                                             "note: Screen saved as PS\\SCREEN02.PNG"}))
      << run.transcript;
}

}  // namespace
}  // namespace orv

// Click zones: a pointer position (screen pixels) to a command code, for
// every screen of the program. No state, no drawing.
#pragma once

namespace orv {

enum HitScreen {
  kMainMenuScreen = 1,
  kSettingsScreen = 2,
  kPrintMenuScreen = 3,
  kDiffractionScreen = 4,
  kOperatorScreen = 5,
  kMainScreen = 12,
};

int HitTest(int screen, int x, int y);

}  // namespace orv

// Click zones: a pointer position (screen pixels) to a command, for every
// screen of the program. No state, no drawing.
#pragma once
#include "shell/commands.h"

namespace orv {

enum ClickScreen {
  kMainMenuScreen = 1,
  kSettingsScreen = 2,
  kPrintMenuScreen = 3,
  kDiffractionScreen = 4,
  kOperatorScreen = 5,
  kMainScreen = 12,
};

Command ClickZone(ClickScreen screen, int x, int y);

}  // namespace orv

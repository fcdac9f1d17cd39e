/*
 * Feeds single points of several screens to ClickZone and compares the number Code makes of each
 * result with the one expected. ClickZone gets the screen with the point because numbers are
 * reused: 1 is an answer on the main, diffraction and operator screens alike. One table holds the
 * cases and one loop runs them, so a new case is just a new row.
 */
#include <gtest/gtest.h>

#include "shell/click_zones.h"

namespace orv {
namespace {

// Rows fill this by position, so a field added or moved here shifts the meaning of every row.
struct ZoneCase {
  ClickScreen screen;
  // A want of 0 means the point hits no zone, as in the gap at x = 519 just before zone 18.
  int x, y, want;
};

TEST(ClickZone, ZonesOfEveryScreen) {
  // Many points sit in pairs on either side of a border, so moving a zone by one pixel can fail a
  // row. The list rows at x = 100 fit 300 + (y - 50) / 14 in integer division: y = 63 gives 300,
  // 64 gives 301, and 40 still gives 300 because division rounds toward zero. Main menu row 327 is
  // the exception and answers 333, like a click beside the list. In the operator editor x = 90 to
  // 97 is column 1, so 567 falls in column 60.
  const ZoneCase cases[] = {
      // title strip, and the row above it
      {kMainScreen, 300, 10, 222}, {kMainScreen, 300, 0, 0}, {kDiffractionScreen, 50, 24, 222},
      {kOperatorScreen, 50, 1, 222},
      // main screen buttons
      {kMainScreen, 30, 59, 1}, {kMainScreen, 30, 78, 2}, {kMainScreen, 30, 100, 3}, {kMainScreen, 30, 125, 4},
      {kMainScreen, 10, 215, 5}, {kMainScreen, 40, 215, 6}, {kMainScreen, 30, 215, 0},
      {kMainScreen, 40, 260, 7}, {kMainScreen, 40, 290, 8}, {kMainScreen, 40, 330, 9}, {kMainScreen, 10, 300, 10},
      {kMainScreen, 40, 360, 11}, {kMainScreen, 40, 390, 12}, {kMainScreen, 40, 440, 13},
      {kMainScreen, 100, 460, 14}, {kMainScreen, 200, 460, 15}, {kMainScreen, 300, 460, 16},
      {kMainScreen, 450, 460, 17}, {kMainScreen, 525, 460, 18}, {kMainScreen, 519, 460, 0},
      {kMainScreen, 610, 60, 27},
      // colour column
      {kMainScreen, 595, 54, 100}, {kMainScreen, 595, 77, 100}, {kMainScreen, 595, 78, 101},
      {kMainScreen, 595, 428, 115}, {kMainScreen, 595, 449, 115}, {kMainScreen, 595, 53, 0},
      // lattice rows
      {kMainScreen, 20, 160, 23}, {kMainScreen, 20, 161, 0}, {kMainScreen, 20, 165, 24},
      {kMainScreen, 20, 180, 25}, {kMainScreen, 20, 190, 26},
      // origin diamond
      {kMainScreen, 618, 415, 19}, {kMainScreen, 618, 440, 21}, {kMainScreen, 630, 430, 20},
      {kMainScreen, 605, 430, 22}, {kMainScreen, 618, 430, 0},
      // list screens
      {kMainMenuScreen, 100, 64, 301}, {kMainMenuScreen, 100, 63, 300}, {kMainMenuScreen, 75, 64, 333},
      {kMainMenuScreen, 245, 64, 333}, {kMainMenuScreen, 100, 428, 327 + 6}, {kMainMenuScreen, 100, 440, 327 + 6},
      {kMainMenuScreen, 100, 442, 328}, {kMainMenuScreen, 100, 40, 300}, {kMainMenuScreen, 100, 10, 298},
      {kSettingsScreen, 100, 64, 301}, {kSettingsScreen, 50, 64, 312},
      {kPrintMenuScreen, 100, 92, 303}, {kPrintMenuScreen, 300, 64, 304}, {kPrintMenuScreen, 100, 106, 304},
      // diffraction dialog
      {kDiffractionScreen, 150, 160, 1}, {kDiffractionScreen, 300, 160, 2}, {kDiffractionScreen, 420, 170, 3},
      {kDiffractionScreen, 500, 156, 4}, {kDiffractionScreen, 200, 160, 0}, {kDiffractionScreen, 150, 171, 0},
      // operator editor
      {kOperatorScreen, 450, 430, 1}, {kOperatorScreen, 550, 430, 2}, {kOperatorScreen, 450, 160, 3},
      {kOperatorScreen, 550, 160, 4}, {kOperatorScreen, 200, 430, 5}, {kOperatorScreen, 90, 205, 101},
      {kOperatorScreen, 97, 205, 101}, {kOperatorScreen, 98, 205, 102}, {kOperatorScreen, 81, 205, 100},
      {kOperatorScreen, 90, 211, 201}, {kOperatorScreen, 567, 220, 260},
  };
  // EXPECT lets the remaining rows run after a mismatch, and the message gives screen and point
  // since all rows share this one assertion.
  for (const ZoneCase& c : cases)
    EXPECT_EQ(Code(ClickZone(c.screen, c.x, c.y)), c.want) << "screen " << c.screen << " at (" << c.x << ", " << c.y << ")";
}

}  // namespace
}  // namespace orv

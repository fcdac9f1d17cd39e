#include "shell/hit_test.h"

namespace orv {

namespace {

struct Zone {
  int command, x1, x2, y1, y2;
};

// Main screen, in test order: a later zone that also holds the point wins.
const Zone kMainZones[] = {
    {1, 5, 55, 52, 67},       // "Quit"
    {2, 6, 54, 71, 84},       // "Print"
    {3, 6, 54, 91, 109},      // "SET"
    {4, 6, 54, 116, 134},     // "MAIN"
    {5, 6, 29, 211, 224},     // "-"
    {6, 32, 54, 211, 224},    // "+"
    {7, 26, 54, 246, 274},    // rotation 1
    {8, 26, 54, 279, 307},    // rotation 2
    {9, 26, 54, 313, 339},    // rotation 3
    {10, 6, 21, 246, 339},    // "Stop"
    {11, 26, 54, 345, 372},   // zoom in
    {12, 26, 54, 378, 406},   // zoom out
    {13, 26, 54, 414, 467},   // paper swatch
    {14, 66, 174, 456, 479},  // "Stereo"
    {15, 180, 288, 456, 479}, // "Vectors"
    {16, 294, 401, 456, 479}, // "Numbers"
    {17, 407, 515, 456, 479}, // "Connections"
    {27, 601, 634, 53, 66},   // "NEW"
    {-1, 592, 597, 54, 449},  // colour column: 100 + (y − 53) div 25
    {23, 6, 54, 151, 160},    // "d"
    {24, 6, 54, 162, 170},    // "d*"
    {25, 6, 54, 176, 184},    // "Vi"
    {26, 6, 54, 187, 195},    // "Ve"
    {19, 614, 622, 413, 424}, // origin up
    {21, 614, 622, 436, 444}, // origin down
    {20, 624, 634, 426, 434}, // origin right
    {22, 601, 612, 426, 434}, // origin left
    {18, 522, 630, 456, 479}, // "Background"
};

bool Holds(const Zone& z, int x, int y) { return x >= z.x1 && x <= z.x2 && y >= z.y1 && y <= z.y2; }

int MainScreen(int command, int x, int y) {
  for (const Zone& z : kMainZones)
    if (Holds(z, x, y)) command = z.command >= 0 ? z.command : 100 + (y - 53) / 25;
  return command;
}

int ListScreen(int screen, int command, int x, int y) {
  if (x >= 76 && x <= 244) {
    command = 300 + (y - 50) / 14;  // truncates towards zero
    if (screen == kMainMenuScreen && command == 327) command = 333;
    return command;
  }
  return screen == kMainMenuScreen ? 333 : screen == kSettingsScreen ? 312 : 303;
}

int DiffractionScreen(int command, int x, int y) {
  if (y < 156 || y > 170) return command;
  if (x >= 121 && x <= 179) return 1;
  if (x >= 261 && x <= 319) return 2;
  if (x >= 401 && x <= 459) return 3;
  if (x >= 471 && x <= 529) return 4;
  return command;
}

int OperatorScreen(int command, int x, int y) {
  if (y >= 426 && y <= 439) {
    if (x >= 411 && x <= 489) command = 1;
    if (x >= 501 && x <= 579) command = 2;
  }
  if (y >= 156 && y <= 170) {
    if (x >= 411 && x <= 489) command = 3;
    if (x >= 501 && x <= 579) command = 4;
  }
  if (y >= 426 && y <= 439 && x >= 81 && x <= 399) command = 5;
  if (y >= 201 && y <= 211 && x >= 81 && x <= 567) command = 101 + (x - 90) / 8;
  if (y >= 211 && y <= 227 && x >= 81 && x <= 567) command = 201 + (x - 90) / 8;
  return command;
}

}  // namespace

int HitTest(int screen, int x, int y) {
  int command = (y > 0 && y < 25) ? 222 : 0;
  switch (screen) {
    case kMainScreen: return MainScreen(command, x, y);
    case kMainMenuScreen:
    case kSettingsScreen:
    case kPrintMenuScreen: return ListScreen(screen, command, x, y);
    case kDiffractionScreen: return DiffractionScreen(command, x, y);
    case kOperatorScreen: return OperatorScreen(command, x, y);
    default: return command;
  }
}

}  // namespace orv

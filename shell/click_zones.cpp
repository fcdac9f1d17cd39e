/*
 * Turns a pointer position into a command by comparing it with fixed rectangles, both edges
 * included. ClickZone starts from TitleStrip or None and hands that value to the routine of the
 * current screen. The main, diffraction and operator screens return it unchanged when no rectangle
 * holds the point, while the list screens replace it with an item or a cancel.
 */
#include "shell/click_zones.h"

namespace orv {

namespace {

struct Zone {
  Command command;
  int x1, x2, y1, y2;
};

// A marker and no real command: MainScreen must swap it for a colour before returning. The column
// runs from y 54 to 449, so (54 − 53) / 25 = 0 gives FirstColour and (449 − 53) / 25 = 15 gives
// LastColour.
constexpr Command kColourColumn = static_cast<Command>(-1);  // FirstColour + (y − 53) div 25

// Main screen, in test order: a later zone that also holds the point wins.
const Zone kMainZones[] = {
    {Command::Quit, 5, 55, 52, 67},
    {Command::Print, 6, 54, 71, 84},
    {Command::Settings, 6, 54, 91, 109},
    {Command::MainMenu, 6, 54, 116, 134},
    {Command::SpeedDown, 6, 29, 211, 224},
    {Command::SpeedUp, 32, 54, 211, 224},
    {Command::RotateAboutHorizontal, 26, 54, 246, 274},
    {Command::RotateAboutVertical, 26, 54, 279, 307},
    {Command::RotateInScreenPlane, 26, 54, 313, 339},
    {Command::StopRotation, 6, 21, 246, 339},
    {Command::ZoomIn, 26, 54, 345, 372},
    {Command::ZoomOut, 26, 54, 378, 406},
    {Command::NextPaperColour, 26, 54, 414, 467},
    {Command::ToggleStereo, 66, 174, 456, 479},
    {Command::ToggleVectorLines, 180, 288, 456, 479},
    {Command::ToggleNumbers, 294, 401, 456, 479},
    {Command::ToggleConnections, 407, 515, 456, 479},
    {Command::New, 601, 634, 53, 66},
    {kColourColumn, 592, 597, 54, 449},
    {Command::DirectRow, 6, 54, 151, 160},
    {Command::ReciprocalRow, 6, 54, 162, 170},
    {Command::InternalSpace, 6, 54, 176, 184},
    {Command::ExternalSpace, 6, 54, 187, 195},
    {Command::OriginUp, 614, 622, 413, 424},
    {Command::OriginDown, 614, 622, 436, 444},
    {Command::OriginRight, 624, 634, 426, 434},
    {Command::OriginLeft, 601, 612, 426, 434},
    {Command::ToggleRear, 522, 630, 456, 479},
};

bool Holds(const Zone& z, int x, int y) { return x >= z.x1 && x <= z.x2 && y >= z.y1 && y <= z.y2; }

Command MainScreen(Command command, int x, int y) {
  for (const Zone& z : kMainZones)
    if (Holds(z, x, y)) command = z.command != kColourColumn ? z.command : Nth(Command::FirstColour, (y - 53) / 25);
  return command;
}

// Item k of a list screen is 300 + k, also above the first item and below the last.
Command ListScreen(ClickScreen screen, Command command, int x, int y) {
  if (x >= 76 && x <= 244) {
    // Rows are 14 pixels high: y 64 to 77 gives 301 and y 78 starts 302. Truncation makes 300
    // wider, y 37 to 63, and no command has that number.
    command = static_cast<Command>(300 + (y - 50) / 14);  // truncates towards zero
    // Row 27, y 428 to 441, follows ScaleVectors (326), but MenuCancel is numbered 333, so the row
    // is mapped by hand.
    if (screen == kMainMenuScreen && command == static_cast<Command>(327)) command = Command::MenuCancel;
    return command;
  }
  return screen == kMainMenuScreen  ? Command::MenuCancel
         : screen == kSettingsScreen ? Command::SettingsCancel
                                     : Command::PrintCancel;
}

Command DiffractionScreen(Command command, int x, int y) {
  // The zones lie one pixel inside the buttons DrawDiffractionDialog draws at x 120, 260, 400 and
  // 470; a button moved there must be moved here too.
  if (y < 156 || y > 170) return command;
  if (x >= 121 && x <= 179) return Command::DiffractionHmax;
  if (x >= 261 && x <= 319) return Command::DiffractionFmin;
  if (x >= 401 && x <= 459) return Command::DiffractionMarks;
  if (x >= 471 && x <= 529) return Command::DiffractionOkay;
  return command;
}

Command OperatorScreen(Command command, int x, int y) {
  if (y >= 426 && y <= 439) {
    if (x >= 411 && x <= 489) command = Command::OperatorsAll;
    if (x >= 501 && x <= 579) command = Command::OperatorsClear;
  }
  if (y >= 156 && y <= 170) {
    if (x >= 411 && x <= 489) command = Command::OperatorsCancel;
    if (x >= 501 && x <= 579) command = Command::OperatorsOkay;
  }
  if (y >= 426 && y <= 439 && x >= 81 && x <= 399) command = Command::OperatorsInversionCentre;
  // An operator is 8 pixels wide: x 98 gives 8 / 8 = 1, operator 2, and x 567 gives 59, operator
  // 60.
  if (y >= 201 && y <= 211 && x >= 81 && x <= 567) command = Nth(Command::FirstOperator, (x - 90) / 8);
  // Both rows hold y 211; this later test wins there, so the inverted form is taken.
  if (y >= 211 && y <= 227 && x >= 81 && x <= 567) command = Nth(Command::FirstInvertedOperator, (x - 90) / 8);
  return command;
}

}  // namespace

Command ClickZone(ClickScreen screen, int x, int y) {
  Command command = (y > 0 && y < 25) ? Command::TitleStrip : Command::None;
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

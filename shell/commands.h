// The program's commands by name. A value is the number the click zones
// (shell/click_zones.h) and the key table give for it; each screen numbers its
// own commands, so values repeat across screens (1 is "Quit" on the main
// screen and "hmax" in the diffraction dialog). A number no zone names (a
// click between menu items, for instance) is still a Command and does nothing.
#pragma once

namespace orv {

enum class Command : int {
  None = 0,                     // no zone: nothing
  TitleStrip = 222,             // the strip above the work area: nothing

  // The main screen.
  Quit = 1,
  Print = 2,                    // the print menu
  Settings = 3,                 // the settings panel ("SET")
  MainMenu = 4,                 // "MAIN", or a right click in the picture
  SpeedDown = 5,
  SpeedUp = 6,
  RotateAboutHorizontal = 7,    // rotation buttons 1 to 3
  RotateAboutVertical = 8,
  RotateInScreenPlane = 9,
  StopRotation = 10,
  ZoomIn = 11,
  ZoomOut = 12,
  NextPaperColour = 13,         // the paper swatch
  ToggleStereo = 14,
  ToggleVectorLines = 15,
  ToggleNumbers = 16,
  ToggleConnections = 17,
  ToggleRear = 18,              // "Background"
  OriginUp = 19,
  OriginRight = 20,
  OriginDown = 21,
  OriginLeft = 22,
  DirectRow = 23,               // "d" and "d*": either switches between the
  ReciprocalRow = 24,           // direct and the reciprocal lattice
  InternalSpace = 25,           // "Vi"
  ExternalSpace = 26,           // "Ve"
  New = 27,                     // "NEW": the workspace reset
  NextStructureStyle = 30,      // key T: a structure's wire, balls and sticks, ellipsoids
  ToggleCell = 31,              // key U: a structure's unit cell shown or hidden
  ViewAlong = 32,               // key L: look along [u v w] or onto (h k l)
  FirstColour = 100,            // the colour column: FirstColour + colour, 0 to 15
  LastColour = 115,

  // The main menu, in the order of its items.
  OpenFile = 301,
  SaveFile = 302,
  SaveAs = 303,
  ImportFile = 304,
  AddVector = 305,
  DeleteVector = 306,
  UndeleteVector = 307,
  ConnectVectors = 308,
  DisconnectVectors = 309,
  ShiftByVector = 310,
  IndicesOfVector = 311,
  LengthOfVector = 312,
  AngleOfVectors = 313,
  DistanceOfVectors = 314,
  ShortestConnection = 315,
  VertexTiling = 316,
  DeleteShorterThan = 317,
  DeleteLongerThan = 318,
  SymmetryOperation = 319,
  EditOperators = 320,
  Transformation = 321,
  Diffraction = 322,            // "3D Diffraction"
  LinearCombination = 323,
  ChooseComponents = 324,
  ShowPolyhedra = 325,
  ScaleVectors = 326,
  MenuCancel = 333,             // "Cancel", or a click beside the menu

  // The print menu.
  PrintSave = 301,
  PrintSaveAs = 302,
  PrintFigure = 303,            // the picture alone, as a figure for a paper
  PrintCancel = 304,            // also a click beside the menu

  // The settings panel: the mode and lattice switches, the value rows 1 to 8
  // (what a row asks depends on the mode) and the three buttons at the end.
  SettingsMode = 301,
  SettingsRow1 = 302,
  SettingsRow2 = 303,
  SettingsRow3 = 304,
  SettingsRow4 = 305,
  SettingsRow5 = 306,
  SettingsRow6 = 307,
  SettingsRow7 = 308,
  SettingsRow8 = 309,
  SettingsLattice = 310,
  SettingsReset = 311,
  SettingsCancel = 312,         // also a click beside the panel
  SettingsOkay = 313,

  // The diffraction dialog.
  DiffractionHmax = 1,
  DiffractionFmin = 2,
  DiffractionMarks = 3,         // circles or pixels
  DiffractionOkay = 4,

  // The operator editor.
  OperatorsAll = 1,
  OperatorsClear = 2,
  OperatorsCancel = 3,
  OperatorsOkay = 4,
  OperatorsInversionCentre = 5,
  FirstOperator = 101,          // the first selection row: FirstOperator + k − 1 for operator k
  FirstInvertedOperator = 201,  // the second row, the operators' inverted forms
};

constexpr int Code(Command c) { return static_cast<int>(c); }

// The command k places after first (a colour, an operator of a row).
constexpr Command Nth(Command first, int k) { return static_cast<Command>(Code(first) + k); }

}  // namespace orv

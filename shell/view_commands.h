// The cores of the main screen's view commands: they change the Workspace
// and draw nothing. A false result means the command was refused (the shell beeps).
#pragma once
#include <string>

#include "model/workspace.h"
#include "shell/commands.h"

namespace orv {

constexpr int kMaxRotationSpeed = 255;

// The axes as the rotation increments hold them.
enum class RotationAxis { ScreenPlane = 0, Horizontal = 1, Vertical = 2 };
enum class ViewFlag { Stereo, VectorLines, Numbers, Connections, Rear };
enum class OriginStep { Up, Right, Down, Left };  // 50 pixels

bool SpeedDown(Workspace& ws);                            // refused at speed 1
bool SpeedUp(Workspace& ws);                              // refused at 255
void StartRotation(Workspace& ws, RotationAxis axis, int buttons);  // buttons 1 or 2 choose the sense
void StopRotation(Workspace& ws);
bool ZoomIn(Workspace& ws);                               // refused at 50
bool ZoomOut(Workspace& ws);                              // refused at 1
void NextPaperColour(Workspace& ws);                      // 0, 1, …, 15, 0; remembered across "NEW"
void ToggleView(Workspace& ws, ViewFlag flag);
void MoveOrigin(Workspace& ws, OriginStep step);
void ToggleReciprocal(Workspace& ws);
void ShowSpace(Workspace& ws, bool internal);
bool ColourVector(Workspace& ws, int number, int colour); // false when no vector carries the number
// A structure's next style (wire, balls, ellipsoids, wire, ...) and its
// cell shown or hidden; the text the message line shows of it, or "" (refused)
// when the picture is no structure.
std::string NextStructureStyle(Workspace& ws);
std::string ToggleCell(Workspace& ws);

// The main loop's key table: may replace the command and the button state.
// Returns true when the key toggles the reflection pixels instead ("X").
bool ApplyKeyTable(int key, Command& command, int& buttons);

}  // namespace orv

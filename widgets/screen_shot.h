// Screen shots from the keyboard: F12 or Print Screen saves the whole screen
// as it stands into PS\ as a PNG under the first free name SCREEN01.PNG ..
// SCREEN99.PNG, and the note line says which.
#pragma once
#include <string>
#include <vector>

#include "widgets/ui.h"

namespace orv {

constexpr int kScreenShotLimit = 99;

// The first of SCREEN01.PNG .. SCREEN99.PNG that no name in `taken` is, in
// any letter case; "" when all are.
std::string FreeScreenShotName(const std::vector<std::string>& taken);

// Whether `key`, just read, is the 0 of F12 or Print Screen; if so, its scan
// code is read as well.
bool ScreenShotKeyTaken(Ui& ui, int key);

// Writes the screen, without the pointer, into PS\ (made when missing), then
// shows its name in the note line for a second; a message box when no name
// is free or the file cannot be written. The screen is as it was afterwards.
void SaveScreenShot(Ui& ui);

}  // namespace orv

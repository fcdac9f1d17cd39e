/*
 * Saves the screen's pixels to a numbered PNG and tells the user the result. A wait that has read
 * an extended key asks ScreenShotKeyTaken whether it starts a screen shot key, and on true calls
 * SaveScreenShot. That picks a free name, makes the folder, writes the file and only then draws a
 * note or box, so the message is not in the picture.
 */
#include "widgets/screen_shot.h"

#include <algorithm>
#include <cstdio>

#include "platform/keys.h"
#include "platform/paths.h"
#include "platform/png.h"
#include "widgets/input.h"
#include "widgets/popup.h"
#include "widgets/work_area.h"

namespace orv {

namespace {

constexpr int kNoteMs = 1000;

std::string ScreenShotName(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "SCREEN%02d.PNG", number);
  return name;
}

bool SameNameInAnyCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && MatchesMask(a, b);
}

// The note (or the box of a refusal) in the work area, as everywhere else,
// whatever viewport the wait that saw the key had left.
void Tell(Ui& ui, const std::string& text, bool refused) {
  const Viewport kept = ui.g.viewport();
  UseWorkArea(ui);
  if (refused) {
    MessageBox(ui, text);
  } else {
    ShowNote(ui, text);
    ui.machine.Delay(kNoteMs);
    CloseNote(ui);
  }
  ui.g.SetViewport(kept.x1, kept.y1, kept.x2, kept.y2, kept.clip);
}

}  // namespace

// Gaps are filled first: with numbers 1 and 3 taken, the result is SCREEN02.PNG.
std::string FreeScreenShotName(const std::vector<std::string>& taken) {
  for (int number = 1; number <= kScreenShotLimit; ++number) {
    const std::string name = ScreenShotName(number);
    const bool used = std::any_of(taken.begin(), taken.end(),
                                  [&](const std::string& t) { return SameNameInAnyCase(t, name); });
    if (!used) return name;
  }
  return "";
}

bool ScreenShotKeyTaken(Ui& ui, int key) {
  if (key != kKeyExtended) return false;
  // The scan code is looked at before it is read, so that of any other extended key stays waiting
  // for the caller.
  const int scan = ui.machine.NextKey();
  if (scan != kScanF12 && scan != kScanPrintScreen) return false;
  ReadKeyByte(ui);
  return true;
}

void SaveScreenShot(Ui& ui) {
  const std::string name = FreeScreenShotName(ListFiles("PS\\SCREEN*.PNG"));
  if (name.empty()) {
    Tell(ui, "PS\\SCREEN01.PNG to SCREEN99.PNG are all taken !", true);
    return;
  }
  const std::string dos_name = "PS\\" + name;
  std::string error;
  // The order matters: the file is tried only once the folder is there, and either failure ends in
  // the same message.
  if (!MakeFolder("PS") || !WritePng(HostPath(dos_name), ui.g.pixels(), kScreenWidth, kScreenHeight, &error)) {
    Tell(ui, "Cannot write " + dos_name + " !", true);
    return;
  }
  Tell(ui, "Screen saved as " + dos_name, false);
}

}  // namespace orv

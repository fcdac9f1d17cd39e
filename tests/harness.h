// Runs the real program from a script of keys and clicks, headless (or in a
// window under Xvfb), in a fresh working folder made from data/, and reads
// back its exit code, transcript and screenshots.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/workspace.h"
#include "widgets/ui.h"

namespace orv::harness {

struct ProgramRun {
  int exit_code = -1;
  std::string dir;         // where the program started; shots land here
  std::string workdir;     // its working folder (a copy of data/)
  std::string transcript;  // every line the program showed
  std::string errors;      // its standard error
};

struct Screen {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  int Colour(int x, int y) const;  // palette number of a pixel; −1 when not a palette colour
  bool ok() const { return width == 640 && height == 480; }
};

// One script line per element. `window` runs the SDL back end under xvfb-run.
ProgramRun RunProgram(const std::string& name, const std::vector<std::string>& script, bool window = false,
               const std::string& extra_args = "--seed 1");
// The program in a 640 × 480 window under Xvfb without a script, while the
// shell lines of `driver` run beside it on the same display (xdotool): $WINDOW
// is the program's window, the pointer already rests in it, and
// `await_line TEXT [N]` waits (at most 5 s) until the transcript holds the
// line TEXT (N times). The program gets at most 45 s (the sanitized build,
// beside other tests, may need more than 20); exit code 124 when it did not
// end by then.
ProgramRun RunDriven(const std::string& name, const std::string& driver);
// The same program in this process on a headless machine, with `prepare`
// run just before the main loop (to load a fixture); *ws_out gets the final Workspace.
ProgramRun RunInProcess(const std::string& name, const std::vector<std::string>& script,
                        const std::function<void(Workspace&, Ui&)>& prepare, Workspace* ws_out = nullptr);
Screen LoadShot(const ProgramRun& run, const std::string& file);
std::vector<std::string> TranscriptLines(const ProgramRun& run);
// Script lines that click a button of the main screen.
inline constexpr char kQuit[] = "click 30 59";
inline constexpr char kPrint[] = "click 30 78";
inline constexpr char kSet[] = "click 30 100";
inline constexpr char kMain[] = "click 30 125";
inline constexpr char kStop[] = "click 10 300";  // the rotations' "Stop"
inline constexpr char kDStar[] = "click 30 166";  // "d*"
inline constexpr char kVi[] = "click 30 180";
inline constexpr char kVe[] = "click 30 191";
// A click amid the screen, which closes a message box.
inline constexpr char kCloseBox[] = "click 320 320";
// The okay and cancel buttons of the diffraction dialog and the operator editor.
inline constexpr char kDiffractionOkay[] = "click 500 163";
inline constexpr char kOperatorsOkay[] = "click 540 162";
inline constexpr char kOperatorsCancel[] = "click 450 162";

// Row `item` (from 1) of the main menu or the print menu as it stands.
std::string ListRow(int item);
// Row `row` (from 0) of the settings panel as it stands.
std::string SettingsRow(int row);
// Script lines: "MAIN" and then main-menu item `item` (from 1); "Print" and
// then print-menu item `item`; the click that picks name `index` (from 1) of
// `count` names in the file chooser.
std::vector<std::string> MenuItem(int item);
std::vector<std::string> PrintItem(int item);
// Main-menu item `item`, then the script lines of its answers.
std::vector<std::string> Menu(int item, std::vector<std::string> answers = {});
// Parts of a script, one after the other.
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts);
std::string PickName(int index, int count);
// The click that picks `name` in "Open File"'s list of the shipped working
// folder: its vector files and CIFs (VECTOR/) and quasicrystal models
// (QUASI/), sorted as the program sorts them, with `added` (files a test
// made) among them.
std::string PickOpenFile(const std::string& name, const std::vector<std::string>& added = {});
// That list's names.
std::vector<std::string> OpenFileNames(const std::vector<std::string>& added = {});
// The transcript's line for that list: "choose: N files".
std::string OpenFileChoose(const std::vector<std::string>& added = {});
// The same for "3D Diffraction"'s list: the pattern files and CIFs of DIFF/
// and the quasicrystal models of QUASI/.
std::string PickDiffractionFile(const std::string& name, const std::vector<std::string>& added = {});
std::string DiffractionChoose(const std::vector<std::string>& added = {});
// Pixels of a palette colour inside the drawing area (its frame left out).
int PixelsOfColour(const Screen& s, int colour);
// First differing pixel of two screens inside the rectangle, or "" when they agree.
std::string FirstDifference(const Screen& a, const Screen& b, int x1 = 0, int y1 = 0, int x2 = 639, int y2 = 479);

}  // namespace orv::harness

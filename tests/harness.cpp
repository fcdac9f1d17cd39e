/*
 * Drives the program in one of three ways: as a child process fed a script, as a child with shell
 * commands working its window, or inside the test process on a headless machine. Each way starts
 * with a fresh temporary folder, writes its input there, copies data/ into a work subfolder, and
 * afterwards gathers the output files into a ProgramRun. Shots are then loaded from that run's
 * folder and compared pixel by pixel. The remaining functions turn menu rows and file names into
 * click lines, so their numbers must follow the program's screen layout and its sort order.
 */
#include "tests/harness.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/png.h"
#include "shell/app.h"

namespace fs = std::filesystem;

namespace orv::harness {

// A file that cannot be opened reads as an empty string, so a run that wrote no transcript looks
// the same as one that showed nothing.
static std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The folders of this process's runs go when its tests have passed; after a
// failure they stay for a look at the shots and transcripts.
class RunFolders : public ::testing::Environment {
 public:
  // The list is built on first use, so it does not depend on the order in which static objects are
  // initialized.
  static std::vector<std::string>& List() {
    static std::vector<std::string> list;
    return list;
  }
  void TearDown() override {
    if (::testing::UnitTest::GetInstance()->Failed()) return;
    // With an error code, remove_all reports a failed deletion there instead of throwing out of
    // the teardown.
    std::error_code ec;
    for (const std::string& dir : List()) fs::remove_all(dir, ec);
  }
};
// GoogleTest takes ownership of the environment; the variable exists so that the registration runs
// before main.
[[maybe_unused]] static ::testing::Environment* const kRunFolders =
    ::testing::AddGlobalTestEnvironment(new RunFolders);

// xvfb-run with a display of its own: -a alone searches from :99, and two
// test processes that start at once can take the same number (the second
// server fails, and its program finds no display); each process searches
// from a number of its own.
static std::string XvfbRun() {
  // Process 12345 starts at 100 + 345 = 445, and -a moves on from there if that number is taken.
  // The trailing space lets the caller append its command directly.
  return "xvfb-run -a -n " + std::to_string(100 + getpid() % 4000) + " -s '-screen 0 1280x1024x24' ";
}

// Within one process the name alone tells folders apart: a second run under the same name deletes
// the first one's files, so runs to be compared need different names.
static std::string FreshDir(const std::string& name) {
  std::string dir = (fs::temp_directory_path() / ("orvanta-" + name + "-" + std::to_string(getpid()))).string();
  fs::remove_all(dir);
  fs::create_directories(dir);
  RunFolders::List().push_back(dir);
  return dir;
}

// The coordinates must lie inside a loaded picture, as nothing here checks them.
int Screen::Colour(int x, int y) const {
  uint32_t c = rgb[static_cast<size_t>(y) * width + x];
  for (int k = 0; k < 16; ++k)
    if (kVgaPalette[k] == c) return k;
  return -1;
}

int PixelsOfColour(const Screen& s, int colour) {
  int n = 0;
  for (int y = 58; y <= 442; ++y)
    for (int x = 70; x <= 582; ++x) n += s.Colour(x, y) == colour;
  return n;
}

ProgramRun RunProgram(const std::string& name, const std::vector<std::string>& script, bool window,
               const std::string& extra_args) {
  ProgramRun run;
  run.dir = FreshDir(name);
  run.workdir = run.dir + "/work";
  fs::copy(std::string(ORVANTA_SOURCE_DIR) + "/data", run.workdir, fs::copy_options::recursive);
  {
    // The inner block closes the stream, so the whole script is on disk before the program starts.
    std::ofstream out(run.dir + "/script.txt");
    for (const std::string& line : script) out << line << "\n";
  }
  std::string command = "cd '" + run.dir + "' && ";
  // In a sanitized build the X libraries SDL loads and unloads again leave
  // allocations behind that LeakSanitizer can no longer name; the headless
  // runs check the program's own memory.
  if (window) command += "SDL_AUDIODRIVER=dummy LSAN_OPTIONS=detect_leaks=0 " + XvfbRun();
  // The extra arguments stay unquoted so that the shell splits them into separate options.
  command += std::string("'") + ORVANTA_BINARY + "'" + (window ? "" : " --headless") +
             " --workdir work --script script.txt --transcript transcript.txt " + extra_args +
             " 2> errors.txt";
  int status = std::system(command.c_str());
  // system() returns a wait status, not an exit code; -1 stands for a shell that did not exit
  // normally.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.transcript = ReadAll(run.dir + "/transcript.txt");
  run.errors = ReadAll(run.dir + "/errors.txt");
  return run;
}

ProgramRun RunDriven(const std::string& name, const std::string& driver) {
  ProgramRun run;
  run.dir = FreshDir(name);
  run.workdir = run.dir + "/work";
  fs::copy(std::string(ORVANTA_SOURCE_DIR) + "/data", run.workdir, fs::copy_options::recursive);
  {
    std::ofstream out(run.dir + "/session.sh");
    // The program runs in the background so the driver can work beside it, and the final wait
    // makes its status that of the session; this is how timeout's 124 reaches exit_code. Reading
    // the transcript through cat lets grep print 0 while the file does not exist yet, which keeps
    // the comparison numeric.
    out << "timeout 45 '" << ORVANTA_BINARY
        << "' --workdir work --transcript transcript.txt --seed 1 --scale 1 2> errors.txt &\n"
           "program=$!\n"
           "await_line() {\n"
           "  for i in $(seq 100); do\n"
           "    [ \"$(cat transcript.txt 2>/dev/null | grep -cxF \"$1\")\" -ge \"${2:-1}\" ] && return 0\n"
           "    sleep 0.05\n"
           "  done\n"
           "  return 1\n"
           "}\n"
           // A search can fail while windows come and go; it is asked again.
           "for i in $(seq 100); do\n"
           "  WINDOW=$(xdotool search --onlyvisible --name '^Orvanta$' 2>/dev/null | head -n 1)\n"
           "  [ -n \"$WINDOW\" ] && break\n"
           "  sleep 0.05\n"
           "done\n"
           // SDL drops a click that comes right after the window took the focus.
           "xdotool mousemove --window \"$WINDOW\" 320 240 sleep 0.2\n"
        << driver << "\nwait $program\n";
  }
  std::string command = "cd '" + run.dir + "' && SDL_AUDIODRIVER=dummy LSAN_OPTIONS=detect_leaks=0 " + XvfbRun() +
                        "sh session.sh > driver.txt 2>&1";
  int status = std::system(command.c_str());
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.transcript = ReadAll(run.dir + "/transcript.txt");
  run.errors = ReadAll(run.dir + "/errors.txt") + ReadAll(run.dir + "/driver.txt");
  return run;
}

ProgramRun RunInProcess(const std::string& name, const std::vector<std::string>& script,
                        const std::function<void(Workspace&, Ui&)>& prepare, Workspace* ws_out) {
  ProgramRun run;
  run.dir = FreshDir(name);
  {
    std::ofstream out(run.dir + "/script.txt");
    for (const std::string& line : script) out << line << "\n";
  }
  MachineOptions options;
  options.headless = true;
  options.script_path = run.dir + "/script.txt";
  options.transcript_path = run.dir + "/transcript.txt";
  options.base_dir = run.dir;
  options.seed = 1;
  options.seed_given = true;
  std::unique_ptr<Machine> machine = MakeMachine(options, &run.errors);
  // Without a machine, exit_code keeps its initial -1 and workdir stays empty.
  if (!machine) return run;
  run.workdir = run.dir + "/work";
  fs::copy(std::string(ORVANTA_SOURCE_DIR) + "/data", run.workdir, fs::copy_options::recursive);
  // The current folder belongs to the whole process, so it is put back after the run for the tests
  // that follow.
  const fs::path started_in = fs::current_path();
  fs::current_path(run.workdir);  // the program's files are relative to its working folder
  Ui ui(*machine);
  auto ws = std::make_unique<Workspace>();
  try {
    // The qualifier picks the program's own main loop rather than the harness function of the same
    // name.
    run.exit_code = orv::RunProgram(*ws, ui, prepare);
  } catch (const ScriptExhausted&) {
    // A script that runs out gives 3 here, the same code the separate process ends with.
    run.exit_code = 3;
  }
  fs::current_path(started_in);
  run.transcript = ReadAll(run.dir + "/transcript.txt");
  if (ws_out) *ws_out = *ws;
  return run;
}

Screen LoadShot(const ProgramRun& run, const std::string& file) {
  Screen s;
  std::string error;
  // Zero sizes make ok() false after a failed read, whatever was filled in before the failure.
  if (!ReadPng(run.dir + "/" + file, s.rgb, s.width, s.height, &error)) s.width = s.height = 0;
  return s;
}

std::vector<std::string> TranscriptLines(const ProgramRun& run) {
  std::vector<std::string> lines;
  std::istringstream in(run.transcript);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The corners are inclusive and the search goes row by row, so the topmost difference is reported,
// leftmost within its row. Raw colours are compared; two different ones outside the palette both
// print as -1.
std::string FirstDifference(const Screen& a, const Screen& b, int x1, int y1, int x2, int y2) {
  if (a.width != b.width || a.height != b.height) return "screens differ in size";
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (a.rgb[static_cast<size_t>(y) * a.width + x] != b.rgb[static_cast<size_t>(y) * b.width + x]) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "(%d, %d): colour %d versus %d", x, y, a.Colour(x, y), b.Colour(x, y));
        return buf;
      }
  return "";
}

// Rows are 14 pixels apart: item 21 gives 57 + 294, so "click 150 351".
std::string ListRow(int item) { return "click 150 " + std::to_string(57 + 14 * item); }

std::string SettingsRow(int row) { return "click 150 " + std::to_string(70 + 14 * row); }

std::vector<std::string> MenuItem(int item) { return {kMain, ListRow(item)}; }

std::vector<std::string> PrintItem(int item) { return {kPrint, ListRow(item)}; }

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<std::string> Menu(int item, std::vector<std::string> answers) { return Joined({MenuItem(item), answers}); }

// Names fill the columns from top to bottom. With 10 names, 2.5 rounds to the even 2 (the default
// rounding mode), which makes 3 rows; index 8 then falls in column 2, row 1, giving "click 360
// 109". Rounding halves upward would make 4 rows and hit another name.
std::string PickName(int index, int count) {
  int rows = static_cast<int>(std::nearbyint(count / 4.0)) + 1;
  int column = (index - 1) / rows, row = (index - 1) % rows;
  return "click " + std::to_string(60 + 150 * column) + " " + std::to_string(99 + 10 * row);
}

namespace {

using Folders = std::vector<std::pair<const char*, std::vector<std::string>>>;
// Endings are written in lower case because each file's extension is lowered before the
// comparison.
const Folders kOpenFileFolders = {{"VECTOR", {".vec", ".cif"}}, {"QUASI", {".qc"}}};
const Folders kDiffractionFolders = {{"DIFF", {".hkl", ".cif"}}, {"QUASI", {".qc"}}};

// The names a chooser lists from the shipped working folder's `folders`
// (by extension, in any letter case) with `added`, sorted as the program sorts them.
std::vector<std::string> ChooserNames(const Folders& folders, const std::vector<std::string>& added) {
  namespace fs = std::filesystem;
  auto lower = [](std::string s) {
    // The cast matters for bytes above 127: tolower is undefined for negative values other than
    // EOF.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::vector<std::string> names = added;
  // This reads the source folder, not a run's copy, so files a test creates have to come in
  // through `added`.
  const std::string data = std::string(ORVANTA_SOURCE_DIR) + "/data/";
  for (const auto& [folder, endings] : folders)
    for (const auto& entry : fs::directory_iterator(data + folder)) {
      const std::string ext = lower(entry.path().extension().string());
      if (entry.is_regular_file() && std::find(endings.begin(), endings.end(), ext) != endings.end())
        names.push_back(entry.path().filename().string());
    }
  // Directory order is unspecified, and unique removes only neighbours; sorting first brings
  // together a name found in both folders or also given in `added`.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  // Being stable, this second sort keeps the byte order among names that differ only in case:
  // "A.vec" stays before "a.vec".
  std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
  return names;
}

// The name must be in the list; a missing one would yield the position after the last entry.
std::string PickIn(const std::vector<std::string>& names, const std::string& name) {
  const auto at = std::find(names.begin(), names.end(), name);
  return PickName(static_cast<int>(at - names.begin()) + 1, static_cast<int>(names.size()));
}

}  // namespace

std::vector<std::string> OpenFileNames(const std::vector<std::string>& added) {
  return ChooserNames(kOpenFileFolders, added);
}

std::string PickDiffractionFile(const std::string& name, const std::vector<std::string>& added) {
  return PickIn(ChooserNames(kDiffractionFolders, added), name);
}

// The count is taken after duplicates are merged, so an added name that is already shipped does
// not raise it.
std::string DiffractionChoose(const std::vector<std::string>& added) {
  return "choose: " + std::to_string(ChooserNames(kDiffractionFolders, added).size()) + " files";
}

std::string OpenFileChoose(const std::vector<std::string>& added) {
  return "choose: " + std::to_string(OpenFileNames(added).size()) + " files";
}

// One extra file can shift both the row count and the positions, so `added` must match what the
// working folder holds at that moment.
std::string PickOpenFile(const std::string& name, const std::vector<std::string>& added) {
  return PickIn(OpenFileNames(added), name);
}

}  // namespace orv::harness

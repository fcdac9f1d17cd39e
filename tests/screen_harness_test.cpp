// The main screen's own texts as the user sees them: the counters in the mode
// box and the notes shown while a long operation runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/device_machine.h"
#include "platform/input_script.h"
#include "shell/app.h"
#include "shell/main_screen.h"
#include "shell/viewer.h"
#include "tests/harness.h"
#include "view/projection.h"
#include "widgets/work_area.h"

namespace orv {
namespace {

using harness::LoadShot;
using harness::ProgramRun;
using harness::Screen;
using harness::kQuit;

TEST(Counters, LargeCountsAreShownInMillions) {
  const struct { int count; const char* text; } cases[] = {
      {0, "0 "},         {999999, "999999 "}, {1000000, "1.0M "}, {1299999, "1.2M "},
      {9999999, "9.9M "}, {10000000, "10M "},  {123456789, "123M "}, {INT_MAX, "2147M "},
  };
  for (const auto& c : cases) EXPECT_EQ(CounterText(c.count), c.text) << c.count;
}

// A million vectors and two and a half million connections.
void Crowd(Workspace& ws, Ui& ui) {
  std::vector<VectorEntry> entries(1000000);
  ws.store.BuildVectorList(entries, 3);
  ws.store.connections.assign(2500000, ConnectionNode{1, 2, 10});
  ws.settings.show_vector_lines = ws.settings.show_numbers = ws.settings.show_connections = false;
  ProjectPicture(ws);
  DrawModeBox(ui, ws);
  UseWorkArea(ui);
  DrawMonoView(ws, ui);
}

std::vector<std::string> OpenCubicF() {
  std::vector<std::string> s = harness::MenuItem(1);
  s.push_back(harness::PickOpenFile("cubic_f.vec"));
  return s;
}

// The two counter columns, their labels below them (screen rows).
constexpr int kColumnsLeft = 600, kColumnsRight = 635, kCountersTop = 178 + 25, kLabelsTop = 276 + 25,
              kLabelsBottom = 378 + 25;

TEST(Counters, MillionsStayAboveTheirLabelsAndLeaveNothingBehind) {
  std::vector<std::string> script = {"shot crowd.png"};
  for (const std::string& line : OpenCubicF()) script.push_back(line);
  script.insert(script.end(), {"shot cubic.png", kQuit});
  ProgramRun crowd = harness::RunInProcess("counters", script, Crowd);
  ASSERT_EQ(crowd.exit_code, 0) << crowd.errors;
  // The same file opened on a screen that never showed a large count.
  script = OpenCubicF();
  script.insert(script.end(), {"shot cubic.png", kQuit});
  ProgramRun plain = harness::RunProgram("counters-plain", script);
  ASSERT_EQ(plain.exit_code, 0) << plain.errors;
  Screen big = LoadShot(crowd, "crowd.png"), after = LoadShot(crowd, "cubic.png"), reference = LoadShot(plain, "cubic.png");
  ASSERT_TRUE(big.ok() && after.ok() && reference.ok());
  EXPECT_NE(harness::FirstDifference(big, reference, kColumnsLeft, kCountersTop, kColumnsRight, kLabelsTop - 1), "");
  EXPECT_EQ(harness::FirstDifference(big, reference, kColumnsLeft, kLabelsTop, kColumnsRight, kLabelsBottom), "")
      << "a large count runs over its label";
  EXPECT_EQ(harness::FirstDifference(after, reference, kColumnsLeft, kCountersTop, kColumnsRight, kLabelsBottom), "")
      << "the large count left pixels behind";
}

// A machine with a display that tells the test of every frame it presents.
// Program time is virtual; a wait for events passes its time at once, and a
// run still going after ten minutes of it has lost its script (exit code 3).
class PresentRecorder : public DeviceMachine {
 public:
  PresentRecorder(const MachineOptions& options, std::unique_ptr<ScriptPlayer> script,
                  std::function<void()> on_present)
      : DeviceMachine(options, std::move(script)), on_present_(std::move(on_present)) {}
  void Tone(int, int) override {}

 protected:
  uint64_t Now() override { return clock_; }
  void PollTick() override {
    if (++clock_ > 600000) throw ScriptExhausted{};
  }
  void PumpEvents(int wait_ms) override { clock_ += uint64_t(wait_ms > 0 ? wait_ms : 0); }
  bool HasDisplay() const override { return true; }
  void Present(const uint8_t*) override { on_present_(); }

 private:
  std::function<void()> on_present_;
  uint64_t clock_ = 0;
};

std::string LastLine(const std::string& path) {
  std::ifstream in(path);
  std::string line, last;
  while (std::getline(in, line)) last = line;
  return last;
}

struct NoteRun {
  int exit_code = -1;
  std::vector<int> counts;  // the vector count at each frame presented with the note up
  int final_count = 0;
  std::string transcript;
};

// Runs the program on a PresentRecorder in a fresh copy of data/, noting the
// frames presented while `note` was the last text shown and its box was up.
NoteRun RunWatchingNote(const std::string& name, const std::vector<std::string>& lines, const std::string& note) {
  NoteRun run;
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("orvanta-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(std::string(ORVANTA_SOURCE_DIR) + "/data", dir / "work", fs::copy_options::recursive);
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  std::vector<ScriptCommand> commands;
  std::string error;
  EXPECT_TRUE(ParseScript(text, name, commands, &error)) << error;
  MachineOptions options;
  options.transcript_path = (dir / "transcript.txt").string();
  options.seed = 1;
  options.seed_given = true;
  Workspace ws;
  Ui* ui_seen = nullptr;
  PresentRecorder machine(options, std::make_unique<ScriptPlayer>(std::move(commands), dir.string()), [&] {
    if (ui_seen && ui_seen->slots[3] && LastLine(options.transcript_path) == "note: " + note)
      run.counts.push_back(ws.vector_count());
  });
  Ui ui(machine);
  ui_seen = &ui;
  const fs::path started_in = fs::current_path();
  fs::current_path(dir / "work");
  try {
    run.exit_code = RunProgram(ws, ui);
  } catch (const ScriptExhausted&) {
    run.exit_code = 3;
  }
  fs::current_path(started_in);
  run.final_count = ws.vector_count();
  std::ifstream in(options.transcript_path);
  std::stringstream transcript;
  transcript << in.rdbuf();
  run.transcript = transcript.str();
  fs::remove_all(dir);
  return run;
}

// cubic_f.vec (14 vectors), then hex_cell.vec imported into it.
TEST(Notes, ImportNoteIsOnTheScreenBeforeTheImportRuns) {
  std::vector<std::string> script = OpenCubicF();
  for (const std::string& line : harness::MenuItem(4)) script.push_back(line);
  script.insert(script.end(), {harness::PickName(3, 5), kQuit});
  NoteRun run = RunWatchingNote("import-note", script, "Importing Data ...!");
  ASSERT_EQ(run.exit_code, 0) << run.transcript;
  EXPECT_EQ(run.transcript.find("box:"), std::string::npos) << run.transcript;
  EXPECT_GT(run.final_count, 14);
  ASSERT_FALSE(run.counts.empty()) << "the note never reached the screen";
  EXPECT_EQ(run.counts.front(), 14);
}

TEST(Notes, SymmetryNoteIsOnTheScreenWhileTheOperationsRun) {
  std::vector<std::string> script = OpenCubicF();
  for (const std::string& line : harness::MenuItem(19)) script.push_back(line);
  script.insert(script.end(), {"key {Enter}", kQuit});
  NoteRun run = RunWatchingNote("symmetry-note", script, "executing symmetry operations ...");
  ASSERT_EQ(run.exit_code, 0) << run.transcript;
  EXPECT_EQ(run.final_count, 63);  // the orbit of the cell under m-3m
  ASSERT_FALSE(run.counts.empty()) << "the note never reached the screen";
  EXPECT_EQ(run.counts.front(), 14);
}

}  // namespace
}  // namespace orv

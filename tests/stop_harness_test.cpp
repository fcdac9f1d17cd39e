// Long commands as the user meets them: once a command has run a while, the
// note line shows how far it has come, and Escape or a click on the note stops
// it, leaving the picture and the vectors exactly as they were.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "files/vector_file.h"
#include "shell/menu_commands.h"
#include "tests/harness.h"
#include "tests/support.h"
#include "vectors/editing.h"
#include "widgets/progress_note.h"

namespace orv {
namespace {

using harness::FirstDifference;
using harness::Joined;
using harness::LoadShot;
using harness::Menu;
using harness::MenuItem;
using harness::ProgramRun;
using harness::RunInProcess;
using harness::TranscriptLines;
using harness::kQuit;

const char kEscape[] = "key {Esc}";
const char kClickNote[] = "click 320 320";

std::vector<std::string> SaveAs(const std::string& name) { return Menu(3, {"key " + name + "{Enter}"}); }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The [vectors] and [connections] sections of a saved file: what the picture is made of.
std::string SavedLists(const ProgramRun& run, const std::string& name) {
  std::istringstream in(ReadAll(run.workdir + "/VECTOR/" + name + ".VEC"));
  std::string line, lists;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.starts_with("[")) inside = line.starts_with("[vectors]") || line.starts_with("[connections]");
    if (inside) lists += line + "\n";
  }
  return lists;
}

bool HasLine(const ProgramRun& run, const std::string& line) {
  std::vector<std::string> lines = TranscriptLines(run);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The script around a command that is stopped: the file saved and the screen
// taken before it, a screen while it runs, the stop, and the same afterwards.
std::vector<std::string> StoppedCommand(const std::vector<std::string>& command, const std::string& stop) {
  return Joined({SaveAs("BEFORE"), {"shot before.png"}, command, {"shot during.png", stop, "shot after.png"},
                 SaveAs("AFTER"), {kQuit}});
}

// The run shows the note while the command runs, says "stopped", and leaves
// the screen and the saved lists as they were; the program goes on.
void ExpectStoppedWithoutTrace(const ProgramRun& run, const std::string& note_head) {
  ASSERT_EQ(run.exit_code, 0) << run.errors << run.transcript;
  EXPECT_TRUE(run.transcript.find("note: " + note_head + " ... ") != std::string::npos) << run.transcript;
  EXPECT_TRUE(HasLine(run, "note: stopped")) << run.transcript;
  EXPECT_EQ(run.transcript.find("box:"), std::string::npos) << run.transcript;
  harness::Screen before = LoadShot(run, "before.png"), during = LoadShot(run, "during.png"),
                  after = LoadShot(run, "after.png");
  ASSERT_TRUE(before.ok() && during.ok() && after.ok());
  EXPECT_NE(FirstDifference(before, during, 120, 300, 520, 340), "") << "the note was not on the screen";
  EXPECT_EQ(FirstDifference(before, after), "");
  const std::string saved = SavedLists(run, "BEFORE");
  EXPECT_NE(saved, "");
  EXPECT_EQ(SavedLists(run, "AFTER"), saved);
}

// cubic_f.vec with two operators, the identity and a shift by half a cell along x, and the
// progress shown from the start, so that the headless run (whose clock stands
// while a command computes) shows it.
void CubicFShowingProgress(Workspace& ws, Ui&) {
  ASSERT_EQ(ReadVectorFile(ws, "cubic_f.vec").message(), "");
  ws.operators.names[0] = "x,y,z";
  ws.operators.names[1] = "x+1/2,y,z";
  ws.settings.operator_count = 2;
  ws.settings.inversion_centre = false;
  ws.progress_after_ms = 0;
}

TEST(StoppingLongCommands, SymmetryStoppedByEscapeOrAClickOnTheNoteLeavesNoTrace) {
  for (const char* stop : {kEscape, kClickNote}) {
    Workspace ws;
    ProgramRun run = RunInProcess("stop-symmetry", StoppedCommand(Menu(19, {"key {Enter}"}), stop),
                                  CubicFShowingProgress, &ws);
    SCOPED_TRACE(stop);
    ExpectStoppedWithoutTrace(run, "executing symmetry operations");
    EXPECT_TRUE(HasLine(run, "note: executing symmetry operations ...")) << run.transcript;
  }
}

TEST(StoppingLongCommands, SymmetryNotStoppedRunsToTheEnd) {
  // The same command with no stop: the note counts and the images are made.
  // (The wait is taken up while the command runs: it looks at the input.)
  Workspace ws;
  int before = 0;
  ProgramRun run = RunInProcess("stop-symmetry-runs", Joined({Menu(19, {"key {Enter}", "wait 500"}), {kQuit}}),
                                [&](Workspace& w, Ui& ui) {
                                  CubicFShowingProgress(w, ui);
                                  before = w.vector_count();
                                },
                                &ws);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_TRUE(HasLine(run, "note: executing symmetry operations ... 0 %")) << run.transcript;
  EXPECT_FALSE(HasLine(run, "note: stopped")) << run.transcript;
  EXPECT_GT(ws.vector_count(), before);
}

// A plane of 201 × 201 lattice points, made by "Linear Combination", with the
// progress shown from the start: a tiling on it does a long search.
void PlaneShowingProgress(Workspace& ws, Ui&) {
  ASSERT_EQ(LinearCombination(ws, 100, Components{1, 0, 0}, Components{0, 1, 0}).message(), "");
  ws.settings.show_numbers = false;
  ws.progress_after_ms = 0;
}

// Needs Vertex Tiling's search to report its progress (every few thousand
// steps of work).
TEST(StoppingLongCommands, VertexTilingStoppedByEscapeLeavesNoTrace) {
  Workspace ws;
  ProgramRun run = RunInProcess(
      "stop-tiling", StoppedCommand(Menu(16, {"key 1 2{Enter}", "key 0{Enter}", "key {Enter}"}), kEscape),
      PlaneShowingProgress, &ws);
  ExpectStoppedWithoutTrace(run, "Vertex Tiling");
  EXPECT_EQ(ws.connection_count(), 0);
}

// VECTOR/many.vec: a crystal file of just over 100 000 vectors in a
// plane, joined in a row.
void WriteManyVectorFile() {
  const int n = kProgressVectors + 1;
  std::string text = "[dimension]\r\n3\r\n[lattice parameters]\r\n4.05 4.05 4.05 90 90 90\r\n[spacegroup number]\r\n"
                     "225\r\n[transformation matrix\r\n0\r\n[direct(1)/reciprocal(2) lattice]\r\n1\r\n"
                     "[number of vectors]\r\n" + std::to_string(n) + "\r\n[number of connections]\r\n" +
                     std::to_string(n - 1) + "\r\n[vectors]\r\n";
  for (int i = 0; i < n; ++i) text += std::to_string(i % 400) + ".00 " + std::to_string(i / 400) + ".00 0.00 15\r\n";
  text += "[connections]\r\n";
  for (int i = 1; i < n; ++i) text += std::to_string(i) + " " + std::to_string(i + 1) + " 4\r\n";
  std::ofstream("VECTOR/many.vec", std::ios::binary) << text;
}
// many.vec opened as the command line's FILE opens it, refusals kept.
void OpenMany(Workspace& ws, Ui& ui, std::string& refused) {
  WriteManyVectorFile();
  LoadPictureFile(ws, ui, "VECTOR/many.vec", [&refused](const Refusal& r) { refused += r.message(); });
}

// Whether the transcript shows note_head with a percentage.
bool ShowsPercentage(const ProgramRun& run, const std::string& note_head) {
  for (const std::string& line : TranscriptLines(run))
    if (line.starts_with("note: " + note_head + " ... ") && line.ends_with(" %")) return true;
  return false;
}

TEST(StoppingLongCommands, OpeningAndSavingManyVectorsShowTheirProgress) {
  Workspace ws;
  std::string refused;
  // The opening looks at the input now and then: the first wait lets it end.
  ProgramRun run = RunInProcess("many-vectors", Joined({{"wait 1000"}, harness::MenuItem(2), {"wait 500", kQuit}}),
                                [&](Workspace& w, Ui& ui) {
                                  w.progress_after_ms = 0;
                                  OpenMany(w, ui, refused);
                                },
                                &ws);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(refused, "");
  EXPECT_TRUE(ShowsPercentage(run, "Open File")) << run.transcript;
  EXPECT_TRUE(ShowsPercentage(run, "Save File")) << run.transcript;
  EXPECT_TRUE(HasLine(run, "note: Done !")) << run.transcript;
  EXPECT_EQ(run.transcript.find("box:"), std::string::npos) << run.transcript;
  EXPECT_EQ(ws.vector_count(), kProgressVectors + 1);
  EXPECT_EQ(ws.files.vector_file_name, "many.vec");
}

TEST(StoppingLongCommands, AnOpeningStoppedByEscapeKeepsThePicture) {
  Workspace ws;
  int before = 0;
  std::string refused;
  ProgramRun run = RunInProcess("many-vectors-stopped", {kEscape, kQuit},
                                [&](Workspace& w, Ui& ui) {
                                  CubicFShowingProgress(w, ui);
                                  before = w.vector_count();
                                  OpenMany(w, ui, refused);
                                },
                                &ws);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(refused, "");
  EXPECT_TRUE(ShowsPercentage(run, "Open File")) << run.transcript;
  EXPECT_TRUE(HasLine(run, "note: stopped")) << run.transcript;
  EXPECT_EQ(ws.vector_count(), before);
  EXPECT_EQ(ws.files.vector_file_name, "cubic_f.vec");
}

// Printing many vectors as a PNG figure through the print menu: the note
// counts, and Escape stops the drawing with no file written; as PostScript
// it runs to the end.
TEST(StoppingLongCommands, PrintingManyVectorsShowsItsProgressAndMayBeStopped) {
  const std::vector<std::string> png = {harness::kPrint, harness::ListRow(2), "key many.png{Enter}"};
  const std::vector<std::string> page = {harness::kPrint, harness::ListRow(2), "key many{Enter}", "wait 1000"};
  ProgramRun run = RunInProcess("print-many", Joined({png, {kEscape}, page, {kQuit}}),
                                [](Workspace& w, Ui& ui) {
                                  std::string refused;
                                  OpenMany(w, ui, refused);
                                  w.progress_after_ms = 0;
                                });
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_TRUE(ShowsPercentage(run, "Print")) << run.transcript;
  EXPECT_TRUE(HasLine(run, "note: stopped")) << run.transcript;
  EXPECT_TRUE(HasLine(run, "note: Done !")) << run.transcript;
  EXPECT_EQ(run.transcript.find("box:"), std::string::npos) << run.transcript;
  EXPECT_FALSE(std::filesystem::exists(run.workdir + "/PS/MANY.PNG"));
  EXPECT_TRUE(ReadAll(run.workdir + "/PS/MANY.PS").starts_with("%!  "));
}

// "Import File" with the pointer on the index-th of count names, taken by
// Enter (a click would still be held while the reading looks at the input).
std::vector<std::string> ImportPicked(int index, int count) {
  const std::string click = harness::PickName(index, count);  // "click X Y"
  return Menu(4, {"move" + click.substr(std::string("click").size()), "key {Enter}"});
}

// "Import File" of many.vec into cubic_f.vec: the note is up at once, then
// counts while the file is read; run to its end, or stopped by Escape.
TEST(StoppingLongCommands, ImportingManyVectorsShowsItsProgressAndEscapeStopsIt) {
  int before = 0;
  auto prepare = [&before](Workspace& w, Ui& ui) {
    CubicFShowingProgress(w, ui);
    before = w.vector_count();
    WriteManyVectorFile();
  };
  Workspace ws;
  // many.vec is the fifth of six files, and the sixth of seven once BEFORE.VEC is saved.
  ProgramRun run =
      RunInProcess("import-many", Joined({ImportPicked(5, 6), {"wait 1000", kQuit}}), prepare, &ws);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_TRUE(HasLine(run, "note: Importing Data ...!")) << run.transcript;
  EXPECT_TRUE(ShowsPercentage(run, "Importing Data")) << run.transcript;
  EXPECT_FALSE(HasLine(run, "note: stopped")) << run.transcript;
  EXPECT_EQ(run.transcript.find("box:"), std::string::npos) << run.transcript;
  EXPECT_GT(ws.vector_count(), kProgressVectors);

  Workspace stopped;
  run = RunInProcess("import-many-stopped", StoppedCommand(ImportPicked(6, 7), kEscape), prepare, &stopped);
  ExpectStoppedWithoutTrace(run, "Importing Data");
  EXPECT_EQ(stopped.vector_count(), before);
}

// The progress note itself on a headless machine, whose clock moves only with
// delays and input polls.
class ProgressNoteTest : public ::testing::Test {
 protected:
  void Start(const std::string& script) {
    dir_ = folder_.emplace("progress").path();
    std::ofstream(dir_ + "/script.txt") << script;
    std::string error;
    machine_ = testing_support::HeadlessMachine(dir_, &error);
    ASSERT_NE(machine_, nullptr) << error;
    ui_ = std::make_unique<Ui>(*machine_);
  }
  void TearDown() override { folder_.reset(); }
  std::string Transcript() const { return ReadAll(dir_ + "/transcript.txt"); }

  std::optional<testing_support::WorkingFolder> folder_;
  std::string dir_;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<Ui> ui_;
};

TEST_F(ProgressNoteTest, ShowsThePercentageAfterHalfASecondOnceForEachValue) {
  Start("wait 100000\n");
  ProgressNote progress(*ui_, "Vertex Tiling");
  EXPECT_TRUE(progress.Step(1, 10));
  machine_->Delay(499);
  EXPECT_TRUE(progress.Step(2, 10));
  EXPECT_EQ(Transcript(), "");
  machine_->Delay(1);
  EXPECT_TRUE(progress.Step(4, 10));
  EXPECT_TRUE(progress.Step(4, 10));
  EXPECT_TRUE(progress.Step(400, 1000));
  EXPECT_TRUE(progress.Step(5, 10));
  EXPECT_TRUE(ui_->slots[3].has_value());
  progress.Close();
  EXPECT_FALSE(ui_->slots[3].has_value());
  EXPECT_EQ(Transcript(), "note: Vertex Tiling ... 40 %\nnote: Vertex Tiling ... 50 %\n");
}

TEST_F(ProgressNoteTest, EscapeStopsAndOtherKeysAreDropped) {
  Start("key 5{Enter}{F1}\nkey {Esc}x\nwait 100000\n");
  ProgressNote progress(*ui_, "Linear Combination", 0);
  bool going = true;
  for (int step = 0; step < 10 && going; ++step) going = progress.Step(step, 100);
  EXPECT_FALSE(going);
  EXPECT_FALSE(progress.Step(50, 100));  // stopped stays stopped
  // The keys before Escape are gone; the one after it waits for the program.
  ASSERT_TRUE(machine_->KeyPressed());
  EXPECT_EQ(machine_->ReadKey(), 'x');
}

TEST_F(ProgressNoteTest, AClickBesideTheNoteDoesNotStop) {
  Start("click 320 200\nwait 100000\n");
  ProgressNote progress(*ui_, "Shortest Connection", 0);
  for (int step = 0; step < 300; ++step) ASSERT_TRUE(progress.Step(step, 300));
}

}  // namespace
}  // namespace orv

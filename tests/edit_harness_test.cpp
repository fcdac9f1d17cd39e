// Every editing and measuring command from the main menu, on the cubic F
// sample, as the user sees it: prompts and results in the transcript.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/harness.h"

namespace orv {
namespace {

using harness::ListRow;
using harness::ProgramRun;
using harness::RunProgram;
using harness::TranscriptLines;
using harness::kCloseBox;
using harness::kMain;
using harness::kQuit;

// Open cubic_f.vec, then the given script.
std::vector<std::string> OnCubicF(const std::vector<std::string>& more) {
  // Callers pass only the steps between opening the sample and leaving the program. The quit goes
  // in last, so a script has to bring the program back to the main screen first.
  std::vector<std::string> s = {kMain, ListRow(1), harness::PickOpenFile("cubic_f.vec")};
  s.insert(s.end(), more.begin(), more.end());
  s.push_back(kQuit);
  return s;
}

// One menu command with its typed answers and what the user should read. The name labels failures
// and also names the run, so it must differ from case to case. The line that opening the sample
// writes is not part of expected; the loop puts it in front.
struct CommandCase {
  const char* name;
  int item;
  std::vector<std::string> keys;      // one script line per answer
  std::vector<std::string> expected;  // transcript lines, in order
};

// Cases do not build on one another, because the sample is opened afresh for every case. Undelete,
// for example, runs with nothing deleted and checks only its prompt.
TEST(EditingThroughTheScreen, PromptsAndResultsAsTheUserSeesThem) {
  const std::string degree = "\xC2\xB0";  // the degree sign, as the transcript writes it
  // With a = 4.05 the body diagonal is 4.05·√3 = 7.0148, which is both the length of vector 8 and
  // its distance from vector 1. A case that brings up a box also needs kCloseBox, or the box would
  // still be open when the quit comes.
  const CommandCase cases[] = {
      {"length", 12, {"key 8{Enter}"}, {"prompt: length of Vector # ", "message: 7.0148 "}},
      {"indices", 11, {"key 9{Enter}"}, {"prompt: indices of Vector # ", "message: 0.5 0.5 0"}},
      {"angle", 13, {"key 5 3{Enter}"}, {"prompt: #1 #2:  ", "message: 90.000 " + degree}},
      {"angle45", 13, {"key 5 7{Enter}"}, {"prompt: #1 #2:  ", "message: 45.000 " + degree}},
      {"distance", 14, {"key 1 8{Enter}"}, {"prompt: #1 #2:  ", "message: 7.0148 "}},
      {"missing", 12, {"key 99{Enter}", kCloseBox}, {"prompt: length of Vector # ", "box: No vector #99 !"}},
      {"delete", 6, {"key 9 14{Enter}"}, {"prompt: #1 (to #2): "}},
      {"undelete", 7, {"key {Enter}"}, {"prompt: #1 (to #2): "}},
      {"connect", 8, {"key 1 8{Enter}", "key 3{Enter}"}, {"prompt: #1 #2:  ", "prompt: color:  "}},
      {"disconnect", 9, {"key {Enter}"}, {"prompt: <RETURN> or #1 #2:  "}},
      {"add", 5, {"key 2 2 2{Enter}"}, {"prompt: add: ", "beep"}},
      {"shift", 10, {"key 0 0 1{Enter}"}, {"prompt: shift: ", "beep"}},
      {"tiling", 16, {"key 1 5{Enter}", "key 0.001{Enter}", "key {Enter}"},
       {"prompt: #1 #2:  ", "prompt: l: ", "prompt: color:  ", "beep"}},
      {"shorter", 17, {"key 9{Enter}"}, {"prompt: vector #: "}},
      {"longer", 18, {"key 9{Enter}"}, {"prompt: vector #: "}},
      {"combination", 23, {"key 1{Enter}", "key 1 0 0{Enter}", "key 0 1 0{Enter}"},
       {"prompt: hmax: ", "prompt: #1: ", "prompt: #2: ", "beep"}},
      {"components", 24, {kCloseBox}, {"box: Not in QuasiCrystal mode !"}},
      {"scale", 26, {"key 2{Enter}"}, {"prompt: scale factor: "}},
  };
  for (const CommandCase& c : cases) {
    std::vector<std::string> script = {kMain, ListRow(c.item)};
    script.insert(script.end(), c.keys.begin(), c.keys.end());
    ProgramRun run = RunProgram(std::string("edit-") + c.name, OnCubicF(script));
    // A script that runs out ends with exit code 3, so 0 shows that the quit was reached.
    EXPECT_EQ(run.exit_code, 0) << c.name << ": " << run.errors;
    std::vector<std::string> expected = {harness::OpenFileChoose()};  // opening the sample
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    // The whole transcript is compared, so an extra, missing or misplaced line fails as well as a
    // wrong one.
    EXPECT_EQ(TranscriptLines(run), expected) << c.name;
  }
}

TEST(EditingThroughTheScreen, ShortestConnectionNamesAPairAtTheNearestDistance) {
  ProgramRun run = RunProgram("edit-shortest", OnCubicF({kMain, ListRow(15)}));
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  std::vector<std::string> lines = TranscriptLines(run);
  // Opening, prompt and message make three lines. The check must stop the test here, since the
  // lines are indexed below.
  ASSERT_EQ(lines.size(), 3u) << run.transcript;
  EXPECT_EQ(lines[1], "prompt: shortest between ");
  // Only the start and the end of the message are compared, nine characters each. The pair between
  // them stays open, because many pairs in an F lattice share the nearest distance.
  EXPECT_EQ(lines[2].substr(0, 9), "message: ");
  EXPECT_EQ(lines[2].substr(lines[2].size() - 9), " : 2.864 ") << lines[2];  // a/√2 with a = 4.05
}

// Gives the saved text from the [vectors] heading to the end, so numbers in the header cannot
// match a search. A file that is absent or has no such heading gives an empty text.
std::string SavedVectors(const ProgramRun& run) {
  std::ifstream in(run.workdir + "/VECTOR/OUT.VEC", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  size_t from = text.find("[vectors]");
  return from == std::string::npos ? "" : text.substr(from);
}

TEST(EditingThroughTheScreen, ResultsReachTheSavedFile) {
  const std::vector<std::string> save = {kMain, ListRow(3), "key OUT{Enter}"};
  auto with_save = [&](std::vector<std::string> s) {
    s.insert(s.end(), save.begin(), save.end());
    return OnCubicF(s);
  };
  // Delete the six face centres: eight corners are saved.
  ProgramRun deleted = RunProgram("edit-save-delete", with_save({kMain, ListRow(6), "key 9 14{Enter}"}));
  ASSERT_EQ(deleted.exit_code, 0) << deleted.errors;
  std::string text = SavedVectors(deleted);
  EXPECT_EQ(text.find("0.50"), std::string::npos) << text;
  // An empty text would pass the search for 0.50 too, so this line also proves that the file was
  // written. Corner 8 directly before the next heading means that nothing follows it.
  EXPECT_NE(text.find("1.00 1.00 1.00 14\r\n[connections]"), std::string::npos) << text;
  // Add a vector: it comes last in the contrast colour of the black paper.
  ProgramRun added = RunProgram("edit-save-add", with_save({kMain, ListRow(5), "key 0.25 0.25 0.25{Enter}"}));
  ASSERT_EQ(added.exit_code, 0) << added.errors;
  // Both lines are searched as one text, which checks the order: vector 14, the last face centre,
  // and then the new one.
  EXPECT_NE(SavedVectors(added).find("1.00 0.50 0.50 12\r\n0.25 0.25 0.25 15\r\n"), std::string::npos)
      << SavedVectors(added);
}

}  // namespace
}  // namespace orv

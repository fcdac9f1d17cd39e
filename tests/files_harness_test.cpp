// Files from the screen: open, save as, import and show polyhedra through the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "files/vector_file.h"
#include "platform/paths.h"
#include "tests/harness.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using harness::ListRow;
using harness::MenuItem;
using harness::PickName;
using harness::ProgramRun;
using harness::RunProgram;
using harness::kCloseBox;
using harness::kPrint;
using harness::kQuit;

// Drives the whole program with scripted menu clicks and keystrokes, then judges each run by what
// it leaves behind: exit code, transcript, screenshots, files in its work directory and, for
// in-process runs, the final Workspace. A script is a flat list of steps played in order, so each
// helper returns steps to be joined and every script ends with kQuit. A refusal or error shows as
// a "box:" line in the transcript, which is why tests that expect success also require that none
// appears.
const std::vector<std::string> kVectorFiles = {"cubic_f.vec", "decagon.vec", "hex_cell.vec", "ico_12.vec", "triacont.vec"};
const std::vector<std::string> kPolyhedra = {"cube.phd", "dodeca.phd", "icosa.phd", "octa.phd",
                                              "pyramid.phd", "tetra.phd", "triacont.phd"};

// Position counted from 1, as PickName takes it: in kVectorFiles "ico_12.vec" is 4 of 5. The lists
// must therefore keep the order in which the program shows the names. A name not in the list gives
// size + 1, one past the last entry, not an error. The totals 5 and 7 written out in some PickName
// calls must follow the lists when a sample is added.
int IndexOf(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin()) + 1;
}

std::vector<std::string> OpenVectorFile(const std::string& name) {
  std::vector<std::string> s = MenuItem(1);
  s.push_back(harness::PickOpenFile(name));
  return s;
}

// Paths are relative to dir so that trees under different roots can be compared. Only regular
// files are entered; a new empty directory would go unnoticed.
std::set<std::string> FilesBelow(const std::string& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out.insert(fs::relative(e.path(), dir).string());
  return out;
}

// Counts pixels that are not colour 0 in a window a few pixels inside the drawing area, which
// spans 69 to 583 by 57 to 444. More than 50 must be lit, so a stray dot does not pass for a
// picture. The test means something only while the paper is colour 0.
bool DrawsSomething(const harness::Screen& s) {
  int lit = 0;
  for (int y = 60; y <= 440; ++y)
    for (int x = 72; x <= 580; ++x) lit += s.Colour(x, y) != 0;
  return lit > 50;
}

// Each sample gets a run and a work directory name of its own. A wrong exit code or a box is
// reported and the loop goes on, but a screenshot that cannot be loaded ends the test, since its
// pixels could not be examined.
TEST(FilesThroughTheScreen, EverySampleVectorFileOpens) {
  for (const std::string& name : kVectorFiles) {
    std::vector<std::string> script = OpenVectorFile(name);
    script.insert(script.end(), {"shot opened.png", kQuit});
    ProgramRun run = RunProgram("open-" + name, script);
    EXPECT_EQ(run.exit_code, 0) << name << ": " << run.errors;
    EXPECT_EQ(run.transcript.find("box:"), std::string::npos) << name << ": " << run.transcript;
    harness::Screen shot = harness::LoadShot(run, "opened.png");
    ASSERT_TRUE(shot.ok()) << name;
    EXPECT_TRUE(DrawsSomething(shot)) << name;
  }
}

TEST(FilesThroughTheScreen, EveryPolyhedronShowsWithItsTitle) {
  for (const std::string& name : kPolyhedra) {
    std::vector<std::string> script = MenuItem(25);
    // The second argument is the length of the list; taking it from kPolyhedra keeps the click
    // right when a name is added there.
    script.push_back(PickName(IndexOf(kPolyhedra, name), static_cast<int>(kPolyhedra.size())));
    script.insert(script.end(), {"shot shown.png", kQuit});
    ProgramRun run = RunProgram("poly-" + name, script);
    EXPECT_EQ(run.exit_code, 0) << name << ": " << run.errors;
    EXPECT_NE(run.transcript.find("title: "), std::string::npos) << name << ": " << run.transcript;
    EXPECT_EQ(run.transcript.find("box:"), std::string::npos) << name << ": " << run.transcript;
    harness::Screen shot = harness::LoadShot(run, "shown.png");
    ASSERT_TRUE(shot.ok()) << name;
    EXPECT_TRUE(DrawsSomething(shot)) << name;
  }
}

TEST(FilesThroughTheScreen, SaveAsWritesTheFileAndNothingElse) {
  std::vector<std::string> script = OpenVectorFile("cubic_f.vec");
  std::vector<std::string> save = MenuItem(3);
  script.insert(script.end(), save.begin(), save.end());
  script.insert(script.end(), {"key TEST{Enter}", kQuit});
  // A user's own file called tmp must survive.
  ProgramRun run = RunProgram("save-as", script);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_NE(run.transcript.find("note: Done !"), std::string::npos) << run.transcript;

  std::set<std::string> shipped = FilesBelow(std::string(ORVANTA_SOURCE_DIR) + "/data");
  std::set<std::string> after = FilesBelow(run.workdir);
  std::set<std::string> added;
  // Both sets are sorted, as set_difference requires. The result holds names found only after the
  // run, so a leftover temporary file would fail the test, while a shipped file that was changed
  // or removed would not show here.
  std::set_difference(after.begin(), after.end(), shipped.begin(), shipped.end(), std::inserter(added, added.end()));
  EXPECT_EQ(added, (std::set<std::string>{"VECTOR/TEST.VEC"}));

  // What the writer writes for the picture read from the sample.
  const fs::path started_in = fs::current_path();
  // The sample is named without a directory, so it is read from inside the run's work directory.
  // The current directory belongs to the whole process, hence it is put back before the ASSERT
  // below, which leaves the function on failure and would otherwise strand later tests there.
  fs::current_path(run.workdir);
  Workspace ws;
  ResetWorkspace(ws);
  std::string error = ReadVectorFile(ws, "cubic_f.vec").message();
  std::string want = VectorFileText(ws);
  fs::current_path(started_in);
  ASSERT_EQ(error, "");
  std::ifstream in(run.workdir + "/VECTOR/TEST.VEC", std::ios::binary);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), want);
}

TEST(FilesThroughTheScreen, ImportOfTheOtherDimensionIsRefused) {
  std::vector<std::string> script = OpenVectorFile("cubic_f.vec");
  std::vector<std::string> import = MenuItem(4);
  script.insert(script.end(), import.begin(), import.end());
  // The box has to be closed before kQuit can reach the menu.
  script.insert(script.end(), {PickName(IndexOf(kVectorFiles, "ico_12.vec"), 5), "shot box.png", kCloseBox,
                               kQuit});
  ProgramRun run = RunProgram("import-mismatch", script);
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_NE(run.transcript.find("box: Dimension Mismatch !!!"), std::string::npos) << run.transcript;
}

// The first shot is taken before the menu is opened again and the second after Esc, so an empty
// FirstDifference shows both that the picture is unchanged and that the list left no trace on the
// screen.
TEST(FilesThroughTheScreen, CancelledChoiceKeepsThePicture) {
  std::vector<std::string> script = OpenVectorFile("hex_cell.vec");
  script.push_back("shot before.png");
  std::vector<std::string> again = MenuItem(1);
  script.insert(script.end(), again.begin(), again.end());
  script.insert(script.end(), {"key {Esc}", "shot after.png", kQuit});
  ProgramRun run = RunProgram("open-cancel", script);
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(harness::FirstDifference(harness::LoadShot(run, "before.png"), harness::LoadShot(run, "after.png")), "");
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Three steps rebuild the picture in one run: opening a file, importing a second one and showing a
// polyhedron. The user's file is written by the setup callback, before the script starts, and must
// come back byte for byte.
TEST(FilesThroughTheScreen, AUserFileCalledTmpSurvivesEveryRebuild) {
  const std::string mine = "my own notes\r\n";
  std::vector<std::string> script = OpenVectorFile("cubic_f.vec");
  std::vector<std::string> import = MenuItem(4);
  script.insert(script.end(), import.begin(), import.end());
  script.push_back(PickName(IndexOf(kVectorFiles, "hex_cell.vec"), 5));  // same dimension: imported
  std::vector<std::string> poly = MenuItem(25);
  script.insert(script.end(), poly.begin(), poly.end());
  script.insert(script.end(), {PickName(IndexOf(kPolyhedra, "cube.phd"), 7), kQuit});
  Workspace ws;
  ProgramRun run = harness::RunInProcess(
      "tmp-survives", script, [&](Workspace&, Ui&) { std::ofstream("tmp", std::ios::binary) << mine; }, &ws);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(run.transcript.find("box:"), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find("note: Importing Data ...!"), std::string::npos) << run.transcript;
  // Exactly 8 and 12 also show that the polyhedron replaced the opened and imported vectors
  // instead of joining them.
  EXPECT_EQ(ws.vector_count(), 8);       // the cube
  EXPECT_EQ(ws.connection_count(), 12);
  std::ifstream in(run.workdir + "/tmp", std::ios::binary);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), mine);
  // Nor may the user's file have been set aside under a neighbouring name.
  EXPECT_FALSE(fs::exists(run.workdir + "/tmp_"));
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Space group 225 is face-centred cubic, where the first primitive vector is (0, 1/2, 1/2) of the
// conventional cell. The file holds 1 0 0 in primitive components, so after the transformation the
// saved line must read 0.00 0.50 0.50, with the trailing 15 untouched.
TEST(FilesThroughTheScreen, TransformationTwoTurnsPrimitiveIntoConventionalComponents) {
  const std::string file =
      "[dimension]\r\n3\r\n[lattice parameters]\r\n4.0000 4.0000 4.0000 90.0000 90.0000 90.0000\r\n"
      "[spacegroup number]\r\n225\r\n[transformation matrix number in \"qmatrix.dat\"]\r\n2\r\n"
      "[direct(1)/reciprocal(2) lattice]\r\n1\r\n[number of vectors]\r\n1\r\n[number of connections]\r\n0\r\n"
      "[vectors]\r\n1.00 0.00 0.00 15\r\n[connections]\r\n";
  std::vector<std::string> script = MenuItem(1);
  script.push_back(harness::PickOpenFile("trmx.vec", {"trmx.vec"}));
  // The order matters: item 21 transforms and item 3 saves, so the other way round OUT.VEC would
  // hold the untransformed 1 0 0.
  for (int item : {21, 3}) {
    std::vector<std::string> more = MenuItem(item);
    script.insert(script.end(), more.begin(), more.end());
  }
  script.insert(script.end(), {"key OUT{Enter}", kQuit});
  ProgramRun run = harness::RunInProcess(
      "trmx", script, [&](Workspace&, Ui&) { std::ofstream("VECTOR/trmx.vec", std::ios::binary) << file; });
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  std::ifstream in(run.workdir + "/VECTOR/OUT.VEC", std::ios::binary);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_NE(got.str().find("[vectors]\r\n0.00 0.50 0.50 15\r\n"), std::string::npos) << got.str();
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(FilesThroughTheScreen, ASavedNameIsKeptWholeAndOpensAgain) {
  // After the prompt "Save as (cubic_f.vec): " the field takes 23 characters.
  struct Case { std::string typed, written; } cases[] = {
      {"TEST", "TEST.VEC"},                        // fits: as designed
      {"MYCRYSTAL", "MYCRYSTAL.VEC"},              // not cut to MYCRYSTAL.VE
      {"ABCDEFGHIJKL", "ABCDEFGHIJKL.VEC"},        // not left without an extension
      {"HEXAGONAL_B.VEC", "HEXAGONAL_B.VEC"},      // an extension typed is kept
      {std::string(40, 'L'), std::string(23, 'L') + ".VEC"},  // as much as the field holds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::vector<std::string> script = OpenVectorFile("cubic_f.vec");
    // Save as (3) comes first and Open (1) second. Only the save is answered inside the loop; the
    // open list is answered by the PickOpenFile step added after it.
    for (int item : {3, 1}) {
      std::vector<std::string> more = MenuItem(item);
      script.insert(script.end(), more.begin(), more.end());
      if (item == 3) script.push_back("key " + c.typed + "{Enter}");
    }
    script.insert(script.end(), {harness::PickOpenFile(c.written, {c.written}), kQuit});
    Workspace ws;
    ProgramRun run = harness::RunInProcess("save-whole", script, [](Workspace&, Ui&) {}, &ws);
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_NE(run.transcript.find("note: Done !"), std::string::npos) << run.transcript;
    EXPECT_NE(run.transcript.find(harness::OpenFileChoose({c.written})), std::string::npos) << run.transcript;
    EXPECT_EQ(run.transcript.find("box:"), std::string::npos) << run.transcript;
    EXPECT_TRUE(fs::is_regular_file(run.workdir + "/VECTOR/" + c.written));
    // The run began with cubic_f.vec, and the written name is taken from the open list, so finding
    // it here ties the saved file to the one loaded last.
    EXPECT_EQ(ws.files.vector_file_name, c.written);  // opened again from the list
    EXPECT_EQ(ws.files.current_data_name, c.written);
    EXPECT_GT(ws.vector_count(), 0);
  }
}

// A listed name opens whatever its length, and "Save as" after it still
// takes a name: the prompt does not crowd the field out.
TEST(FilesThroughTheScreen, AListedNameLongerThanTwelveCharactersOpens) {
  // The names have 15 and 35 characters. Both files are copies of hex_cell.vec, so their contents
  // are known to load and only the length of the name is on trial.
  for (const std::string listed : {"hexagonal_b.vec", "hexagonal_cell_with_a_long_name.vec"}) {
    SCOPED_TRACE(listed);
    std::vector<std::string> script = MenuItem(1);
    script.push_back(harness::PickOpenFile(listed, {listed}));
    std::vector<std::string> save = MenuItem(3);
    script.insert(script.end(), save.begin(), save.end());
    script.insert(script.end(), {"key COPY{Enter}", kQuit});
    Workspace ws;
    ProgramRun run = harness::RunInProcess(
        "open-long-name", script,
        [&](Workspace&, Ui&) { fs::copy_file("VECTOR/hex_cell.vec", "VECTOR/" + listed); }, &ws);
    ASSERT_EQ(run.exit_code, 0) << run.errors << run.transcript;
    EXPECT_EQ(run.transcript.find("box:"), std::string::npos) << run.transcript;
    // Still the opened name: saving under COPY does not change vector_file_name.
    EXPECT_EQ(ws.files.vector_file_name, listed);
    EXPECT_GT(ws.vector_count(), 0);
    EXPECT_TRUE(fs::is_regular_file(run.workdir + "/VECTOR/COPY.VEC"));
  }
}

// A directory in the way of the file stops the write even for root.
TEST(FilesThroughTheScreen, ASaveThatCannotWriteSaysSo) {
  // The box shows the path with a backslash, while the test reaches the same place on disk with a
  // slash. BLOCKED is typed without an extension, so each path also depends on the one its menu
  // adds, .VEC or .PS.
  struct Case { std::vector<std::string> clicks; std::string blocked, box; } cases[] = {
      {MenuItem(3), "VECTOR/BLOCKED.VEC", "box: Cannot write VECTOR\\BLOCKED.VEC !"},
      {{kPrint, ListRow(2)}, "PS/BLOCKED.PS", "box: Cannot write PS\\BLOCKED.PS !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocked);
    std::vector<std::string> script = c.clicks;
    script.insert(script.end(), {"key BLOCKED{Enter}", kCloseBox, kQuit});
    ProgramRun run = harness::RunInProcess(
        "save-blocked", script, [&](Workspace&, Ui&) { fs::create_directories(c.blocked); });
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_NE(run.transcript.find(c.box), std::string::npos) << run.transcript;
    EXPECT_EQ(run.transcript.find("Done !"), std::string::npos) << run.transcript;
    // The obstacle must still be a directory: a failed save may not remove or replace what stood
    // in its way.
    EXPECT_TRUE(fs::is_directory(run.workdir + "/" + c.blocked));
  }
}

}  // namespace
}  // namespace orv

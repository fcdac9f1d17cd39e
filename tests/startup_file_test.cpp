// The file named on the command line, and "Open File" with the sample CIFs
// beside the vector files, through the real program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/harness.h"
#include <unistd.h>

namespace orv {
namespace {

namespace fs = std::filesystem;
using harness::FirstDifference;
using harness::LoadShot;
using harness::MenuItem;
using harness::PickName;
using harness::ProgramRun;
using harness::RunProgram;
using harness::TranscriptLines;
using harness::kCloseBox;
using harness::kQuit;

// The pointer rests in the same corner before each shot, so that two runs
// can be compared pixel for pixel.
const std::vector<std::string> kShotAndQuit = {"move 630 470", "wait 300", "shot shown.png", kQuit};

std::vector<std::string> Lines(const ProgramRun& run) { return TranscriptLines(run); }

std::vector<std::string> WithoutChoose(std::vector<std::string> lines) {
  std::erase_if(lines, [](const std::string& l) { return l.rfind("choose:", 0) == 0; });
  return lines;
}

// "Open File" lists the vector files, the CIFs and the quasicrystal models in
// one alphabetical list: each name picked by its place comes back as that file.
TEST(StartUpFile, OpenFileListsTheSampleCifsAmongTheVectorFiles) {
  ProgramRun vec = RunProgram("open-list-vec", harness::Joined({MenuItem(1), {harness::PickOpenFile("hex_cell.vec")}, kShotAndQuit}));
  ASSERT_EQ(vec.exit_code, 0) << vec.errors;
  EXPECT_EQ(Lines(vec), (std::vector<std::string>{harness::OpenFileChoose()}));
  ProgramRun cif = RunProgram("open-list-cif", harness::Joined({MenuItem(1), {harness::PickOpenFile("diamond.cif")}, kShotAndQuit}));
  ASSERT_EQ(cif.exit_code, 0) << cif.errors;
  EXPECT_EQ(Lines(cif), (std::vector<std::string>{harness::OpenFileChoose(), "title: C  Diamond  F d -3 m :1", "beep"}));
  // The last name of the list is zirconia.cif.
  ProgramRun last = RunProgram("open-list-last", harness::Joined({MenuItem(1), {harness::PickOpenFile("zirconia.cif")}, kShotAndQuit}));
  EXPECT_NE(last.transcript.find("title: O2 Zr  Baddeleyite  P 1 21/c 1"), std::string::npos) << last.transcript;
}

// `orvanta FILE`, FILE relative to where the program started (the harness
// starts it beside its working folder "work"), shows what "Open File" shows.
TEST(StartUpFile, AVectorFileOpensAsFromTheMenu) {
  ProgramRun menu = RunProgram("menu-cubic", harness::Joined({MenuItem(1), {harness::PickOpenFile("cubic_f.vec")}, kShotAndQuit}));
  ProgramRun start = RunProgram("start-cubic", kShotAndQuit, false, "--seed 1 work/VECTOR/cubic_f.vec");
  ASSERT_EQ(start.exit_code, 0) << start.errors;
  EXPECT_EQ(start.transcript, "") << start.transcript;
  harness::Screen want = LoadShot(menu, "shown.png"), got = LoadShot(start, "shown.png");
  ASSERT_TRUE(want.ok() && got.ok());
  EXPECT_EQ(FirstDifference(want, got), "");
}

// A polyhedra file from any folder, its extension in any letter case: its
// title is shown as "Show Polyhedra" shows it, and the picture is the same.
TEST(StartUpFile, APolyhedraFileFromAnyFolderShowsWithItsTitle) {
  const fs::path elsewhere = fs::temp_directory_path() / ("orvanta-startup-" + std::to_string(getpid()));
  fs::remove_all(elsewhere);
  fs::create_directories(elsewhere);
  const std::string path = (elsewhere / "My Tetra.PHD").string();
  fs::copy_file(std::string(ORVANTA_SOURCE_DIR) + "/data/POLY/tetra.phd", path);
  ProgramRun menu = RunProgram("menu-tetra", harness::Joined({MenuItem(25), {PickName(6, 7)}, kShotAndQuit}));
  ProgramRun start = RunProgram("start-tetra", kShotAndQuit, false, "--seed 1 '" + path + "'");
  fs::remove_all(elsewhere);
  ASSERT_EQ(start.exit_code, 0) << start.errors;
  std::vector<std::string> lines = Lines(start);
  ASSERT_EQ(lines.size(), 2u) << start.transcript;
  EXPECT_EQ(lines[0].rfind("title: ", 0), 0u) << start.transcript;
  EXPECT_EQ(lines[1], "beep");
  EXPECT_EQ(WithoutChoose(Lines(menu)), lines);
  harness::Screen want = LoadShot(menu, "shown.png"), got = LoadShot(start, "shown.png");
  ASSERT_TRUE(want.ok() && got.ok());
  // Below the title (the menu's run drew it over its top bar), beside the mode
  // box (which names the file: "tetra.phd" there, "My Tetra.PHD" here).
  EXPECT_EQ(FirstDifference(want, got, 0, 25, 590, 479), "");
}

// A file that cannot be read, or of a kind the program does not open, gives
// its message box; the program then carries on with the empty picture.
TEST(StartUpFile, AMissingFileOrAnUnknownKindGivesAMessageBox) {
  ProgramRun empty = RunProgram("start-nothing", kShotAndQuit);
  struct Case { std::string argument, box; } cases[] = {
      {"work/VECTOR/missing.vec", "box: missing.vec: cannot open !"},
      {"work/POLY/missing.PHD", "box: missing.PHD: cannot open !"},
      {"work/README.txt", "box: README.txt: unknown kind of file !"},
      {"work/VECTOR", "box: VECTOR: unknown kind of file !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    std::vector<std::string> script = {kCloseBox};
    script.insert(script.end(), kShotAndQuit.begin(), kShotAndQuit.end());
    ProgramRun run = RunProgram("start-refused", script, false, "--seed 1 " + c.argument);
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_EQ(Lines(run), (std::vector<std::string>{c.box}));
    EXPECT_EQ(FirstDifference(LoadShot(empty, "shown.png"), LoadShot(run, "shown.png")), "");
  }
}

// A CIF named at start-up shows what "Open File" shows for it. The name is
// relative to the working folder ("orvanta VECTOR/rutile.cif"): not there
// from where the program started, it is found there.
TEST(StartUpFile, ACifOpensAsFromTheMenu) {
  ProgramRun menu = RunProgram("menu-rutile", harness::Joined({MenuItem(1), {harness::PickOpenFile("rutile.cif")}, kShotAndQuit}));
  ProgramRun start = RunProgram("start-rutile", kShotAndQuit, false, "--seed 1 VECTOR/rutile.cif");
  ASSERT_EQ(start.exit_code, 0) << start.errors;
  EXPECT_EQ(Lines(start), (std::vector<std::string>{"title: O2 Ti  Rutile  P 42/m n m", "beep"}));
  EXPECT_EQ(WithoutChoose(Lines(menu)), Lines(start));
  harness::Screen want = LoadShot(menu, "shown.png"), got = LoadShot(start, "shown.png");
  ASSERT_TRUE(want.ok() && got.ok());
  EXPECT_EQ(FirstDifference(want, got), "");
}

TEST(StartUpFile, HelpNamesTheFileArgumentAndASecondFileIsRefused) {
  const std::string binary = ORVANTA_BINARY;
  auto output = [](const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[256];
      while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
      out += "exit " + std::to_string(WEXITSTATUS(pclose(pipe)));
    }
    return out;
  };
  const std::string help = output("'" + binary + "' --help");
  EXPECT_NE(help.find("usage: orvanta [options] [FILE]"), std::string::npos) << help;
  EXPECT_NE(help.find("CIF (.cif)"), std::string::npos) << help;
  const std::string two = output("'" + binary + "' a.vec b.vec 2>&1");
  EXPECT_NE(two.find("one file only"), std::string::npos) << two;
  EXPECT_NE(two.find("exit 2"), std::string::npos) << two;
}

}  // namespace
}  // namespace orv

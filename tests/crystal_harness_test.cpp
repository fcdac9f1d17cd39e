// Structures from CIFs through the real program: every sample opened from
// "Open File", printed, saved as a vector file and that file reopened; and
// CIFs that cannot be read, which leave the picture as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using harness::FirstDifference;
using harness::Joined;
using harness::ListRow;
using harness::LoadShot;
using harness::MenuItem;
using harness::PickName;
using harness::ProgramRun;
using harness::RunInProcess;
using harness::RunProgram;
using harness::TranscriptLines;
using harness::kCloseBox;
using harness::kPrint;
using harness::kQuit;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The click that picks `name` among the names listed after `added` joins them.
std::string Pick(const std::string& name, std::vector<std::string> added = {}) {
  return harness::PickOpenFile(name, added);
}

// The value line under a section header of a vector file.
int Count(const std::string& file, const std::string& header) {
  const size_t at = file.find(header + "\r\n");
  return at == std::string::npos ? -1 : std::stoi(file.substr(at + header.size() + 2));
}

// The lines of a section, up to the next header or the end.
std::vector<std::string> Section(const std::string& file, const std::string& header) {
  std::vector<std::string> lines;
  size_t at = file.find(header + "\r\n");
  if (at == std::string::npos) return lines;
  std::istringstream in(file.substr(at + header.size() + 2));
  for (std::string line; std::getline(in, line) && line.rfind("[", 0) != 0;) lines.push_back(line);
  return lines;
}

struct Sample {
  const char* file;
  const char* title;
  int points, bonds;
};

// Each sample: opened from the chooser, shown with its title, printed, saved
// as a vector file with its atoms and bonds, and that file reopened and saved
// again gives the same vectors and the same connections (their lines come
// back in reverse order, as for every vector file).
TEST(CrystalThroughTheScreen, EverySampleOpensPrintsSavesAndReopensTheSame) {
  const Sample samples[] = {
      {"rocksalt.cif", "Cl Na  Halite  F m -3 m", 27, 54},
      {"diamond.cif", "C  Diamond  F d -3 m :1", 18, 16},
      {"rutile.cif", "O2 Ti  Rutile  P 42/m n m", 15, 26},
      {"srtio3.cif", "O3 Sr Ti  strontium titanate  P m -3 m", 15, 50},
      {"quartz.cif", "O2 Si  Quartz  P 32 2 1", 11, 10},
      {"zirconia.cif", "O2 Zr  Baddeleyite  P 1 21/c 1", 12, 21},
      {"kyanite.cif", "Al2 O5 Si  Kyanite  P -1", 32, 46},
  };
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.file);
    ProgramRun run = RunProgram(
        "crystal-sample",
        Joined({MenuItem(1), {Pick(s.file), "wait 300", "shot opened.png", kPrint, ListRow(1)}, MenuItem(3),
                {"key SAVED1{Enter}"}, MenuItem(1), {Pick("SAVED1.VEC", {"SAVED1.VEC"})}, MenuItem(3),
                {"key SAVED2{Enter}", kQuit}}));
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    const std::vector<std::string> lines = TranscriptLines(run);
    ASSERT_GE(lines.size(), 3u) << run.transcript;
    EXPECT_EQ(lines[1], std::string("title: ") + s.title);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "note: Done !"), 3) << run.transcript;  // printed, saved twice
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("box:", 0) == 0; }), 0)
        << run.transcript;

    const harness::Screen shot = LoadShot(run, "opened.png");
    ASSERT_TRUE(shot.ok());
    int drawn = 0;  // bonds in the drawing area
    for (int y = 60; y < 440; ++y)
      for (int x = 70; x < 580; ++x) drawn += shot.Colour(x, y) != 0;
    EXPECT_GT(drawn, 50);

    const std::string printed = ReadFile(run.workdir + "/PS/VECTOR.PS");
    EXPECT_NE(printed.find("showpage"), std::string::npos);

    const std::string first = ReadFile(run.workdir + "/VECTOR/SAVED1.VEC"),
                      second = ReadFile(run.workdir + "/VECTOR/SAVED2.VEC");
    EXPECT_EQ(Count(first, "[number of vectors]"), s.points);
    EXPECT_EQ(Count(first, "[number of connections]"), s.bonds);
    EXPECT_EQ(Section(first, "[lattice parameters]"), Section(second, "[lattice parameters]"));
    EXPECT_EQ(Section(first, "[spacegroup number]"), Section(second, "[spacegroup number]"));
    EXPECT_EQ(Section(first, "[vectors]"), Section(second, "[vectors]"));
    std::vector<std::string> bonds = Section(first, "[connections]"), again = Section(second, "[connections]");
    std::reverse(again.begin(), again.end());
    EXPECT_EQ(bonds, again);
  }
}

using harness::PixelsOfColour;

// A structure opens as balls and sticks in its elements' colours with its
// cell; T goes on to ellipsoids and to the wire picture, U hides the cell,
// and the message line says which. A picture that is no structure beeps.
TEST(CrystalThroughTheScreen, StylesAndTheCellFromTheKeyboard) {
  ProgramRun run = RunProgram(
      "crystal-styles",
      Joined({MenuItem(1), {Pick("kyanite.cif"), "wait 300", "shot balls.png", "key u", "wait 300", "shot bare.png",
                            "key u", "key t", "wait 300", "shot spacefill.png", "key t", "wait 300", "shot ellipsoids.png", "key t",
                            "wait 300", "shot wire.png",
                            "key t", "wait 300", "shot again.png"},
              MenuItem(1), {Pick("cubic_f.vec"), "key t", "wait 300", kQuit}}));
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  std::vector<std::string> messages;
  for (const std::string& line : TranscriptLines(run))
    if (line.rfind("message: ", 0) == 0) messages.push_back(line.substr(9));
  EXPECT_EQ(messages, (std::vector<std::string>{"cell hidden (key U)", "cell shown (key U)", "style: spacefill (key T)",
                                                "style: ellipsoids (key T)",
                                                "style: wire (key T)", "style: balls (key T)"}))
      << run.transcript;
  const harness::Screen balls = LoadShot(run, "balls.png"), bare = LoadShot(run, "bare.png"),
                        ellipsoids = LoadShot(run, "ellipsoids.png"), wire = LoadShot(run, "wire.png"),
                        again = LoadShot(run, "again.png"), spacefill = LoadShot(run, "spacefill.png");
  ASSERT_TRUE(balls.ok() && bare.ok() && ellipsoids.ok() && wire.ok() && again.ok() && spacefill.ok());
  // Al light gray, Si light magenta, O light red: filled balls, far more pixels than the wire's lines.
  for (int colour : {7, 13, 12}) {
    SCOPED_TRACE(colour);
    EXPECT_GT(PixelsOfColour(balls, colour), 200);
    EXPECT_GT(PixelsOfColour(balls, colour), 5 * PixelsOfColour(wire, colour) + 50);
  }
  // Space filling: oxygen's van der Waals spheres (1.52 Å) crowd out the small cations' colours.
  EXPECT_GT(PixelsOfColour(spacefill, 12), 3 * PixelsOfColour(balls, 12));
  // The cell's white edges and the atoms' white rims; without the cell fewer.
  EXPECT_GT(PixelsOfColour(balls, 15), PixelsOfColour(bare, 15) + 300);
  // Kyanite's file gives no displacements: its ellipsoids are balls.
  EXPECT_EQ(FirstDifference(balls, ellipsoids, 69, 57, 583, 444), "");
  EXPECT_EQ(FirstDifference(balls, again, 69, 57, 583, 444), "");
  EXPECT_NE(FirstDifference(balls, wire, 69, 57, 583, 444), "");
}

// In stereo a structure keeps its style: each eye's image shows the atoms'
// outlines, in red and in cyan, besides the bonds and the cell.
TEST(CrystalThroughTheScreen, StylesShowInStereo) {
  ProgramRun run = RunProgram(
      "crystal-stereo-styles",
      Joined({MenuItem(1), {Pick("kyanite.cif"), "wait 300", "key s", "wait 300", "shot balls.png", "key t", "key t",
                            "key t", "wait 300", "shot wire.png", kQuit}}));
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const harness::Screen balls = LoadShot(run, "balls.png"), wire = LoadShot(run, "wire.png");
  ASSERT_TRUE(balls.ok() && wire.ok());
  for (int colour : {4, 3}) {
    SCOPED_TRACE(colour);
    EXPECT_GT(PixelsOfColour(wire, colour), 300);
    EXPECT_GT(PixelsOfColour(balls, colour), PixelsOfColour(wire, colour) + 1000);
  }
}

// A structure saved with "Save as .." under a name ending in .cif reopens as
// the same picture, its group now P 1. "Save File" would write over the CIF
// the structure came from, and is refused.
TEST(CrystalThroughTheScreen, AStructureSavedAsACifReopensTheSame) {
  ProgramRun run = RunProgram(
      "crystal-save-cif",
      Joined({MenuItem(1), {Pick("kyanite.cif"), "wait 300", "shot opened.png"}, MenuItem(2), {kCloseBox},
              MenuItem(3), {"key KY.CIF{Enter}"}, MenuItem(1),
              {Pick("KY.CIF", {"KY.CIF"}), "wait 300", "shot reopened.png", kQuit}}));
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const std::vector<std::string> lines = TranscriptLines(run);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "box: kyanite.cif is the file the structure was read from: save under another name !"),
            lines.end())
      << run.transcript;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "note: Done !"), lines.end()) << run.transcript;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "title: Al2 O5 Si  Kyanite  P 1"), lines.end()) << run.transcript;
  const std::string saved = ReadFile(run.workdir + "/VECTOR/KY.CIF");
  EXPECT_NE(saved.find("_space_group_IT_number 1\n"), std::string::npos) << saved.substr(0, 400);
  EXPECT_EQ(ReadFile(run.workdir + "/VECTOR/kyanite.cif"),
            ReadFile(std::string(ORVANTA_SOURCE_DIR) + "/data/VECTOR/kyanite.cif"));
  const harness::Screen opened = LoadShot(run, "opened.png"), reopened = LoadShot(run, "reopened.png");
  ASSERT_TRUE(opened.ok() && reopened.ok());
  EXPECT_EQ(FirstDifference(opened, reopened, 69, 57, 583, 444), "");
}

// The print menu's "Figure .." writes the picture alone in the style on the
// screen: the default name is the structure's with .svg; a name without an
// ending gets one; the page's own choices still write the page.
TEST(CrystalThroughTheScreen, ThePrintMenuWritesTheFigureInTheScreensStyle) {
  ProgramRun run = RunProgram(
      "crystal-figure",
      Joined({MenuItem(1), {Pick("kyanite.cif"), "wait 300", kPrint, ListRow(3), "key {Enter}", "key t",
                            "wait 300", kPrint, ListRow(3), "key SPACE{Enter}", kPrint, ListRow(4), kQuit}}));
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const std::string balls = ReadFile(run.workdir + "/PS/kyanite.svg"), spacefill = ReadFile(run.workdir + "/PS/SPACE.svg");
  EXPECT_NE(balls.find("<g id=\"atoms\">"), std::string::npos) << balls.substr(0, 300);
  EXPECT_NE(balls.find("<g id=\"bonds\">"), std::string::npos);
  // T: space filling, whose atoms hide the bonds.
  EXPECT_NE(spacefill.find("<g id=\"atoms\">"), std::string::npos) << spacefill.substr(0, 300);
  EXPECT_EQ(spacefill.find("<g id=\"bonds\">"), std::string::npos);
  const std::vector<std::string> lines = TranscriptLines(run);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "note: Done !"), 2) << run.transcript;
  EXPECT_FALSE(fs::exists(run.workdir + "/PS/VECTOR.PS"));  // "Cancel" printed nothing
}

// A CIF that cannot be read or built gives its message box naming the file
// and the fault; the picture read before stays, pixel for pixel.
TEST(CrystalThroughTheScreen, AMalformedCifIsReportedAndThePictureStays) {
  const std::string cell =
      "_cell_length_a 4\n_cell_length_b 4\n_cell_length_c 4\n"
      "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n";
  const std::string sites = "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\nNa1 0 0 0\n";
  struct Case {
    std::string text, box;
  } cases[] = {
      {"data_x\n" + sites, "box: bad.cif: no cell !"},
      {"data_x\n" + cell, "box: bad.cif: no atom sites !"},
      {"data_x\n" + cell + "loop_\n_space_group_symop_operation_xyz\n'x,y'\n" + sites,
       "box: bad.cif: operator 'x,y' has 2 parts !"},
      {"data_x\n" + cell + "_space_group_name_Hall '-Q 9'\n" + sites, "box: bad.cif: space group '-Q 9' not found !"},
      {"data_x\n" + cell + "_chemical_name_common\n;\nnever closed\n" + sites, "box: bad.cif: line 17: "},
      {"not a CIF at all", "box: bad.cif: "},
  };
  auto open_cubic_then_bad = [](const std::vector<std::string>& tail) {
    return Joined({MenuItem(1), {Pick("cubic_f.vec", {"bad.cif"}), "wait 300", "move 630 470", "shot before.png"},
                   MenuItem(1), {Pick("bad.cif", {"bad.cif"})}, tail});
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ProgramRun run = RunInProcess(
        "crystal-malformed", open_cubic_then_bad({kCloseBox, "move 630 470", "wait 300", "shot after.png", kQuit}),
        [&c](Workspace&, Ui&) { std::ofstream("VECTOR/bad.cif", std::ios::binary) << c.text; });
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    const std::vector<std::string> lines = TranscriptLines(run);
    const auto box = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("box:", 0) == 0; });
    ASSERT_NE(box, lines.end()) << run.transcript;
    EXPECT_EQ(box->substr(0, c.box.size()), c.box);
    EXPECT_GT(box->size(), c.box.size() - 1) << *box;
    // The drawing area and the mode box as before the failed open.
    EXPECT_EQ(FirstDifference(LoadShot(run, "before.png"), LoadShot(run, "after.png"), 60, 50, 639, 479), "");
  }
}

}  // namespace
}  // namespace orv

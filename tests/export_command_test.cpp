// `orvanta --export` through the real program: the screen shot and the
// printed page it writes are the ones the screen gives after the same view,
// and the errors write nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "files/cif_file.h"
#include "files/polyhedra.h"
#include "model/workspace.h"
#include "shell/menu_commands.h"
#include "tests/harness.h"
#include "tests/support.h"
#include "view/picture.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

using testing_support::CommandRun;
using testing_support::ReadAll;

// The text without its second line (the page's date stamp).
std::string WithoutStamp(const std::string& page) {
  const size_t first = page.find('\n'), second = page.find('\n', first + 1);
  return second == std::string::npos ? page : page.substr(0, first + 1) + page.substr(second + 1);
}

const std::string kData = std::string(ORVANTA_SOURCE_DIR) + "/data/";

// A fresh folder: start/ to run in, and in/ with bad.phd (not a polyhedra
// file), notes.txt (no picture file) and keep.png (an earlier output).
class ExportCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("orvanta-export-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "start");
    fs::create_directories(root_ / "in");
    std::ofstream(root_ / "in/bad.phd", std::ios::binary) << "no polyhedron here\n";
    std::ofstream(root_ / "in/notes.txt", std::ios::binary) << "a note\n";
    std::ofstream(root_ / "start/keep.png", std::ios::binary) << "earlier output\n";
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(root_);
  }
  // The program started in start/ with `args` (shell words).
  CommandRun Start(const std::string& args) const {
    return testing_support::RunShell("cd '" + (root_ / "start").string() + "' && '" + ORVANTA_BINARY + "' " + args);
  }
  // Every file under the folder with its text.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root_))
      if (entry.is_regular_file()) files[fs::relative(entry.path(), root_).string()] = ReadAll(entry.path());
    return files;
  }
  fs::path root_;
};

// The screen's way to the same view: the file opened as from the command
// line, turned by the angles (the screen turns only step by step), then the
// keys of the buttons. The first script line, a key no command takes, ends
// the opening's picture loop; the main loop then draws the turned picture.
harness::ProgramRun OnTheScreen(const std::string& name, const std::string& file, std::array<Real, 3> turn,
                                std::vector<std::string> script) {
  script.insert(script.begin(), "key .");
  return harness::RunInProcess(name, script, [file, turn](Workspace& ws, Ui& ui) {
    OpenPictureFile(ws, ui, file);
    TurnPicture(ws, turn[0], turn[1], turn[2]);
  });
}

TEST(TurnPicture, TurnsAboutTheScreenAxesInTheirOrderAndSense) {
  Workspace ws;
  ResetWorkspace(ws);
  ws.store.vectors.resize(2);
  auto& up = ws.store.vectors[0];  // y to the right, z up, x toward the viewer
  auto& right = ws.store.vectors[1];
  up.z = 1;
  right.y = 1;
  ws.view.picture_up_to_date = true;
  // Right-handed: about x, up goes toward the viewer; about y, that goes to
  // the right; in the plane, right goes up. Taken in the other order, the
  // right-hand point would end toward the viewer, not away from him.
  TurnPicture(ws, 90, 90, 90);
  EXPECT_NEAR(up.x, 0, 1e-6);
  EXPECT_NEAR(up.y, 0, 1e-6);
  EXPECT_NEAR(up.z, 1, 1e-6);
  EXPECT_NEAR(right.x, -1, 1e-6);
  EXPECT_NEAR(right.y, 0, 1e-6);
  EXPECT_NEAR(right.z, 0, 1e-6);
  EXPECT_FALSE(ws.view.picture_up_to_date);
  // Angles of 0 leave the points exactly.
  const auto before = std::array{up.x, up.y, up.z, right.x, right.y, right.z};
  TurnPicture(ws, 0, 0, 0);
  EXPECT_EQ(before, (std::array{up.x, up.y, up.z, right.x, right.y, right.z}));
}

TEST_F(ExportCommand, PngIsTheScreenShotAfterTheSameView) {
  // triacont.phd opens at zoom 5 with numbers and vector lines off and the
  // connections on; rocksalt.cif without numbers and lines, at the zoom that
  // fits its cell; decagon.vec as its file says; small.hkl as "3D Diffraction"
  // first shows it, at zoom 5.
  struct Case {
    std::string file, args;
    std::array<Real, 3> turn;
    std::vector<std::string> keys;
  } cases[] = {
      {"POLY/triacont.phd", "--rotate 20,30,0", {20, 30, 0}, {}},
      {"POLY/triacont.phd", "--rotate -15,40.5,10 --zoom 7 --stereo --numbers on --vectors on --connections on",
       {-15, 40.5, 10}, {"key I", "key I", "key S", "key N", "key V"}},
      {"VECTOR/rocksalt.cif", "--rotate 0,0,45 --numbers on --connections off", {0, 0, 45}, {"key N", "key C"}},
      {"VECTOR/decagon.vec", "--rotate 10,-20,30", {10, -20, 30}, {}},
      {"DIFF/small.hkl", "--zoom 6", {0, 0, 0}, {"key I"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " " + c.args);
    const std::string png = "batch" + std::to_string(++n) + ".png";
    CommandRun o = Start("--export " + png + " " + kData + c.file + " " + c.args);
    ASSERT_EQ(o.exit_code, 0) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, "");
    std::vector<std::string> script = c.keys;
    script.push_back("shot screen.png");
    harness::ProgramRun run = OnTheScreen("export-png" + std::to_string(n), c.file, c.turn, script);
    ASSERT_EQ(run.exit_code, 3) << run.errors;  // the script used up, as planned
    harness::Screen screen = harness::LoadShot(run, "screen.png");
    harness::ProgramRun batch;
    batch.dir = (root_ / "start").string();
    harness::Screen written = harness::LoadShot(batch, png);
    ASSERT_TRUE(screen.ok());
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(harness::FirstDifference(written, screen), "");
    // The picture is there: the drawing area is not blank.
    int lit = 0;
    for (int y = 58; y < 444; ++y)
      for (int x = 70; x < 583; ++x) lit += written.Colour(x, y) != screen.Colour(75, 440);
    EXPECT_GT(lit, 100);
  }
}

TEST_F(ExportCommand, PostScriptIsThePageThePrintMenuWrites) {
  // The print menu's "Save as .." with the same name: the page's foot names it.
  const std::vector<std::string> print = harness::Joined(
      {{"key N"}, harness::PrintItem(2), {"key FIGURE.PS{Enter}", harness::kQuit}});
  harness::ProgramRun run = OnTheScreen("export-ps", "POLY/triacont.phd", {20, 30, 0}, print);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const std::string menu_page = ReadAll(run.workdir + "/PS/FIGURE.PS");
  ASSERT_NE(menu_page, "") << run.transcript;

  CommandRun o = Start("--export FIGURE.PS " + kData + "POLY/triacont.phd --rotate 20,30,0 --numbers on");
  ASSERT_EQ(o.exit_code, 0) << o.err;
  const std::string page = ReadAll(root_ / "start/FIGURE.PS");
  EXPECT_NE(page.find("(FIGURE.PS) show"), std::string::npos);
  EXPECT_NE(page.find("(12 ) show"), std::string::npos) << "the numbers are on the page";
  EXPECT_EQ(WithoutStamp(page), WithoutStamp(menu_page));
  EXPECT_EQ(page.substr(0, page.find('\n')), menu_page.substr(0, menu_page.find('\n')));
}

TEST_F(ExportCommand, FiguresAreWritten) {
  for (const char* name : {"fig.svg", "fig-c.PDF"}) {
    SCOPED_TRACE(name);
    CommandRun o = Start(std::string("--export ") + name + " " + kData + "POLY/cube.phd --colour --rotate 5,5,5");
    EXPECT_EQ(o.exit_code, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_GT(fs::file_size(root_ / "start" / name), 100u);
  }
}

// A structure as a CIF in P 1: quartz's three Si and six O, each once.
TEST_F(ExportCommand, AStructureIsWrittenAsACif) {
  CommandRun o = Start("--export quartz_p1.cif " + kData + "VECTOR/quartz.cif");
  ASSERT_EQ(o.exit_code, 0) << o.err;
  CrystalData data;
  ASSERT_EQ(ReadCif(ReadAll(root_ / "start/quartz_p1.cif"), "quartz_p1.cif", data).message(), "");
  EXPECT_EQ(data.symops, std::vector<std::string>{"x, y, z"});
  std::map<std::string, int> elements;
  for (const AtomSite& s : data.sites) ++elements[s.element];
  EXPECT_EQ(elements, (std::map<std::string, int>{{"O", 6}, {"Si", 3}}));
  EXPECT_EQ(data.cell.c, 5.4054);
}

// The PDF of a turned polyhedron renders as the page the same view prints.
TEST_F(ExportCommand, PdfRendersAsThePageOfTheSameView) {
  const std::string view = " " + kData + "POLY/triacont.phd --rotate 20,30,0";
  ASSERT_EQ(Start("--export out.pdf" + view).exit_code, 0);
  ASSERT_EQ(Start("--export out.ps" + view).exit_code, 0);
  const std::string start = (root_ / "start").string();
  const testing_support::PageComparison c =
      testing_support::ComparePdfWithPostScript(start + "/out.pdf", start + "/out.ps", start);
  ASSERT_TRUE(c.rendered) << c.error;
  EXPECT_GT(c.picture_inked, 1000);
  EXPECT_LT(c.differing, c.inked / 50) << c.differing << " of " << c.inked << " inked pixels differ";
}

TEST_F(ExportCommand, ErrorsExitWithOneAndWriteNothing) {
  Workspace ws;
  ResetWorkspace(ws);
  const std::string unreadable = ReadPolyhedronText(ws, "no polyhedron here\n", "bad.phd", nullptr, 100).message();
  ASSERT_NE(unreadable, "");
  const std::string tri = kData + "POLY/triacont.phd";
  struct Case {
    std::string args, message;
  } cases[] = {
      {"--export out.png", "--export needs the FILE to draw"},
      {"--export", "option --export needs a value"},
      {tri + " --rotate 20,30,0", "go with --export"},
      {"--export out.png " + tri + " --pattern ../in/x.cif", "--export and --pattern: one or the other"},
      {"--export out.png " + tri + " --headless --script s.txt", "takes no --headless or --script"},
      {"--export out.txt " + tri, "cannot tell what to write as "},
      {"--export out " + tri, "name it .png, .ps, .svg, .pdf or .cif"},
      {"--export out.cif " + tri, "Only a crystal structure is saved as a CIF !"},
      {"--export out.ps " + tri + " --colour", "--colour: the printed page (.ps) is black and gray"},
      {"--export out.png " + tri + " --rotate 20,30", "--rotate needs three angles in degrees, X,Y,Z, not \"20,30\""},
      {"--export out.png " + tri + " --rotate 20,30,0,5", "--rotate needs three angles"},
      {"--export out.png " + tri + " --rotate 20,,0", "--rotate needs three angles"},
      {"--export out.png " + tri + " --rotate 1e999,0,0", "--rotate needs three angles"},
      {"--export out.png " + tri + " --rotate '20;30;0'", "--rotate needs three angles"},
      {"--export out.png " + tri + " --zoom 0", "--zoom needs a whole number from 1 to 50, not \"0\""},
      {"--export out.png " + tri + " --zoom 51", "--zoom needs a whole number from 1 to 50"},
      {"--export out.png " + tri + " --zoom 2.5", "--zoom needs a whole number from 1 to 50"},
      {"--export out.png " + tri + " --numbers yes", "--numbers is on or off, not \"yes\""},
      {"--export out.png " + tri + " --vectors ON", "--vectors is on or off"},
      {"--export out.png " + tri + " --connections", "option --connections needs a value"},
      {"--export out.png ../in/missing.phd", "missing.phd: cannot open !"},
      {"--export out.png ../in/bad.phd", unreadable},
      {"--export out.png ../in/notes.txt", "notes.txt: unknown kind of file !"},
      {"--export keep.png ../in/bad.phd", unreadable},
      {"--export nowhere/out.png " + tri, "cannot write "},
      {"--export nowhere/out.ps " + tri, "cannot write "},
      {"--export keep.png keep.png", "over the file it draws"},
  };
  const std::map<std::string, std::string> before = Files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    CommandRun o = Start(c.args);
    EXPECT_EQ(o.exit_code, 1);
    EXPECT_TRUE(o.err.starts_with("orvanta: ")) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(Files(), before);  // keep.png as it was, nothing new
  }
}

}  // namespace
}  // namespace orv

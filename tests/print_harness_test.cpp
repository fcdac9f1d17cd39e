// Rotate a small picture with the keys, stop it, and print it from the print menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "shell/main_screen.h"
#include "shell/viewer.h"
#include "tests/harness.h"
#include "view/projection.h"
#include "widgets/work_area.h"

namespace orv {
namespace {

using harness::kQuit;
using harness::kPrint;
using harness::ListRow;

// Compared byte for byte, CR LF included. It must stay an array: the test takes sizeof kHeading -
// 1 as the length, which drops the closing zero. The last gsave is left open here for the body to
// draw in.
const char kHeading[] =
    "%%BoundingBox 0 0 598 840\r\n"
    "gsave\r\n"
    "/Times-BoldItalic findfont 50.00 scalefont setfont\r\n"
    "gsave\r\n"
    "/printZip\r\n"
    "{0 0 moveto (Ozma) show} def\r\n"
    "100.000 760.000 translate\r\n"
    ".95 -.05 0\r\n"
    "{setgray printZip -2.000  1.000 translate} for\r\n"
    "0.96 setgray printZip\r\n"
    "grestore\r\n"
    "/Times-BoldItalic findfont 25.00 scalefont setfont\r\n"
    "0.00 setgray\r\n"
    "210.000 776.000 moveto (Orvanta) show\r\n"
    "grestore\r\n"
    "gsave\r\n"
    "/Helvetica findfont 8.00 scalefont setfont\r\n"
    "40.000 200.000 translate\r\n";

// Its first grestore closes the gsave that kHeading leaves open. The file name stands twice, once
// to be measured and once to be shown: x = (RM − LM − width) / 2, so a name 98 points wide would
// start at 250.
const char kFoot[] =
    "grestore\r\n"
    "/Times-BoldItalic findfont 15.00 scalefont setfont\r\n"
    "gsave\r\n"
    "/LM  0.00 def\r\n"
    "/RM 598.00 def\r\n"
    "RM LM sub\r\n"
    "(VECTOR.PS) stringwidth pop sub\r\n"
    "2 div \r\n"
    "50.00 moveto\r\n"
    "0.00 setgray\r\n"
    "(VECTOR.PS) show\r\n"
    "grestore\r\n"
    "showpage\r\n";

// Set-up callback for RunInProcess. The vectors are projected before anything is drawn, since the
// projection fills in the x, y and z of each vector.
void ThreeVectors(Workspace& ws, Ui& ui) {
  std::vector<VectorEntry> e(3);
  for (int i = 0; i < 3; ++i) {
    // Vector i gets its length on axis i alone: i = 1 gives (0, 1.2, 0).
    e[i].c[i] = 1.2;
    e[i].colour = 14;
  }
  ws.store.BuildVectorList(e, 3);
  // Connections name vectors by number, which counts from 1, not by index into e.
  ws.store.BuildConnectionList(std::vector<ConnectionNode>{{1, 2, 10}});
  ProjectPicture(ws);
  DrawModeBox(ui, ws);
  UseWorkArea(ui);
  DrawMonoView(ws, ui);
}

TEST(PrintThroughTheMenu, RotatedPictureIsPrintedWithTheDesignedHeadingAndFoot) {
  // The keys turn the picture before it is printed, so the checks below look for the heading, the
  // foot and pieces of PostScript and compare no positions.
  harness::ProgramRun run = harness::RunInProcess(
      "print-page",
      {"key 1", "wait 200", "key 2", "wait 200", "key 3", "wait 200", "key  ", kPrint, ListRow(1),
       "shot printed.png", kQuit},
      ThreeVectors);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_NE(run.transcript.find("note: Done !"), std::string::npos) << run.transcript;
  // Binary mode keeps each CR LF as it was written, which the comparisons rely on.
  std::ifstream in(run.workdir + "/PS/VECTOR.PS", std::ios::binary);
  ASSERT_TRUE(in) << "no PS/VECTOR.PS";
  std::stringstream text;
  text << in.rdbuf();
  const std::string page = text.str();
  // Two comment lines (creator, date stamp), then the heading, the body and the foot.
  size_t third_line = page.find("\r\n", page.find("\r\n") + 2) + 2;
  EXPECT_EQ(page.compare(0, 4, "%!  "), 0);
  // The inner find stops at the first CR LF, the outer one at the second. With lines of 5 and 3
  // characters these are offsets 5 and 10, so third_line is 12.
  EXPECT_EQ(page.substr(third_line, sizeof kHeading - 1), kHeading);
  // A page shorter than the foot would make the unsigned subtraction below wrap and substr throw.
  ASSERT_GE(page.size(), sizeof kFoot - 1);
  EXPECT_EQ(page.substr(page.size() - (sizeof kFoot - 1)), kFoot);
  EXPECT_NE(page.find("lineto  stroke"), std::string::npos);  // the vectors and the connection are on it
  EXPECT_NE(page.find("(1 ) show"), std::string::npos);
  // GTEST_SKIP returns from the test, so it comes after the checks that need no Ghostscript.
  if (std::system("command -v gs >/dev/null 2>&1") != 0) GTEST_SKIP() << "Ghostscript is not installed";
  // The nullpage device draws nothing; only the exit status tells whether the PostScript ran
  // without an error.
  std::string gs = "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage '" + run.workdir + "/PS/VECTOR.PS' >/dev/null 2>&1";
  EXPECT_EQ(std::system(gs.c_str()), 0);
}

// Gives an empty string when the file cannot be opened, so a check that some text is absent proves
// nothing alone.
std::string ReadPage(const harness::ProgramRun& run) {
  std::ifstream in(run.workdir + "/PS/VECTOR.PS", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Cubic F in stereo at zoom 16: the points nearest the viewer lie at or behind
// the eye, and the screen skips them. Their stored position is the drawing
// area's corner, which lands on the page at (0, 2 × 193).
TEST(PrintThroughTheMenu, StereoPointsBehindTheEyeAreLeftOffThePage) {
  std::vector<std::string> script = harness::MenuItem(1);
  script.insert(script.end(), {harness::PickOpenFile("cubic_f.vec"), "key S", "key " + std::string(11, 'i'), kPrint, ListRow(1),
                               kQuit});
  harness::ProgramRun run = harness::RunProgram("print-stereo", script);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  ASSERT_NE(run.transcript.find("note: Done !"), std::string::npos) << run.transcript;
  const std::string page = ReadPage(run);
  // The leading space keeps a point such as 100.000 386.000 from matching. An empty page would
  // pass here and fail the two checks below.
  EXPECT_EQ(page.find(" 0.000 386.000"), std::string::npos) << page;
  // This end lies 648 to the right of and above the origin, past the 598 width of the page: a
  // point is not dropped for falling outside the paper.
  EXPECT_NE(page.find("257.000 193.000 moveto 905.000 841.000 lineto  stroke"), std::string::npos);  // #13 stays
  EXPECT_NE(page.find("(13 ) show"), std::string::npos);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(PrintThroughTheMenu, ATypedPrintFileNameIsKeptWhole) {
  struct Case { std::string typed, written; } cases[] = {
      {"", "VECTOR.PS"},                        // Enter alone: the default
      {"TEST", "TEST.PS"},                      // fits: as designed
      {"ABCDEFGHIJKL", "ABCDEFGHIJKL.PS"},      // not left without an extension
      {"MY_LONG_CRYSTAL", "MY_LONG_CRYSTAL.PS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // For TEST the step reads "key TEST{Enter}"; for the empty name it is "key {Enter}".
    harness::ProgramRun run = harness::RunInProcess(
        "print-name", {kPrint, ListRow(2), "key " + c.typed + "{Enter}", kQuit}, ThreeVectors);
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_NE(run.transcript.find("note: Done !"), std::string::npos) << run.transcript;
    std::ifstream in(run.workdir + "/PS/" + c.written, std::ios::binary);
    ASSERT_TRUE(in) << "no PS/" << c.written;
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("(" + c.written + ") show"), std::string::npos);  // the foot names it
  }
}

}  // namespace
}  // namespace orv

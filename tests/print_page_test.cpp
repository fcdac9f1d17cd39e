// The printed page: its text from the view state, and the file it lands in.
#include <gtest/gtest.h>

#include "tests/support.h"
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "print/page_text.h"
#include "print/postscript.h"
#include "shell/menus.h"
#include "shell/viewer.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Each line gets its CR LF, the last one too, so blocks can be joined with + and no separator. An
// empty list gives an empty string.
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) (out += line) += "\r\n";
  return out;
}

// A file that cannot be opened reads as an empty string. Binary mode keeps the CR LF pairs for
// exact comparison.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The final translate shifts the whole body: the origin (257, 193) lands at (297, 393) on the
// paper. The gsave before it stays open until the first line of kFoot.
const std::string kHeading = Lines({
    "%%BoundingBox 0 0 598 840",
    "gsave",
    "/Times-BoldItalic findfont 50.00 scalefont setfont",
    "gsave",
    "/printZip",
    "{0 0 moveto (Ozma) show} def",
    "100.000 760.000 translate",
    ".95 -.05 0",
    "{setgray printZip -2.000  1.000 translate} for",
    "0.96 setgray printZip",
    "grestore",
    "/Times-BoldItalic findfont 25.00 scalefont setfont",
    "0.00 setgray",
    "210.000 776.000 moveto (Orvanta) show",
    "grestore",
    "gsave",
    "/Helvetica findfont 8.00 scalefont setfont",
    "40.000 200.000 translate",
});

// The name VECTOR.PS is fixed in this text, so a test that calls Body() must keep the
// print_file_name that Build sets.
const std::string kFoot = Lines({
    "grestore",
    "/Times-BoldItalic findfont 15.00 scalefont setfont",
    "gsave",
    "/LM  0.00 def",
    "/RM 598.00 def",
    "RM LM sub",
    "(VECTOR.PS) stringwidth pop sub",
    "2 div ",
    "50.00 moveto",
    "0.00 setgray",
    "(VECTOR.PS) show",
    "grestore",
    "showpage",
});

// The writer calls a case expects in the body, written by the writer itself.
using Marks = std::function<void(PsWriter&)>;
// A null Marks yields an empty body, which is how the case tables say that nothing is printed. As
// the writer makes both sides, such a comparison checks which marks are printed, their arguments
// and their order, but not how the writer spells them.
std::string Expected(const Marks& marks) {
  PsWriter ps;
  if (marks) marks(ps);
  return ps.text();
}

// Four vectors as the viewer (zoom 5, origin 257, 193) would have left them:
// 1 and 4 behind the picture plane, 2 and 3 in front of it.
class PrintPageTest : public ::testing::Test {
 protected:
  void SetUp() override { Build(); }

  // Also called again inside the case loops, to bring back vectors that an earlier case erased or
  // made inactive. It sets no display flags, so each test that depends on them calls SetFlags
  // itself.
  void Build() {
    ws_.files.print_file_name = "VECTOR.PS";
    std::vector<VectorEntry> entries(4);
    for (int n = 0; n < 4; ++n) entries[n].colour = n + 1;  // colour = number
    // The components stay unset and no projection is run; Place writes the positions directly, so
    // the expected numbers do not hang on the projection code.
    ws_.store.BuildVectorList(entries, 3);
    // The sign of x puts a vector in front of the picture plane or behind it. On the page, x is
    // the screen x and y is 2 × 193 − screen_y: the four ends land at (100, 193), (300, 286),
    // (400, 336) and (50, 86).
    Place(1, 100, 193, -1, 0, 0);
    Place(2, 300, 100, 1, 2, 2);
    Place(3, 400, 50, 2, 0, 0);
    Place(4, 50, 300, -2, 0, 0);
  }

  // ASSERT_NE returns from Place only. A wrong number is reported as a failure, but the caller
  // goes on with its next statement.
  void Place(int number, int sx, int sy, Real x, Real y, Real z) {
    VectorNode* v = ws_.store.FindVector(number);
    ASSERT_NE(v, nullptr);
    v->screen_x = sx;
    v->screen_y = sy;
    v->x = x;
    v->y = y;
    v->z = z;
  }

  // Only vector `number` stays in the list.
  void KeepOnly(int number) {
    // Erasing moves the remaining nodes, so the index must be rebuilt before a vector is looked up
    // by number again. The numbers do not change: after KeepOnly(3) the vector is still number 3.
    std::erase_if(ws_.store.vectors, [&](const VectorNode& v) { return v.number != number; });
    ws_.store.RebuildIndex();
  }

  // Writes all four flags, so nothing is left over from an earlier case. diffraction_display and
  // reflection_pixels are not among them and must be set separately.
  void SetFlags(bool lines, bool numbers, bool connections, bool rear) {
    Settings& s = ws_.settings;
    s.show_vector_lines = lines;
    s.show_numbers = numbers;
    s.show_connections = connections;
    s.show_rear = rear;
  }

  // The text between the body set-up and the foot; checks both are there.
  std::string Body() {
    // The checks here are EXPECT and not ASSERT, because an ASSERT cannot be used in a function
    // that returns a value.
    const std::string page = PageText(ws_, "(09:05/4.3.1995)");
    const std::string head = Lines({std::string("%!  ") + std::string(kPrintCreator), "%   (09:05/4.3.1995)"}) + kHeading;
    EXPECT_EQ(page.substr(0, head.size()), head);
    EXPECT_GE(page.size(), head.size() + kFoot.size());
    // On a page too short for both parts the lengths below would wrap around. The whole page is
    // returned instead, so the caller's comparison shows what was printed.
    if (page.size() < head.size() + kFoot.size()) return page;
    EXPECT_EQ(page.substr(page.size() - kFoot.size()), kFoot);
    return page.substr(head.size(), page.size() - head.size() - kFoot.size());
  }

  Workspace ws_;
};

TEST_F(PrintPageTest, EmptyPageHoldsOnlyHeadingAndFoot) {
  ws_.store.Clear();
  const std::string page = PageText(ws_, "(09:05/4.3.1995)");
  // The whole page is compared at once, so a stray byte between heading and foot would fail too.
  EXPECT_EQ(page, Lines({"%!  Orvanta, part of the Ozma family", "%   (09:05/4.3.1995)"}) + kHeading + kFoot);
}

TEST_F(PrintPageTest, VectorLineAndNumberAreMirroredAboutTheOrigin) {
  KeepOnly(2);
  SetFlags(true, true, false, true);
  // Written out as text instead of through Expected, so this test also fixes the writer's
  // operators and number formats. The height 286 is 2 × 193 − 100.
  EXPECT_EQ(Body(), Lines({"newpath  0.500 setgray 0.50  setlinewidth",
                           "257.000 193.000 moveto 300.000 286.000 lineto  stroke",
                           "0.00 setgray",
                           "300.000 286.000 moveto (2 ) show"}));
  // The page is mirrored for the page only.
  EXPECT_EQ(ws_.store.FindVector(2)->screen_y, 100);
}

TEST_F(PrintPageTest, VectorsBehindThePlaneAreDashedOrLeftOut) {
  // Vector 1 has x = −1 and vector 3 has x = 2, so the rear flag decides only for vector 1. An
  // inactive vector prints nothing, even in front of the plane with the rear shown.
  struct Case { int number; bool active, rear; Marks marks; } cases[] = {
      {1, true, true, [](PsWriter& p) {
         p.PsDashedLine(257, 193, 100, 193, 0, 0, 0.5, 0.5, "10 2");
         p.PsShowText(100, 193, 0, "1 ");
       }},
      {1, true, false, nullptr},
      {3, true, false, [](PsWriter& p) {
         p.PsSolidLine(257, 193, 400, 336, 0, 0, 0.5, 0.5);
         p.PsShowText(400, 336, 0, "3 ");
       }},
      {3, false, true, nullptr},  // deleted
  };
  for (const Case& c : cases) {
    // The pass before erased all vectors but one, so the list has to be made anew before KeepOnly
    // can pick another.
    Build();
    KeepOnly(c.number);
    SetFlags(true, true, false, c.rear);
    ws_.store.SetActive(c.number, c.number, c.active);
    EXPECT_EQ(Body(), Expected(c.marks)) << c.number << c.active << c.rear;
  }
}

TEST_F(PrintPageTest, MarksFollowTheDisplayFlags) {
  // Set once before the loop, since Build leaves the view alone. Entries 1 and 3 serve the two
  // vectors kept below and get different values.
  ws_.view.radius_table.assign(10, 0);
  ws_.view.radius_table[1] = 6;
  ws_.view.radius_table[3] = 9;
  // The order of the calls counts, because the whole body is compared: the circle of vector 3 is
  // expected before that of vector 1. With reflection_pixels on, the radius is 1 whatever the
  // table holds.
  struct Case { bool numbers, connections, diffraction, pixels; Marks marks; } cases[] = {
      // Small circles only when numbers, connections and diffraction are all off;
      // vector 1 is behind the plane with the rear hidden, so it gets none.
      {false, false, false, false, [](PsWriter& p) {
         p.PsCircle(400, 336, 1, 0, 0, CircleGray(3), 1, PsPaint::Stroke);
       }},
      {true, false, false, false, [](PsWriter& p) { p.PsShowText(400, 336, 0, "3 "); }},
      {false, true, false, false, nullptr},
      // Reflections are printed for every vector, seen or not.
      {false, false, true, false, [this](PsWriter& p) {
         p.PsCircle(400, 336, ReflectionRadius(ws_.view, 3), 0, 0, 0, 1, PsPaint::Stroke);
         p.PsCircle(100, 193, ReflectionRadius(ws_.view, 1), 0, 0, 0, 1, PsPaint::Stroke);
       }},
      {false, false, true, true, [](PsWriter& p) {
         p.PsCircle(400, 336, 1, 0, 0, 0, 1, PsPaint::Stroke);
         p.PsCircle(100, 193, 1, 0, 0, 0, 1, PsPaint::Stroke);
       }},
  };
  for (const Case& c : cases) {
    Build();
    // Keeps one vector behind the plane and one in front, so each case shows how both are treated.
    std::erase_if(ws_.store.vectors, [](const VectorNode& v) { return v.number == 2 || v.number == 4; });
    ws_.store.RebuildIndex();
    // Vector lines and the rear are off in every case; what remains on the page comes from the
    // flags under test.
    SetFlags(false, c.numbers, c.connections, false);
    ws_.settings.diffraction_display = c.diffraction;
    ws_.settings.reflection_pixels = c.pixels;
    EXPECT_EQ(Body(), Expected(c.marks)) << c.numbers << c.connections << c.diffraction << c.pixels;
  }
}

TEST(CircleGrayTest, ColoursPrintInVisibleGrays) {
  // Colours outside 0 to 15 fall back to 0, which is black in PostScript.
  struct Case { int colour; Real gray; } cases[] = {
      {0, 0}, {1, 0.739}, {7, 0.267}, {8, 0.533}, {14, 0.061}, {15, 0}, {16, 0}, {-1, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(CircleGray(c.colour), c.gray, 0.001) << c.colour;
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_GE(CircleGray(colour), 0) << colour;
    // A gray of 1 is white, so the limit of 0.8 keeps each circle visible on the paper.
    EXPECT_LE(CircleGray(colour), 0.8) << colour;
  }
}

TEST_F(PrintPageTest, ConnectionsAreSolidInFrontAndDashedBehind) {
  // 1–2 crosses the plane at (0, 1, 1): screen (357, 93), page (357, 293).
  struct Case { int v1, v2; bool rear; Marks marks; } cases[] = {
      {1, 2, true, [](PsWriter& p) {
         p.PsSolidLine(300, 286, 357, 293, 0, 0, 0, 1);
         p.PsDashedLine(357, 293, 100, 193, 0, 0, 0, 1, "7 2");
       }},
      {2, 1, true, [](PsWriter& p) {
         p.PsSolidLine(300, 286, 357, 293, 0, 0, 0, 1);
         p.PsDashedLine(357, 293, 100, 193, 0, 0, 0, 1, "7 2");
       }},
      {1, 2, false, [](PsWriter& p) { p.PsSolidLine(300, 286, 357, 293, 0, 0, 0, 1); }},
      {2, 3, false, [](PsWriter& p) { p.PsSolidLine(300, 286, 400, 336, 0, 0, 0, 1); }},
      {1, 4, true, [](PsWriter& p) { p.PsDashedLine(100, 193, 50, 86, 0, 0, 0, 1, "7 2"); }},
      {1, 4, false, nullptr},
      {2, 99, true, nullptr},  // no vector 99: nothing to join
      {99, 1, true, nullptr},
  };
  for (const Case& c : cases) {
    // Having connections on also keeps the small circles away, so the body holds nothing but the
    // joins.
    SetFlags(false, false, true, c.rear);
    // Replaces the whole list, so each pass has one connection. The vectors are not altered, and
    // Build need not run again.
    ws_.store.connections = {{c.v1, c.v2, 0}};
    EXPECT_EQ(Body(), Expected(c.marks)) << c.v1 << "-" << c.v2 << " rear " << c.rear;
  }
}

TEST_F(PrintPageTest, ConnectionsPrintInListOrderAndOnlyWhenShown) {
  SetFlags(false, false, true, true);
  // The entry with the unknown vector 99 sits in the middle to show that it is skipped without
  // ending the list. Vectors 4 and 3 have x = −2 and x = 2 with y and z zero, hence the crossing
  // at the origin.
  ws_.store.connections = {{3, 2, 0}, {2, 99, 0}, {4, 3, 0}};
  ws_.store.SetActive(1, 4, false);  // deleted vectors still hold their connections
  EXPECT_EQ(Body(), Expected([](PsWriter& p) {
              p.PsSolidLine(400, 336, 300, 286, 0, 0, 0, 1);
              p.PsSolidLine(400, 336, 257, 193, 0, 0, 0, 1);  // 4–3 crosses the plane at the origin
              p.PsDashedLine(257, 193, 50, 86, 0, 0, 0, 1, "7 2");
            }));
  ws_.settings.show_connections = false;
  // All four vectors are inactive, so the small circles that come when numbers and connections are
  // both off do not appear either.
  EXPECT_EQ(Body(), "");
}

TEST_F(PrintPageTest, FileNameInTheFootIsEscaped) {
  ws_.store.Clear();
  ws_.files.print_file_name = "A(1)\\.PS";
  const std::string page = PageText(ws_, "");
  // The name A(1)\.PS must appear as A\(1\)\\.PS; the C++ literal doubles each backslash once
  // more. Both uses of the name are checked, since the measured and the shown text must agree.
  EXPECT_NE(page.find("\r\n(A\\(1\\)\\\\.PS) stringwidth pop sub\r\n"), std::string::npos);
  EXPECT_NE(page.find("\r\n(A\\(1\\)\\\\.PS) show\r\n"), std::string::npos);
}

// A page with every kind of mark, read by Ghostscript.
TEST_F(PrintPageTest, GhostscriptReadsThePage) {
  if (std::system("gs --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "gs is not installed";
  // One connection that crosses the plane, one wholly in front and one wholly behind: solid and
  // dashed lines both reach Ghostscript.
  ws_.store.connections = {{1, 2, 0}, {2, 3, 0}, {1, 4, 0}};
  ws_.files.print_file_name = "A)B(\\.PS";  // unescaped, B would be an undefined name
  ws_.view.radius_table.assign(10, 4);
  // The process number keeps test programs running at the same time from writing to one file.
  const std::string path = fs::temp_directory_path() / ("orvanta_gs_" + std::to_string(getpid()) + ".ps");
  // Two passes are needed because small circles appear only without numbers, connections and
  // reflections, so no single page can hold every mark.
  for (bool small_circles : {false, true}) {
    SetFlags(true, !small_circles, !small_circles, true);
    ws_.settings.diffraction_display = !small_circles;
    ASSERT_TRUE(WriteWholeFile(path, PageText(ws_, "(09:05/4.3.1995)")));
    const std::string command = "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage " + path + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadAll(path);
  }
  fs::remove(path);
}

// PrintPage on a headless machine inside a fresh working folder.
class PrintFileTest : public PrintPageTest {
 protected:
  // The order matters: the base class fills ws_, then the folder is made, then the machine, and
  // the Ui last because it is built on the machine.
  void SetUp() override {
    PrintPageTest::SetUp();
    dir_ = folder_.emplace("print").path();
    std::ofstream("script.txt") << "key x\nwait 100000\n";
    std::string error;
    machine_ = testing_support::HeadlessMachine(dir_, &error);
    ASSERT_NE(machine_, nullptr) << error;
    ui_ = std::make_unique<Ui>(*machine_);
  }
  // Undoes SetUp backwards. The Ui goes before the machine it was built on, and the folder
  // outlives both.
  void TearDown() override {
    ui_.reset();
    machine_.reset();
    folder_.reset();
  }

  // Optional, so that the folder is made in SetUp and not with the fixture, and can be dropped at
  // a chosen point in TearDown.
  std::optional<testing_support::WorkingFolder> folder_;
  std::string dir_;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<Ui> ui_;
};

TEST_F(PrintFileTest, PageLandsInThePsFolder) {
  struct Case { const char* existing_folder; const char* file; } cases[] = {
      {nullptr, "PS/VECTOR.PS"},  // made when missing
      {"ps", "ps/VECTOR.PS"},     // found whatever its case
  };
  for (const Case& c : cases) {
    // Each pass must start without either folder, or the first case would not show that PS is
    // made. The old transcript goes too, as its text is compared whole below.
    fs::remove_all("PS");
    fs::remove_all("ps");
    fs::remove("transcript.txt");
    if (c.existing_folder) fs::create_directory(c.existing_folder);
    PrintPage(ws_, *ui_);
    ASSERT_TRUE(fs::is_regular_file(c.file)) << c.file;
    const std::string page = ReadAll(c.file);
    const std::string expected = PageText(ws_, "");
    ASSERT_EQ(page.rfind("%!  ", 0), 0u);
    // PrintPage puts in its own date stamp while PageText is given an empty one, so the comparison
    // starts at the bounding box, past the two comment lines.
    EXPECT_EQ(page.substr(page.find("%%BoundingBox")), expected.substr(expected.find("%%BoundingBox")));
    EXPECT_EQ(ReadAll("transcript.txt"), "note: Done !\n");
  }
}

TEST_F(PrintFileTest, UnwritablePageGivesAMessageInsteadOfDone) {
  // A plain file of that name prevents a folder PS from being made. Unlike withdrawn write
  // permission, this also stops a test run as root.
  std::ofstream("PS") << "a file where the folder should be";
  PrintPage(ws_, *ui_);
  // The transcript is compared whole, so this also shows that no "Done !" note was written.
  EXPECT_EQ(ReadAll("transcript.txt"), "box: Cannot write PS\\VECTOR.PS !\n");
}

}  // namespace
}  // namespace orv

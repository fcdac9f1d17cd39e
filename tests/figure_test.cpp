// Figures: the printed page as SVG, PDF and PNG, checked against the
// PostScript page the same picture prints as.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "model/store.h"
#include "platform/graphics.h"
#include "platform/png.h"
#include "print/figure.h"
#include "print/page_text.h"
#include "print/postscript.h"
#include "tests/support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

constexpr char kStamp[] = "(09:05/4.3.1995)";

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

std::string RunOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

bool Have(const std::string& program) { return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0; }

// Four vectors as the viewer (zoom 5, origin 257, 193) would have left them,
// 1 and 4 behind the picture plane, joined in a ring: every kind of mark the
// page has (solid and dashed lines, numbers, crossings of the plane).
class FigureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("orvanta_figure_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    ws_.files.print_file_name = "SMALL.PS";
    std::vector<VectorEntry> entries(4);
    for (int n = 0; n < 4; ++n) entries[n].colour = 9 + n;
    ws_.store.BuildVectorList(entries, 3);
    Place(1, 100, 193, -1, -1.6, 0);
    Place(2, 300, 100, 1, 0.4, 0.9);
    Place(3, 400, 50, 2, 1.4, 1.4);
    Place(4, 50, 300, -2, -2, -1.1);
    ws_.store.BuildConnectionList(std::vector<ConnectionNode>{{1, 2, 5}, {2, 3, 6}, {3, 4, 7}, {4, 1, 8}});
    ws_.view.radius_table.assign(5, 7);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Place(int number, int sx, int sy, Real x, Real y, Real z) {
    VectorNode* v = ws_.store.FindVector(number);
    v->screen_x = sx;
    v->screen_y = sy;
    v->x = x;
    v->y = y;
    v->z = z;
  }

  void SetFlags(bool lines, bool numbers, bool connections, bool diffraction) {
    Settings& s = ws_.settings;
    s.show_vector_lines = lines;
    s.show_numbers = numbers;
    s.show_connections = connections;
    s.diffraction_display = diffraction;
    s.show_rear = true;
  }

  std::string Write(const std::string& name, const FigureOptions& options = {}) {
    const std::string path = (dir_ / name).string();
    const Refusal refused = WriteFigure(ws_, kStamp, path, FigureFormatOf(name), options);
    EXPECT_FALSE(refused) << refused.message();
    return path;
  }

  Workspace ws_;
  fs::path dir_;
};

TEST(FigureNames, FormatAndColourComeFromTheEnding) {
  struct Case { const char* name; FigureFormat format; bool colour; } cases[] = {
      {"quartz.svg", FigureFormat::kSvg, false},    {"QUARTZ-C.PDF", FigureFormat::kPdf, true},
      {"a-c.Png", FigureFormat::kPng, true},        {"VECTOR.PS", FigureFormat::kPostScript, false},
      {"svg", FigureFormat::kPostScript, false},    {"quartz.svg.ps", FigureFormat::kPostScript, false},
      {"quartzc.pdf", FigureFormat::kPdf, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FigureFormatOf(c.name), c.format) << c.name;
    EXPECT_EQ(ColourFigureName(c.name), c.colour) << c.name;
  }
}

// The SVG is well-formed XML and holds one <line> for each line the PostScript
// page strokes (as many dashed), one <circle> for each circle and one <text>
// for each text, the heading's shadow being nineteen copies under the word.
TEST_F(FigureTest, SvgHoldsThePagesLinesCirclesAndTexts) {
  if (!Have("/usr/bin/python3")) GTEST_SKIP() << "python3 is not installed";
  struct Case { bool lines, numbers, connections, diffraction; } cases[] = {
      {true, true, true, false}, {true, false, false, false}, {false, false, false, true}, {false, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lines << c.numbers << c.connections << c.diffraction);
    SetFlags(c.lines, c.numbers, c.connections, c.diffraction);
    const std::string page = PageText(ws_, kStamp);
    const std::string path = Write("small.svg");
    const std::string counts = RunOutput(
        "/usr/bin/python3 -c 'import sys, xml.dom.minidom as m\n"
        "d = m.parse(sys.argv[1])\n"
        "n = lambda t: len(d.getElementsByTagName(t))\n"
        "dashed = sum(1 for e in d.getElementsByTagName(\"line\") if e.getAttribute(\"stroke-dasharray\"))\n"
        "print(n(\"line\"), dashed, n(\"circle\"), n(\"text\"))' '" + path + "' 2>&1");
    // The page's "(…) show" lines are the numbers, "Orvanta" and the foot; the
    // shadow's copies and the word over them are drawn by its loop.
    std::ostringstream expected;
    expected << Count(page, " lineto ") << ' ' << Count(page, "setdash stroke") << ' '
             << Count(page, "translate doACircle") << ' ' << Count(page, ") show\r\n") + 19 + 1 << '\n';
    EXPECT_EQ(counts, expected.str());
  }
}

TEST_F(FigureTest, SvgTextsAreRealTextInThePagesFonts) {
  SetFlags(true, true, true, false);
  ws_.files.print_file_name = "A<B>&\x81.SVG";  // XML's own characters and a code page 437 letter
  std::ifstream in(Write("small.svg"), std::ios::binary);
  std::stringstream svg;
  svg << in.rdbuf();
  const std::string text = svg.str();
  EXPECT_NE(text.find("font-family=\"Helvetica, sans-serif\" font-size=\"8\" fill=\"#000000\">3 </text>"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("font-weight=\"bold\" font-style=\"italic\" font-size=\"15\""), std::string::npos);
  EXPECT_NE(text.find(">A&lt;B&gt;&amp;\xC3\xBC.SVG</text>"), std::string::npos);
  // Vector 3's line in the page's gray, 0.5 wide, flipped once: y = 840 − (200 + 386 − 50).
  EXPECT_NE(text.find("<line x1=\"297\" y1=\"447\" x2=\"440\" y2=\"304\" stroke=\"#808080\" stroke-width=\"0.5\"/>"),
            std::string::npos);
  EXPECT_NE(text.find("stroke-dasharray=\"10 2\""), std::string::npos);
  EXPECT_NE(text.find("stroke-dasharray=\"7 2\""), std::string::npos);
}

std::vector<uint32_t> ReadGray(const std::string& path, int& width, int& height) {
  std::vector<uint32_t> rgb;
  std::string error;
  EXPECT_TRUE(ReadPng(path, rgb, width, height, &error)) << path << ": " << error;
  return rgb;
}

// The PDF, rendered by poppler, and the PostScript page, rendered by
// Ghostscript, at 72 dpi in gray: of the pixels dark in either, few differ.
TEST_F(FigureTest, PdfRendersAsThePostScriptPage) {
  if (!Have("gs") || !Have("pdftoppm")) GTEST_SKIP() << "Ghostscript or poppler-utils is not installed";
  SetFlags(true, true, true, false);
  const std::string pdf = Write("small.pdf");
  const std::string ps = (dir_ / "small.ps").string();
  ASSERT_TRUE(WriteWholeFile(ps, PageText(ws_, kStamp)));
  const testing_support::PageComparison c = testing_support::ComparePdfWithPostScript(pdf, ps, dir_.string());
  ASSERT_TRUE(c.rendered) << c.error;
  EXPECT_GT(c.picture_inked, 500);  // the picture is there, not only heading and foot
  EXPECT_LT(c.differing, c.inked / 50) << c.differing << " of " << c.inked << " inked pixels differ";
}

uint32_t Pixel(const std::vector<uint32_t>& rgb, int width, int x, int y) { return rgb[y * width + x]; }

int Channel(uint32_t rgb, int shift) { return static_cast<int>(rgb >> shift & 0xFF); }

// Whether some pixel near (x, y) is ink over paper, partly covered as a thin
// line leaves it: paper + t × (ink − paper) in every channel, t at least 0.3.
bool InkNear(const std::vector<uint32_t>& rgb, int width, int x, int y, uint32_t ink, uint32_t paper) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const uint32_t p = Pixel(rgb, width, x + dx, y + dy);
      int widest = 0;
      for (int s : {16, 8, 0})
        if (std::abs(Channel(ink, s) - Channel(paper, s)) > std::abs(Channel(ink, widest) - Channel(paper, widest)))
          widest = s;
      const double t = double(Channel(p, widest) - Channel(paper, widest)) / (Channel(ink, widest) - Channel(paper, widest));
      if (t < 0.3 || t > 1.05) continue;
      bool along = true;
      for (int s : {16, 8, 0})
        along = along && std::abs(Channel(paper, s) + t * (Channel(ink, s) - Channel(paper, s)) - Channel(p, s)) < 8;
      if (along) return true;
    }
  return false;
}

// A PNG in colour lies on the screen's paper, each mark in its screen colour;
// without colour, black and gray on white as the page.
// The PDF's own structure, which renderers forgive: every object where the
// cross-reference table says it starts, the numbers as text in the standard
// Helvetica, dashes as the page's patterns.
TEST_F(FigureTest, PdfIsWellFormedAndHoldsItsTextAsText) {
  SetFlags(true, true, true, false);
  std::ifstream in(Write("small.pdf"), std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(pdf.starts_with("%PDF-1.4\n"));
  const std::size_t startxref = pdf.rfind("startxref\n");
  ASSERT_NE(startxref, std::string::npos);
  const std::size_t xref = std::stoul(pdf.substr(startxref + 10));
  ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
  std::istringstream table(pdf.substr(xref + 5));
  int first = 0, count = 0;
  table >> first >> count;
  ASSERT_GE(count, 6);
  std::string offset, generation, kind;
  table >> offset >> generation >> kind;  // object 0, free
  for (int object = 1; object < count; ++object) {
    table >> offset >> generation >> kind;
    EXPECT_EQ(kind, "n");
    const std::string expected = std::to_string(object) + " 0 obj";
    EXPECT_EQ(pdf.compare(std::stoul(offset), expected.size(), expected), 0) << "object " << object;
  }
  EXPECT_NE(pdf.find("/BaseFont /Helvetica "), std::string::npos);
  EXPECT_NE(pdf.find("/BaseFont /Times-BoldItalic "), std::string::npos);
  EXPECT_NE(pdf.find("(3 ) Tj"), std::string::npos) << "vector 3's number as text";
  EXPECT_NE(pdf.find("[10 2] 0 d"), std::string::npos);
  EXPECT_NE(pdf.find("[7 2] 0 d"), std::string::npos);
}

TEST_F(FigureTest, PngInColourTakesTheScreensColours) {
  SetFlags(true, false, true, false);
  ws_.settings.paper_colour = 1;
  for (bool colour : {false, true}) {
    SCOPED_TRACE(colour);
    FigureOptions options;
    options.colour = colour;
    options.png_dpi = 72;  // one point, one pixel: screen pixel (sx, sy) lies at (40 + sx, 254 + sy)
    int w, h;
    const std::vector<uint32_t> rgb = ReadGray(Write("small.png", options), w, h);
    ASSERT_EQ(w, 598);
    ASSERT_EQ(h, 840);
    const uint32_t paper = colour ? kVgaPalette[1] : 0xFFFFFFu;
    EXPECT_EQ(Pixel(rgb, w, 3, 3), paper);
    // The connection 2–3 runs in front of the plane in its colour 6, vector
    // 3's line from the origin in the vector's colour 11 (the page's gray).
    EXPECT_TRUE(InkNear(rgb, w, 40 + 350, 254 + 75, colour ? kVgaPalette[6] : 0u, paper));
    EXPECT_TRUE(InkNear(rgb, w, 40 + 330, 254 + 120, colour ? kVgaPalette[11] : 0x808080u, paper));
    if (colour) {
      EXPECT_FALSE(InkNear(rgb, w, 40 + 330, 254 + 120, kVgaPalette[6], paper));
    }
  }
}

TEST_F(FigureTest, PngResolutionIsKeptWithinReason) {
  for (int dpi : {0, -3, kMaxPngDpi + 1}) {
    FigureOptions options;
    options.png_dpi = dpi;
    const std::string path = (dir_ / "x.png").string();
    EXPECT_TRUE(WriteFigure(ws_, kStamp, path, FigureFormat::kPng, options)) << dpi;
    EXPECT_FALSE(fs::exists(path));
  }
}

TEST_F(FigureTest, AnUnwritablePlaceIsRefusedForEveryFormat) {
  for (FigureFormat format : {FigureFormat::kPostScript, FigureFormat::kSvg, FigureFormat::kPdf, FigureFormat::kPng}) {
    const Refusal refused = WriteFigure(ws_, kStamp, (dir_ / "no" / "such.x").string(), format, {});
    EXPECT_TRUE(refused);
    EXPECT_NE(refused.message().find("Cannot write"), std::string::npos) << refused.message();
  }
}

TEST_F(FigureTest, PostScriptFormatWritesTheDesignedPage) {
  SetFlags(true, true, true, false);
  std::ifstream in(Write("small.ps"), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), PageText(ws_, kStamp));
}

using testing_support::CountingProgress;

// Printing a picture of more than kProgressVectors vectors tells how far it
// has come (every mark: each vector and connection, twice for the two images
// of a colour stereo figure), and a stop leaves the file as it was; a picture
// of kProgressVectors vectors prints quietly.
TEST_F(FigureTest, ALargePictureTellsItsProgressAndAStopWritesNothing) {
  auto picture = [&](int n) {
    ws_.store.BuildVectorList(std::vector<VectorEntry>(n), 3);
    std::vector<ConnectionNode> joins;
    for (int i = 1; i < n; i += 2) joins.push_back({i, i + 1, 5});
    ws_.store.BuildConnectionList(joins);
    ws_.settings.show_connections = true;
    return static_cast<int64_t>(n + joins.size());
  };
  const std::string path = (dir_ / "large").string();
  picture(kProgressVectors);
  CountingProgress quiet;
  ASSERT_FALSE(WriteFigure(ws_, kStamp, path, FigureFormat::kPostScript, {}, quiet));
  EXPECT_TRUE(quiet.steps.empty());

  const int64_t marks = picture(kProgressVectors + 1);
  struct Case {
    FigureFormat format;
    bool colour_stereo;
  };
  for (const Case& c : {Case{FigureFormat::kPostScript, false}, Case{FigureFormat::kSvg, true},
                        Case{FigureFormat::kPdf, false}}) {
    SCOPED_TRACE(static_cast<int>(c.format));
    ws_.settings.stereo = c.colour_stereo;
    FigureOptions options;
    options.colour = c.colour_stereo;
    CountingProgress heard;
    ASSERT_FALSE(WriteFigure(ws_, kStamp, path, c.format, options, heard));
    const int64_t total = (c.colour_stereo ? 2 : 1) * marks;
    EXPECT_EQ(heard.last_total, total);
    ASSERT_GE(heard.steps.size(), 10u);
    EXPECT_TRUE(std::is_sorted(heard.steps.begin(), heard.steps.end()));
    EXPECT_GT(heard.steps.back(), total - 4096);
  }
  ws_.settings.stereo = false;
  for (FigureFormat format : {FigureFormat::kPostScript, FigureFormat::kSvg, FigureFormat::kPdf, FigureFormat::kPng}) {
    SCOPED_TRACE(static_cast<int>(format));
    std::ofstream(path, std::ios::binary) << "old contents";
    CountingProgress stopping(2);
    EXPECT_TRUE(WriteFigure(ws_, kStamp, path, format, {}, stopping).stopped());
    EXPECT_EQ(stopping.steps.size(), 2u);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old contents");
  }
}

}  // namespace
}  // namespace orv

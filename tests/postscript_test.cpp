// The PostScript writer: whole texts of its operations, line ends included.
#include "print/postscript.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>

#include "model/numbers.h"
#include "tests/support.h"


namespace orv {
namespace {

// The lines, each ended by CR LF.
std::string Lines(std::initializer_list<std::string_view> lines) {
  // The inner += returns out, so the line and its CR LF are appended in turn without a temporary
  // string.
  std::string out;
  for (std::string_view line : lines) (out += line) += "\r\n";
  return out;
}

TEST(PostScriptTest, NumbersFillTheirFieldAndGrowPastIt) {
  // Coordinates take at least 6 columns with 3 decimals, gray at least 4 with 2. So 0.5 becomes "
  // 0.500" with a leading blank, -2.000 fits exactly, and 123.456 runs to 7 columns uncut.
  struct Case { Real x, y, g; const char* translate; const char* gray; } cases[] = {
      {0.5, -2, 0.5, " 0.500 -2.000 translate", "0.50 setgray"},
      {123.456, 598, 12.5, "123.456 598.000 translate", "12.50 setgray"},
      {-1000, 0, -0.25, "-1000.000  0.000 translate", "-0.25 setgray"},
  };
  for (const Case& c : cases) {
    PsWriter ps;
    ps.PsTranslate(c.x, c.y);
    ps.PsSetGray(c.g);
    EXPECT_EQ(ps.text(), Lines({c.translate, c.gray})) << c.x;
  }
  // Whole numbers take a short cut; it must write what the general format writes.
  for (Real v : {0.0, -0.0, 7.0, -7.0, 99999.0, -123456789.0, 1e15, 2.5, -0.0004}) {
    // Fixed supplies the expected text for whole and broken values alike. The list includes minus
    // zero, a value too large for a 32-bit integer, and -0.0004, which is not whole but rounds to
    // zero at three decimals.
    PsWriter ps;
    ps.PsTranslate(v, v);
    ps.PsSetFont("F", v);
    EXPECT_EQ(ps.text(), Lines({Fixed(v, 6, 3) + " " + Fixed(v, 6, 3) + " translate",
                                "/F findfont " + Fixed(v, 4, 2) + " scalefont setfont"}))
        << v;
  }
}

TEST(PostScriptTest, OpenStartsAFreshPageAndCloseEndsIt) {
  // The line written before PsOpen must be gone from the text, so one writer can be used again for
  // a new page.
  PsWriter ps;
  ps.PsLine("left over");
  ps.PsOpen("x", "y");
  ps.PsClose();
  EXPECT_EQ(ps.text(), Lines({"%!  x", "%   y", "%%BoundingBox 0 0 598 840", "showpage"}));
}

TEST(PostScriptTest, SimpleOperationsWriteOneLineEach) {
  // Blanks count: PsSetLineWidth ends its line with one, while PsSetLineWidthStroke puts the word
  // stroke there.
  struct Case { std::function<void(PsWriter&)> op; const char* line; } cases[] = {
      {[](PsWriter& p) { p.PsLine("any text"); }, "any text"},
      {[](PsWriter& p) { p.PsNewPath(); }, "newpath"},
      {[](PsWriter& p) { p.PsGSave(); }, "gsave"},
      {[](PsWriter& p) { p.PsGRestore(); }, "grestore"},
      {[](PsWriter& p) { p.PsDefine("LM  0.00"); }, "/LM  0.00 def"},
      {[](PsWriter& p) { p.PsSetGray(0.5); }, "0.50 setgray"},
      {[](PsWriter& p) { p.PsSetLineWidth(1); }, "1.00 setlinewidth "},
      {[](PsWriter& p) { p.PsSetLineWidthStroke(0.25); }, "0.25 setlinewidth stroke"},
      {[](PsWriter& p) { p.PsTranslate(40, -2.5); }, "40.000 -2.500 translate"},
      {[](PsWriter& p) { p.PsSetFont("Helvetica", 8); }, "/Helvetica findfont 8.00 scalefont setfont"},
  };
  for (const Case& c : cases) {
    PsWriter ps;
    c.op(ps);
    EXPECT_EQ(ps.text(), Lines({c.line}));
  }
}

TEST(PostScriptTest, ShowTextSetsItsGrayFirst) {
  PsWriter ps;
  ps.PsShowText(210, 776, 0, "Orvanta");
  EXPECT_EQ(ps.text(), Lines({"0.00 setgray", "210.000 776.000 moveto (Orvanta) show"}));
}

TEST(PostScriptTest, SolidLineAddsTheOffsetBeforeFormatting) {
  PsWriter ps;
  // The ends (0, 0) and (10, 20) are shifted by (40, 200), giving 40 200 and 50 220. This
  // operation writes gray with three decimals in the wider field, unlike PsSetGray.
  ps.PsSolidLine(0, 0, 10, 20, 40, 200, 0.5, 0.5);
  EXPECT_EQ(ps.text(), Lines({"newpath  0.500 setgray 0.50  setlinewidth",
                              "40.000 200.000 moveto 50.000 220.000 lineto  stroke"}));
}

TEST(PostScriptTest, DashedLineResetsTheDashAfterItself) {
  PsWriter ps;
  // The offset (1, -1) takes (1, 2) to (2, 1) and (3, 4) to (4, 3). The dash pattern belongs to
  // the graphics state and there is no gsave here, so without the closing empty pattern later
  // lines would be dashed too.
  ps.PsDashedLine(1, 2, 3, 4, 1, -1, 0, 1, "7 2");
  EXPECT_EQ(ps.text(), Lines({"1.00 setlinewidth ", "0.00 setgray", "newpath",
                              " 2.000  1.000 moveto  4.000  3.000 lineto  [7 2] 0 setdash stroke",
                              "[] 0 setdash"}));
}

TEST(PostScriptTest, CircleIsBracketedByGsaveAndGrestore) {
  struct Case { PsPaint paint; const char* word; } cases[] = {{PsPaint::Stroke, "stroke"},
                                                              {PsPaint::Fill, "fill"}};
  for (const Case& c : cases) {
    PsWriter ps;
    // The arc is drawn about the origin, which is first moved to the centre plus offset, 10 + 5
    // and 20 + 5; grestore undoes the move. The stroke after setlinewidth meets only the empty
    // path from newpath, so the paint word inside doACircle is what marks the page.
    ps.PsCircle(10, 20, 1.5, 5, 5, 0.74, 1, c.paint);
    EXPECT_EQ(ps.text(), Lines({"gsave", "newpath", "/doACircle",
                                std::string("{ 0 0  1.500 0 360 arc ") + c.word + " } def",
                                "0.74 setgray", "1.00 setlinewidth stroke",
                                "15.000 25.000 translate doACircle", "grestore"}));
  }
}

TEST(PostScriptTest, CenterTextLeavesTheArithmeticToTheInterpreter) {
  PsWriter ps;
  // The writer doesn't know the width of the text, so the printer computes the start: stringwidth
  // leaves width and height, pop drops the height, and the rest is halved. For a text 98 wide, x
  // is (598 - 98) / 2 = 250.
  ps.PsCenterText(0, 598, 50, 0, "VECTOR.PS");
  EXPECT_EQ(ps.text(), Lines({"gsave", "/LM  0.00 def", "/RM 598.00 def", "RM LM sub",
                              "(VECTOR.PS) stringwidth pop sub", "2 div ", "50.00 moveto",
                              "0.00 setgray", "(VECTOR.PS) show", "grestore"}));
}

TEST(PostScriptTest, ShadowTextDrawsTheSharpCopyLast) {
  PsWriter ps;
  // The loop puts each gray from .95 downwards on the stack for setgray, and shifts the origin by
  // (-2, 1) after each copy. The shifts add up, so the sharp copy in gray 0.96 lands at the far
  // end of the trail, on top. The closing grestore brings the origin back.
  ps.PsShadowText(100, 760, -2, 1, 0.96, "Ozma");
  EXPECT_EQ(ps.text(), Lines({"gsave", "/printZip", "{0 0 moveto (Ozma) show} def",
                              "100.000 760.000 translate", ".95 -.05 0",
                              "{setgray printZip -2.000  1.000 translate} for",
                              "0.96 setgray printZip", "grestore"}));
}

TEST(PostScriptTest, TextsInParenthesesAreEscapedEverywhere) {
  EXPECT_EQ(PsEscape(R"(a(b)c\d)"), R"(a\(b\)c\\d)");
  EXPECT_EQ(PsEscape("plain"), "plain");
  PsWriter ps;
  // A lone parenthesis or backslash would leave the PostScript string open or end it early.
  // Centred text writes its string twice, for measuring and for showing, so both places are
  // checked.
  ps.PsShowText(0, 0, 0, ")");
  ps.PsCenterText(0, 598, 50, 0, "(");
  ps.PsShadowText(0, 0, 0, 0, 0, "\\");
  const std::string& t = ps.text();
  EXPECT_NE(t.find("moveto (\\)) show\r\n"), std::string::npos);
  EXPECT_NE(t.find("(\\() stringwidth pop sub\r\n"), std::string::npos);
  EXPECT_NE(t.find("\r\n(\\() show\r\n"), std::string::npos);
  EXPECT_NE(t.find("{0 0 moveto (\\\\) show} def\r\n"), std::string::npos);
}

TEST(PostScriptTest, WholeFileIsWrittenOrReportedAsFailed) {
  testing_support::WorkingFolder folder("ps");
  const std::string dir = folder.path();
  const std::string path = dir + "/page.ps";
  // Longer than the new text, so a write that failed to cut the old file short would leave a tail
  // behind.
  std::ofstream(path) << "an older and much longer page";
  ASSERT_TRUE(WriteWholeFile(path, "a\r\nb\r\n"));
  std::ifstream in(path, std::ios::binary);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "a\r\nb\r\n");
  EXPECT_FALSE(WriteWholeFile(dir + "/missing/page.ps", "x"));
  EXPECT_FALSE(WriteWholeFile(dir, "x"));  // a folder is no file
  // On Linux this device opens normally but refuses the data as if the disk were full, so the
  // failure has to be noticed on writing or flushing, not on opening. Systems without it skip the
  // check.
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_FALSE(WriteWholeFile("/dev/full", "x"));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orv

// Pixel tests for the graphics device. Small pictures are compared as rows of
// hex digits ('.' for colour 0) so a failure shows what was drawn.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/font8x8.h"

namespace orv {
namespace {

// Masking with 15 keeps the index inside the string. Zero is tested first, so a nonzero value
// whose low four bits are clear, such as 16, shows as '0' and not as '.'.
char HexDigit(int c) { return c == 0 ? '.' : "0123456789ABCDEF"[c & 15]; }

// Screen rectangle (inclusive) as text rows.
std::string Picture(const GraphicsDevice& g, int x1, int y1, int x2, int y2) {
  std::string out;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) out += HexDigit(g.ScreenPixel(x, y));
    out += '\n';
  }
  return out;
}

// Compares the screen from (x0, y0) with rows of hex digits ('.' = 0).
void ExpectPicture(const GraphicsDevice& g, int x0, int y0, const std::vector<std::string>& rows) {
  // Mismatches are gathered into one string, so a wrong picture gives a single failure that lists
  // each bad pixel next to the area as drawn.
  std::ostringstream bad;
  for (int j = 0; j < int(rows.size()); ++j)
    for (int i = 0; i < int(rows[j].size()); ++i)
      if (HexDigit(g.ScreenPixel(x0 + i, y0 + j)) != rows[j][i])
        bad << " (" << x0 + i << "," << y0 + j << ") want " << rows[j][i] << " got "
            << HexDigit(g.ScreenPixel(x0 + i, y0 + j)) << ";";
  // The first row sets the width of the dump, while the comparison above uses each row's own
  // length. With no rows the height is zero and the dump comes out empty.
  const int w = rows.empty() ? 1 : int(rows[0].size());
  EXPECT_TRUE(bad.str().empty()) << "mismatches:" << bad.str() << "\ndrawn:\n"
                                 << Picture(g, x0, y0, x0 + w - 1, y0 + int(rows.size()) - 1);
}

using PixelSet = std::vector<std::pair<int, int>>;

// Every screen pixel of the given colour, row by row.
PixelSet PixelsOf(const GraphicsDevice& g, int colour) {
  // The order, y first and then x, matters: tests compare these vectors directly, so an expected
  // set built in another order must be sorted the same way first.
  PixelSet out;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (g.ScreenPixel(x, y) == colour) out.push_back({x, y});
  return out;
}

// Inclusive corners. The defaults are inside out, with the low corner past the screen and the high
// corner at -1, so the first pixel merged in sets all four sides.
struct Box {
  int x1 = kScreenWidth, y1 = kScreenHeight, x2 = -1, y2 = -1;
  bool operator==(const Box&) const = default;
};

// An empty set gives back the inside-out default box. Such a box passes "lies within" checks, so
// callers that rely on those must also test that there are pixels.
Box BoundingBox(const PixelSet& pixels) {
  Box b;
  for (auto [x, y] : pixels) {
    b.x1 = std::min(b.x1, x), b.y1 = std::min(b.y1, y);
    b.x2 = std::max(b.x2, x), b.y2 = std::max(b.y2, y);
  }
  return b;
}

// The cast to uint8_t keeps characters above 127 from becoming negative indexes where char is
// signed.
bool GlyphHasPixels(char c) {
  const uint8_t* rows = kFont8x8[uint8_t(c)];
  return std::any_of(rows, rows + 8, [](uint8_t r) { return r != 0; });
}

TEST(Graphics, StartsBlackWithDefaultState) {
  GraphicsDevice g;
  EXPECT_TRUE(std::all_of(g.pixels(), g.pixels() + kScreenWidth * kScreenHeight,
                          [](uint8_t p) { return p == 0; }));
  EXPECT_EQ(g.viewport().x1, 0);
  EXPECT_EQ(g.viewport().y1, 0);
  EXPECT_EQ(g.viewport().x2, kMaxX);
  EXPECT_EQ(g.viewport().y2, kMaxY);
  EXPECT_TRUE(g.viewport().clip);
  EXPECT_EQ(g.colour(), 15);
  EXPECT_EQ(g.fill_colour(), 15);
  EXPECT_EQ(g.current_x(), 0);
  EXPECT_EQ(g.current_y(), 0);
  // Nothing has been set before this call, so the three F pixels show the default colour 15, and
  // the empty row below shows a thickness of one.
  g.Line(0, 0, 2, 0);  // solid, one pixel thick
  ExpectPicture(g, 0, 0, {"FFF.", "...."});
}

// ---- viewport, pixels, generation -------------------------------------------

TEST(Graphics, ViewportMakesCoordinatesRelativeAndClips) {
  GraphicsDevice g;
  // Five columns by four rows, with viewport (0, 0) at screen (10, 20). The picture below starts
  // one pixel up and left of that, so its outer ring must stay empty.
  g.SetViewport(10, 20, 14, 23, true);
  g.SetColour(2);
  g.Line(-3, 1, 8, 1);       // crosses both side edges
  g.PutPixel(0, 0, 5);
  g.PutPixel(4, 3, 6);
  g.PutPixel(5, 3, 6);       // one past the right edge
  g.PutPixel(0, -1, 6);      // one above the top
  ExpectPicture(g, 9, 19, {".......",
                           ".5.....",
                           ".22222.",
                           ".......",
                           ".....6.",
                           "......."});
  EXPECT_EQ(g.colour(), 2) << "PutPixel must not change the drawing colour";
  // Reading is relative to the viewport too, but is not limited to it: (-9, -18) is screen (1, 2),
  // outside the viewport and still readable as black.
  EXPECT_EQ(g.GetPixel(0, 0), 5);
  EXPECT_EQ(g.GetPixel(-9, -18), 0);
  EXPECT_EQ(g.GetPixel(-10, -20), 0);
  EXPECT_EQ(g.GetPixel(1000, 0), 0);  // off the screen
}

TEST(Graphics, UnclippedViewportDrawsOutsideButNeverOffScreen) {
  GraphicsDevice g;
  g.SetViewport(630, 470, 635, 475, false);
  g.SetColour(3);
  // Starts at screen x 628 and would end at 650. Twelve pixels, 628 to 639, fit on the screen.
  g.Line(-2, 0, 20, 0);  // runs past the screen's right edge
  g.PutPixel(9, 9, 4);   // (639, 479): last screen pixel
  g.PutPixel(10, 9, 4);  // off screen: must not wrap onto the next row
  ExpectPicture(g, 626, 469, {"...............",
                              "..333333333333.",  // the last column is off screen
                              "..............."});
  EXPECT_EQ(g.ScreenPixel(kMaxX, kMaxY), 4);
  // In a row-by-row buffer, x = 640 on row 470 is the same cell as x = 0 on row 471, so a missing
  // right-edge check would show up here.
  EXPECT_EQ(g.ScreenPixel(0, 471), 0);
  // Row 480 lies below the screen, so this also requires ScreenPixel to answer 0 for positions
  // outside the buffer.
  EXPECT_EQ(g.ScreenPixel(0, 480), 0);
}

TEST(Graphics, ClearViewportClearsOnlyTheViewportAndHomes) {
  GraphicsDevice g;
  g.SetFillColour(9);
  g.Bar(0, 0, 9, 5);
  g.SetViewport(2, 1, 5, 3, true);
  // A position outside the viewport, and away from (0, 0), so that the homing checked at the end
  // is a visible change.
  g.MoveTo(7, 7);
  g.ClearViewport();
  ExpectPicture(g, 0, 0, {"9999999999",
                          "99....9999",
                          "99....9999",
                          "99....9999",
                          "9999999999"});
  EXPECT_EQ(g.current_x(), 0);
  EXPECT_EQ(g.current_y(), 0);
}

TEST(Graphics, GenerationMovesWithEveryDrawingCall) {
  GraphicsDevice g;
  // The calls run in this order on one shared device, each over what the earlier ones left.
  // PutImage writes back the pixels it has just read, so the generation must move even when the
  // picture stays the same.
  const std::vector<std::pair<const char*, void (*)(GraphicsDevice&)>> calls = {
      {"Line", [](GraphicsDevice& d) { d.Line(0, 0, 5, 5); }},
      {"LineRel", [](GraphicsDevice& d) { d.LineRel(3, 0); }},
      {"Rectangle", [](GraphicsDevice& d) { d.Rectangle(1, 1, 4, 4); }},
      {"Bar", [](GraphicsDevice& d) { d.Bar(1, 1, 4, 4); }},
      {"Circle", [](GraphicsDevice& d) { d.Circle(50, 50, 5); }},
      {"Ellipse", [](GraphicsDevice& d) { d.Ellipse(50, 50, 0, 90, 5, 3); }},
      {"FloodFill", [](GraphicsDevice& d) { d.FloodFill(100, 100, 7); }},
      {"PutPixel", [](GraphicsDevice& d) { d.PutPixel(1, 1, 3); }},
      {"OutTextXY", [](GraphicsDevice& d) { d.OutTextXY(10, 10, "A"); }},
      {"PutImage", [](GraphicsDevice& d) { d.PutImage(0, 0, d.GetImage(0, 0, 3, 3)); }},
      {"ClearViewport", [](GraphicsDevice& d) { d.ClearViewport(); }},
  };
  for (const auto& [name, call] : calls) {
    const uint64_t before = g.generation();
    call(g);
    EXPECT_NE(g.generation(), before) << name;
  }
}

// ---- lines and rectangles ---------------------------------------------------

TEST(Graphics, LinesAreGaplessAndIncludeBothEnds) {
  struct Case { int x1, y1, x2, y2; };
  // Covers a single point, both axes, both diagonals, and shallow and steep slopes, several of
  // them drawn from the far end.
  const Case cases[] = {{0, 0, 0, 0},    {0, 0, 9, 0},    {0, 0, 0, 9},   {0, 0, 9, 4},
                        {9, 4, 0, 0},    {0, 9, 4, 0},    {4, 0, 0, 9},   {0, 0, 7, 7},
                        {7, 0, 0, 7},    {0, 0, 17, 3},   {3, 17, 0, 0},  {0, 5, 12, 0}};
  for (const Case& c : cases) {
    GraphicsDevice g;
    // The shift by 50 leaves empty space around the line, so stray pixels on any side are counted
    // as well.
    g.Line(c.x1 + 50, c.y1 + 50, c.x2 + 50, c.y2 + 50);
    const PixelSet px = PixelsOf(g, 15);
    const int dx = std::abs(c.x2 - c.x1), dy = std::abs(c.y2 - c.y1);
    SCOPED_TRACE(testing::Message() << "line " << c.x1 << "," << c.y1 << " - " << c.x2 << ","
                                    << c.y2 << "\n" << Picture(g, 48, 48, 70, 70));
    EXPECT_EQ(g.ScreenPixel(c.x1 + 50, c.y1 + 50), 15);
    EXPECT_EQ(g.ScreenPixel(c.x2 + 50, c.y2 + 50), 15);
    // One pixel per step along the major axis, none elsewhere: no gaps, no clumps.
    ASSERT_EQ(int(px.size()), std::max(dx, dy) + 1);
    EXPECT_EQ(BoundingBox(px), (Box{std::min(c.x1, c.x2) + 50, std::min(c.y1, c.y2) + 50,
                                    std::max(c.x1, c.x2) + 50, std::max(c.y1, c.y2) + 50}));
    std::vector<int> major;
    for (auto [x, y] : px) major.push_back(dx >= dy ? x : y);
    std::sort(major.begin(), major.end());
    EXPECT_TRUE(std::adjacent_find(major.begin(), major.end()) == major.end());
  }
}

// A line that leaves the clip area (or enters it, or only crosses it) draws
// the pixels of the whole line that lie inside, dashes counted from its
// first end, whatever its length.
TEST(Graphics, ClippedLinesDrawTheSamePixelsAsTheWholeLine) {
  struct Case { int x1, y1, x2, y2; };
  // Hand-picked extremes: ends tens of thousands of pixels away, the same line in both directions,
  // and lines that only pass near a corner or leave through the bottom. Coordinates are relative
  // to the viewport's origin at (10, 20).
  std::vector<Case> cases = {{320, 240, 317, -27531}, {317, -27531, 320, 240}, {-900, 100, 900, 300},
                             {100, -5000, 200, 5000},  {50, 50, 30000, 51},     {639, 479, -32768, 32767},
                             {-10, -10, 700, 500},     {5, 470, 700, 490}};
  // The fixed seed keeps runs repeatable with one standard library. The distribution's mapping is
  // left to the library, so the lines may differ between platforms.
  std::mt19937 rng(11);  // and lines of every slope that cross the clip edges anywhere
  std::uniform_int_distribution<int> coordinate(-1500, 2000);
  for (int i = 0; i < 400; ++i) cases.push_back({coordinate(rng), coordinate(rng), coordinate(rng), coordinate(rng)});
  for (bool dashed : {false, true})
    for (const Case& c : cases) {
      GraphicsDevice g;
      g.SetViewport(10, 20, 600, 400, true);
      g.SetLineStyle(dashed ? LineStyle::Dashed : LineStyle::Solid, 1);
      g.Line(c.x1, c.y1, c.x2, c.y2);
      // The plain walk along every pixel of the line, kept where it is inside.
      PixelSet expected;
      // dy is kept negative, so one error term serves both axes. The largest span here is 65535,
      // and twice that still fits in an int.
      const int dx = std::abs(c.x2 - c.x1), dy = -std::abs(c.y2 - c.y1);
      const int sx = c.x1 < c.x2 ? 1 : -1, sy = c.y1 < c.y2 ? 1 : -1;
      int x = c.x1, y = c.y1, err = dx + dy;
      // k counts steps from the first end, including those outside the clip area. Counting only
      // visible pixels would shift the dashes of a line that enters from outside.
      for (unsigned k = 0;; ++k) {
        // The pattern is read from its top bit: 0xF8F8 is 11111000 twice, so steps 0 to 4 draw, 5
        // to 7 skip and 8 starts again. Adding 10 and 20 turns viewport coordinates into screen
        // ones before the bounds are tested.
        if ((!dashed || (0xF8F8u >> (15 - k % 16)) & 1) && x + 10 <= 600 && x + 10 >= 10 && y + 20 >= 20 && y + 20 <= 400)
          expected.push_back({x + 10, y + 20});
        if (x == c.x2 && y == c.y2) break;
        const int e2 = 2 * err;
        // Both tests use the same e2, taken before err changes, so one step can move along x and y
        // together. That is how diagonal steps arise.
        if (e2 >= dy) err += dy, x += sx;
        if (e2 <= dx) err += dx, y += sy;
      }
      // The walk yields pixels in drawing order, while PixelsOf lists them by row and then column,
      // so the expected ones are sorted into that order before comparing.
      std::sort(expected.begin(), expected.end(), [](auto a, auto b) { return std::pair(a.second, a.first) < std::pair(b.second, b.first); });
      EXPECT_EQ(PixelsOf(g, 15), expected) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2 << (dashed ? " dashed" : "");
    }
}

// Lines drawn in two runs, the later onto a blank layer laid over the
// earlier, are the lines drawn in one: lines of every slope and both styles,
// ends far off screen, crossing each other in many colours, over what was on
// the screen before; the layer's viewport clips as the screen's does.
TEST(Graphics, LinesOfALayerLaidOverTheEarlierOnesAreTheWholePicture) {
  std::mt19937 rng(5);
  // Colour 0 can come up, so the overlay has to tell a pixel drawn in black on the layer from one
  // the layer never touched.
  std::uniform_int_distribution<int> coordinate(-900, 1500), colour(0, 15), style(0, 1);
  struct Line { int x1, y1, x2, y2, colour; LineStyle style; };
  std::vector<Line> lines;
  for (int i = 0; i < 600; ++i)
    lines.push_back({coordinate(rng), coordinate(rng), coordinate(rng), coordinate(rng), colour(rng),
                     style(rng) ? LineStyle::Dashed : LineStyle::Solid});
  // Sets colour and style before each line, so a run that starts in the middle of the list does
  // not depend on state left by the lines before it.
  auto draw = [&lines](GraphicsDevice& g, size_t first, size_t last) {
    for (size_t i = first; i < last; ++i) {
      g.SetColour(lines[i].colour);
      g.SetLineStyle(lines[i].style, 1);
      g.Line(lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2);
    }
  };
  for (bool clip : {true, false}) {
    GraphicsDevice whole, earlier, later;
    for (GraphicsDevice* g : {&whole, &earlier}) {
      g->SetFillColour(6);
      g->Bar(0, 0, 639, 479);  // what lay there before
      g->SetViewport(10, 20, 600, 400, clip);
    }
    draw(whole, 0, lines.size());
    draw(earlier, 0, lines.size() / 2);
    // The layer gets the same viewport as the screen but no background bar. Whatever lay there
    // before must come through from the earlier device.
    later.SetViewport(10, 20, 600, 400, clip);
    later.BlankPage();
    draw(later, lines.size() / 2, lines.size());
    earlier.Overlay(later);
    // Differences are counted and not asserted one at a time, as a broken overlay could otherwise
    // report up to 307200 failures.
    int differing = 0;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) differing += earlier.ScreenPixel(x, y) != whole.ScreenPixel(x, y);
    EXPECT_EQ(differing, 0) << (clip ? "clipped" : "unclipped");
    // Guards against an empty pass: two blank results would also agree. Pixels drawn in colour 6
    // look like background, so this undercounts what was drawn.
    EXPECT_GT(size_t{kScreenWidth * kScreenHeight} - PixelsOf(whole, 6).size(), 30000u);  // much was drawn
  }
}

TEST(Graphics, ThickLinesAreTripledAcrossTheirMinorAxis) {
  GraphicsDevice g;
  g.SetLineStyle(LineStyle::Solid, 3);
  // The thin line has y = 2 for x 2 to 4 and y = 3 for x 5 to 7. Tripling gives rows 1 to 3 and
  // then 2 to 4, and the ends are not lengthened.
  g.Line(2, 2, 7, 3);   // mostly horizontal: rows y-1..y+1
  g.Line(12, 1, 13, 5); // mostly vertical: columns x-1..x+1
  ExpectPicture(g, 0, 0, {"..................",
                          "..FFF......FFF....",
                          "..FFFFFF...FFF....",
                          "..FFFFFF....FFF...",
                          ".....FFF....FFF...",
                          "............FFF...",
                          ".................."});
}

TEST(Graphics, ThickRectangleCoversThreeRowsAndColumnsPerEdge) {
  GraphicsDevice g;
  g.SetColour(4);
  g.SetLineStyle(LineStyle::Solid, 3);
  // Each edge is widened across itself but not lengthened, so the outermost corner pixels, such as
  // (2, 1), stay empty.
  g.Rectangle(3, 2, 9, 7);
  ExpectPicture(g, 0, 0, {"............",
                          "...4444444..",
                          "..444444444.",
                          "..444444444.",
                          "..444...444.",
                          "..444...444.",
                          "..444444444.",
                          "..444444444.",
                          "...4444444..",
                          "............"});
}

TEST(Graphics, RectangleDrawsOutlineInAnyCornerOrder) {
  // Naming std::tuple in the first element fixes the type of the list, and the plain braces after
  // it convert to that type.
  for (auto [x1, y1, x2, y2] : {std::tuple{1, 1, 5, 3}, {5, 3, 1, 1}, {5, 1, 1, 3}}) {
    GraphicsDevice g;
    g.SetColour(6);
    g.Rectangle(x1, y1, x2, y2);
    ExpectPicture(g, 0, 0, {".......", ".66666.", ".6...6.", ".66666.", "......."});
  }
}

TEST(Graphics, DashedLinesFollowTheirPatternFromTheFirstEnd) {
  GraphicsDevice g;
  g.SetColour(1);
  g.SetLineStyle(LineStyle::Dashed, 1);
  g.Line(0, 0, 19, 0);       // left to right
  // Step 0 is x = 19, so 19 to 15 are drawn, 14 to 12 skipped, 11 to 7 drawn, 6 to 4 skipped and 3
  // to 0 drawn. This row is the mirror image of the first.
  g.Line(19, 2, 0, 2);       // right to left: the dashes start at x = 19
  g.MoveTo(3, 4);
  g.LineRel(16, 0);          // starts at the current position
  g.Line(21, 0, 21, 9);      // vertical
  // The position is the end of LineRel, 3 + 16 = 19, although a Line call came after it: Line must
  // leave the current position alone.
  EXPECT_EQ(g.current_x(), 19);
  EXPECT_EQ(g.current_y(), 4);
  ExpectPicture(g, 0, 0, {"11111...11111...1111.1",
                          ".....................1",
                          "1111...11111...11111.1",
                          ".....................1",
                          "...11111...11111...1.1",
                          "......................",
                          "......................",
                          "......................",
                          ".....................1",
                          ".....................1"});
}

TEST(Graphics, BarFillsCornersInclusiveWithoutOutline) {
  GraphicsDevice g;
  // Colour 14 must not appear anywhere in the picture: Bar uses the fill colour alone.
  g.SetColour(14);
  g.SetFillColour(2);
  // The corners are given high to low and must still fill columns 1 to 4 and rows 1 to 3, both
  // ends included.
  g.Bar(4, 3, 1, 1);
  g.SetViewport(10, 0, 12, 2, true);
  g.Bar(-5, 1, 20, 1);  // clipped to the viewport
  ExpectPicture(g, 0, 0, {"..............",
                          ".2222.....222.",
                          ".2222.........",
                          ".2222.........",
                          ".............."});
}

// ---- flood fill -------------------------------------------------------------

TEST(Graphics, FloodFillStaysInsideAnOutline) {
  GraphicsDevice g;
  g.SetColour(7);
  g.Rectangle(1, 1, 6, 4);
  g.SetFillColour(3);
  // The start lies inside the box and 7 is the colour that stops the fill. The outline itself must
  // keep its colour.
  g.FloodFill(3, 2, 7);
  ExpectPicture(g, 0, 0, {"........",
                          ".777777.",
                          ".733337.",
                          ".733337.",
                          ".777777.",
                          "........"});
}

TEST(Graphics, FloodFillWithoutBorderCoversTheWholeViewport) {
  GraphicsDevice g;
  g.SetFillColour(8);
  // No pixel has the border colour 7, so the edges of the viewport are the only thing that ends
  // the fill. Here that is the whole screen, below a 100 by 100 area.
  g.FloodFill(5, 5, 7);
  EXPECT_EQ(PixelsOf(g, 8).size(), size_t(kScreenWidth) * kScreenHeight);

  GraphicsDevice v;
  v.SetViewport(100, 50, 199, 149, true);
  v.SetFillColour(8);
  v.FloodFill(5, 5, 7);
  EXPECT_EQ(BoundingBox(PixelsOf(v, 8)), (Box{100, 50, 199, 149}));
  EXPECT_EQ(PixelsOf(v, 8).size(), 100u * 100u);
}

TEST(Graphics, FloodFillStartingOnTheBorderOrOutsideDoesNothing) {
  GraphicsDevice g;
  g.SetColour(7);
  g.Line(0, 10, 30, 10);
  g.SetViewport(0, 0, 30, 20, true);
  g.SetFillColour(2);
  // A refused fill must not count as drawing, so the generation is compared for equality here.
  const uint64_t before = g.generation();
  g.FloodFill(5, 10, 7);   // on the border
  g.FloodFill(40, 5, 7);   // right of the viewport
  g.FloodFill(-1, 5, 7);   // left of it
  EXPECT_TRUE(PixelsOf(g, 2).empty());
  EXPECT_EQ(g.generation(), before);
}

TEST(Graphics, FloodFillPassesThroughPixelsAlreadyOfTheFillColour) {
  GraphicsDevice g;
  g.SetColour(7);
  g.Rectangle(0, 0, 9, 6);
  g.SetColour(5);
  // A fill that took its own colour as a sign of "already done" would stop at this wall and leave
  // rows 4 and 5 empty. Only the border colour may stop it.
  g.Line(1, 3, 8, 3);      // a wall in the fill colour splits the box
  g.PutPixel(4, 1, 5);
  g.SetFillColour(5);
  g.FloodFill(2, 1, 7);
  ExpectPicture(g, 0, 0, {"7777777777",
                          "7555555557",
                          "7555555557",
                          "7555555557",
                          "7555555557",
                          "7555555557",
                          "7777777777",
                          ".........."});
}

// Random walls in a small viewport, checked against a plain breadth-first fill.
TEST(Graphics, FloodFillMatchesReferenceOnMazes) {
  const int kW = 37, kH = 23, kX = 300, kY = 200, kBorder = 7, kFill = 12;
  for (uint32_t seed : {1u, 7u, 42u, 1234u, 99991u}) {
    GraphicsDevice g;
    uint32_t state = seed;
    // A linear congruential generator modulo 2^32. Its low bits repeat after short periods, so the
    // upper 16 are used.
    auto next = [&state] { return (state = state * 1664525u + 1013904223u) >> 16; };
    for (int y = kY - 2; y < kY + kH + 2; ++y)  // noise also outside the viewport
      for (int x = kX - 2; x < kX + kW + 2; ++x) {
        const uint32_t r = next() % 100;
        // Roughly 38 % walls, 7 % pixels already in the fill colour, and the rest spread evenly
        // over colours 0 to 4. The noise is placed in screen coordinates, so it has to come before
        // SetViewport.
        g.PutPixel(x, y, r < 38 ? kBorder : r < 45 ? kFill : int(r % 5));
      }
    g.SetViewport(kX, kY, kX + kW - 1, kY + kH - 1, true);
    int sx = kW / 2, sy = kH / 2;
    // The noise may have put a wall on the start pixel, and a fill that begins on the border does
    // nothing. Clearing it makes sure each seed fills something.
    g.PutPixel(sx, sy, 0);
    // The expected screen begins as a copy of the noise and is completed before FloodFill runs, as
    // the search below still reads the walls from g.
    std::vector<uint8_t> want(g.pixels(), g.pixels() + kScreenWidth * kScreenHeight);
    std::vector<bool> seen(want.size(), false);
    std::deque<std::pair<int, int>> todo{{kX + sx, kY + sy}};
    while (!todo.empty()) {
      auto [x, y] = todo.front();
      todo.pop_front();
      // The bounds are tested before the index is formed, so neighbours pushed past the viewport
      // are dropped here.
      if (x < kX || x >= kX + kW || y < kY || y >= kY + kH) continue;
      const size_t i = size_t(y) * kScreenWidth + x;
      // Visited pixels are tracked in seen and not by colour, so the search also passes through
      // noise that already has the fill colour.
      if (seen[i] || g.ScreenPixel(x, y) == kBorder) continue;
      seen[i] = true;
      want[i] = kFill;
      // Four neighbours only: a diagonal gap between two walls does not let the fill through.
      todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    g.SetFillColour(kFill);
    g.FloodFill(sx, sy, kBorder);
    for (int y = kY - 2; y < kY + kH + 2; ++y)
      for (int x = kX - 2; x < kX + kW + 2; ++x)
        ASSERT_EQ(g.ScreenPixel(x, y), want[size_t(y) * kScreenWidth + x])
            << "seed " << seed << " at (" << x << "," << y << ")";
  }
}

// ---- circles and arcs -------------------------------------------------------

// Draws a closed shape from an arc and straight edges, fills it from inside
// and checks that nothing of the fill colour escaped the shape's box.
void ExpectClosedShapeHoldsFill(const char* what, int a, int b, int start, int end,
                                const std::vector<std::pair<int, int>>& edges, int sx, int sy) {
  const int cx = 320, cy = 240;
  GraphicsDevice g;
  g.SetColour(7);
  g.Ellipse(cx, cy, start, end, a, b);
  // Edges are the corners of one open chain, relative to the centre, with y growing downwards.
  // Writing i + 1 < size() keeps an empty list from wrapping round, which a bound of size() - 1
  // would do.
  for (size_t i = 0; i + 1 < edges.size(); ++i)
    g.Line(cx + edges[i].first, cy + edges[i].second, cx + edges[i + 1].first,
           cy + edges[i + 1].second);
  g.SetFillColour(9);
  // No viewport is set, so a single gap in the outline lets the fill spread over the screen and
  // the bounding box shows it at once.
  g.FloodFill(cx + sx, cy + sy, 7);
  const PixelSet filled = PixelsOf(g, 9);
  const Box box = BoundingBox(filled);
  // Needed besides the box check, since the box of an empty set would pass that one.
  EXPECT_FALSE(filled.empty()) << what << " " << a << "x" << b;
  EXPECT_TRUE(box.x1 >= cx - a && box.x2 <= cx + a && box.y1 >= cy - b && box.y2 <= cy + b)
      << what << " " << a << "x" << b << " leaked, fill box " << box.x1 << "," << box.y1
      << " - " << box.x2 << "," << box.y2 << "\n"
      << Picture(g, cx - a - 2, cy - b - 2, cx + a + 2, cy + b + 2);
}

TEST(Graphics, ArcsClosedByChordsHoldAFloodFill) {
  const std::pair<int, int> radii[] = {{2, 2},  {3, 3},  {5, 5},   {10, 10}, {25, 25}, {61, 61},
                                       {6, 10}, {10, 6}, {40, 3},  {3, 40},  {2, 9},   {9, 2},
                                       {17, 50}, {50, 17}};
  for (auto [a, b] : radii) {
    // Angles run counter-clockwise with 90 pointing up, so 0 to 180 is the upper half and its
    // start point has a negative y offset.
    ExpectClosedShapeHoldsFill("upper half", a, b, 0, 180, {{-a, 0}, {a, 0}}, 0, -1);
    ExpectClosedShapeHoldsFill("lower half", a, b, 180, 360, {{-a, 0}, {a, 0}}, 0, 1);
    ExpectClosedShapeHoldsFill("left half", a, b, 90, 270, {{0, -b}, {0, b}}, -1, 0);
    // The start angle is larger than the end angle, so the arc has to run 270, 0, 90 through the
    // wrap.
    ExpectClosedShapeHoldsFill("right half (wraps)", a, b, 270, 90, {{0, -b}, {0, b}}, 1, 0);
    if (a < 3 || b < 3) continue;  // no room inside a quarter
    ExpectClosedShapeHoldsFill("first quarter", a, b, 0, 90, {{a, 0}, {0, 0}, {0, -b}}, 1, -1);
    ExpectClosedShapeHoldsFill("third quarter", a, b, 180, 270, {{-a, 0}, {0, 0}, {0, b}}, -1, 1);
  }
}

TEST(Graphics, FullEllipsesAreClosedCurves) {
  const std::pair<int, int> radii[] = {{2, 2}, {6, 10}, {10, 6}, {1, 30}, {30, 1}, {100, 7},
                                       {7, 100}, {150, 149}};
  // No edges are needed. The fill starts at the centre, which is inside the curve even for a
  // radius of 1 by 30.
  for (auto [a, b] : radii)
    ExpectClosedShapeHoldsFill("whole ellipse", a, b, 0, 360, {}, 0, 0);
}

TEST(Graphics, ArcEndPointsSitAtTheirAngles) {
  struct Case { int a, b, angle, dx, dy; };
  const Case cases[] = {{10, 10, 0, 10, 0},  {10, 10, 90, 0, -10}, {10, 10, 180, -10, 0},
                        {10, 10, 270, 0, 10}, {10, 10, 360, 10, 0}, {6, 10, 0, 6, 0},
                        {6, 10, 90, 0, -10},  {10, 6, 270, 0, 6},   {10, 6, 180, -10, 0},
                        {30, 1, 0, 30, 0},    {30, 2, 180, -30, 0}, {1, 30, 90, 0, -30},
                        {0, 0, 0, 0, 0},      {0, 4, 270, 0, 4}};
  for (const Case& c : cases) {
    GraphicsDevice g;
    // Equal start and end angles must give the point at that angle, not a full turn. An angle of
    // 360 must land where 0 does.
    g.Ellipse(100, 100, c.angle, c.angle, c.a, c.b);
    const PixelSet px = PixelsOf(g, 15);
    SCOPED_TRACE(testing::Message() << c.a << "x" << c.b << " at " << c.angle);
    EXPECT_EQ(g.ScreenPixel(100 + c.dx, 100 + c.dy), 15);
    // Round ellipses give one pixel; thin ones may run a few along the axis
    // at their tip, but nothing may stray off the axis ray.
    if (c.a == c.b || std::min(c.a, c.b) > 2) {
      EXPECT_EQ(px.size(), 1u);
    }
    for (auto [x, y] : px)
      EXPECT_TRUE((x - 100) * c.dy == (y - 100) * c.dx && (x - 100) * c.dx >= 0 &&
                  (y - 100) * c.dy >= 0)
          << x << "," << y;
  }
}

TEST(Graphics, ArcsOfAdjacentRangesMakeTheWholeEllipse) {
  const std::pair<int, int> radii[] = {{0, 0}, {1, 1}, {2, 2}, {10, 10}, {33, 33},
                                       {6, 10}, {10, 6}, {0, 5}, {5, 0}, {44, 13}};
  for (auto [a, b] : radii) {
    GraphicsDevice whole;
    // Equal radii go through Circle here and through Arc below, while the pieces use Ellipse
    // throughout, so the three routes must agree pixel for pixel.
    a == b ? whole.Circle(200, 200, a) : whole.Ellipse(200, 200, 0, 360, a, b);
    GraphicsDevice arc;
    a == b ? arc.Arc(200, 200, 0, 360, a) : arc.Ellipse(200, 200, 0, 360, a, b);
    GraphicsDevice pieces;
    // Neighbouring ranges share their end angle, and some joins, 37 and 181 among them, lie off
    // the axes, where a rounding gap would show.
    for (auto [s, e] : {std::pair{0, 37}, {37, 90}, {90, 181}, {181, 270}, {270, 300}, {300, 360}})
      pieces.Ellipse(200, 200, s, e, a, b);
    const PixelSet want = PixelsOf(whole, 15);
    EXPECT_FALSE(want.empty());
    EXPECT_EQ(PixelsOf(arc, 15), want) << a << "x" << b;
    EXPECT_EQ(PixelsOf(pieces, 15), want) << a << "x" << b;
  }
}

TEST(Graphics, ArcWrappingThrough360CoversBothEnds) {
  GraphicsDevice g;
  g.Arc(100, 100, 270, 190, 20);
  EXPECT_EQ(g.ScreenPixel(100, 120), 15);  // 270
  EXPECT_EQ(g.ScreenPixel(120, 100), 15);  // 0
  EXPECT_EQ(g.ScreenPixel(100, 80), 15);   // 90
  EXPECT_EQ(g.ScreenPixel(80, 100), 15);   // 180
  // 20 times the cosine of 45 degrees is about 14, which gives the point (86, 114).
  EXPECT_EQ(g.ScreenPixel(86, 114), 0);    // 225 lies in the gap
  // At 190 degrees the arc ends about 3.5 pixels below the centre, so the box starts at y = 104.
  // It stops at x = 97 to stay clear of the pixels near 270 degrees.
  const Box gap{80, 104, 97, 120};         // the arc's missing part: 190..270
  for (auto [x, y] : PixelsOf(g, 15))
    EXPECT_FALSE(x >= gap.x1 && x <= gap.x2 && y >= gap.y1 && y <= gap.y2) << x << "," << y;
}

TEST(Graphics, TinyCircles) {
  GraphicsDevice g;
  // Radius 0 must still draw its centre pixel, at column 3 of the picture's fourth row.
  g.Circle(5, 5, 0);
  g.Circle(15, 5, 1);  // midpoint radius 1 is a diamond
  g.Circle(25, 5, 2);
  ExpectPicture(g, 2, 2, {"..........................",
                          "......................FFF.",
                          ".............F.......F...F",
                          "...F........F.F......F...F",
                          ".............F.......F...F",
                          "......................FFF.",
                          ".........................."});
}

TEST(Graphics, ThickCircleIsThreeRings) {
  GraphicsDevice thick;
  thick.SetLineStyle(LineStyle::Dashed, 3);  // dashes do not apply to curves
  thick.Circle(100, 100, 12);
  GraphicsDevice rings;
  // Three thin circles drawn one by one are the reference, so any holes between neighbouring rings
  // have to match as well.
  for (int r : {11, 12, 13}) rings.Circle(100, 100, r);
  EXPECT_EQ(PixelsOf(thick, 15), PixelsOf(rings, 15));
}

// ---- text -------------------------------------------------------------------

TEST(Graphics, HorizontalTextUsesFontCellsWithTransparentBackground) {
  ASSERT_TRUE(GlyphHasPixels('A')) << "the font table has no 'A'";
  GraphicsDevice g;
  g.SetFillColour(4);
  g.Bar(0, 0, 60, 20);
  g.SetColour(14);
  g.OutTextXY(10, 5, "AjA");
  for (int i = 0; i < 3; ++i)
    for (int gy = 0; gy < 8; ++gy)
      for (int gx = 0; gx < 8; ++gx) {
        // Bit 7 of a font row is its leftmost pixel, so shifting left by gx brings column gx to
        // the top bit. Pixels that are not set must keep the bar's colour 4.
        const bool set = (kFont8x8[uint8_t("AjA"[i])][gy] << gx) & 0x80;
        EXPECT_EQ(g.ScreenPixel(10 + 8 * i + gx, 5 + gy), set ? 14 : 4)
            << "char " << i << " glyph (" << gx << "," << gy << ")";
      }
  const Box box = BoundingBox(PixelsOf(g, 14));
  EXPECT_TRUE(box.x1 >= 10 && box.x2 <= 10 + 8 * 3 - 1 && box.y1 >= 5 && box.y2 <= 12);
}

TEST(Graphics, VerticalTextIsHorizontalTextTurnedCounterClockwise) {
  ASSERT_TRUE(GlyphHasPixels('A')) << "the font table has no 'A'";
  // The escape \x01 ends at 'g' only because 'g' is not a hex digit. A letter from a to f in its
  // place would become part of the character code.
  const std::string text = "A\x01gT";  // characters of differing shapes
  const int n = int(text.size()), x = 50, y = 30;
  GraphicsDevice flat;
  flat.OutTextXY(0, 0, text);
  GraphicsDevice up;
  up.SetTextDirection(TextDirection::Vertical);
  up.SetColour(11);
  up.OutTextXY(x, y, text);
  // Turning the flat text a quarter left: (hx, hy) goes to (x - 7 + hy, y + 8n - 1 - hx).
  for (int hy = 0; hy < 8; ++hy)
    for (int hx = 0; hx < 8 * n; ++hx)
      ASSERT_EQ(up.ScreenPixel(x - 7 + hy, y + 8 * n - 1 - hx), flat.ScreenPixel(hx, hy) ? 11 : 0)
          << "flat pixel (" << hx << "," << hy << ")";
  const Box box = BoundingBox(PixelsOf(up, 11));
  EXPECT_TRUE(box.x1 >= x - 7 && box.x2 <= x && box.y1 >= y && box.y2 <= y + 8 * n - 1);

  // The first character alone lands in the bottom cell, its top to the left.
  GraphicsDevice one;
  one.SetTextDirection(TextDirection::Vertical);
  // The trailing spaces draw nothing but keep the string at n characters, so 'A' stays in the cell
  // it had in the longer text.
  one.OutTextXY(x, y, std::string("A") + std::string(size_t(n - 1), ' '));
  const Box a = BoundingBox(PixelsOf(one, 15));
  EXPECT_GE(a.y1, y + 8 * (n - 1));
  // The search for the first drawn row has no bound of its own. It relies on the assertion at the
  // top of the test that 'A' has pixels.
  int top_row = 0;
  while (kFont8x8['A'][top_row] == 0) ++top_row;
  EXPECT_EQ(a.x1, x - 7 + top_row);
}

TEST(Graphics, TextIsClippedPixelByPixel) {
  ASSERT_TRUE(GlyphHasPixels('W'));
  GraphicsDevice full;
  full.OutTextXY(100, 100, "WW");
  GraphicsDevice clipped;
  clipped.SetViewport(104, 102, 300, 300, true);
  // The offset cancels the viewport's origin, so the text falls on the same screen position, (100,
  // 100), and the clip edges cut through the first 'W' on both axes.
  clipped.OutTextXY(-4, -2, "WW");
  for (int y = 95; y < 115; ++y)
    for (int x = 95; x < 125; ++x) {
      const int want = (x >= 104 && y >= 102) ? full.ScreenPixel(x, y) : 0;
      ASSERT_EQ(clipped.ScreenPixel(x, y), want) << x << "," << y;
    }
}

// ---- saved images -----------------------------------------------------------

TEST(Graphics, ImageRoundTripRestoresTheScreen) {
  GraphicsDevice g;
  g.SetViewport(20, 10, 300, 200, true);
  g.SetColour(5);
  g.Circle(30, 30, 20);
  g.SetFillColour(3);
  g.FloodFill(30, 30, 5);
  g.OutTextXY(5, 5, "Hi");
  const std::vector<uint8_t> before(g.pixels(), g.pixels() + kScreenWidth * kScreenHeight);
  // The saved area covers x 0 to 52 and y 3 to 55 of the viewport, which holds the circle and the
  // text completely. It has to, as the last check compares the whole screen after clearing.
  const Image img = g.GetImage(52, 55, 0, 3);  // corners in either order
  EXPECT_EQ(img.width, 53);
  EXPECT_EQ(img.height, 53);
  // Only a lower bound of one byte per pixel, 2809, so the size may include extra room for a
  // header.
  EXPECT_GE(g.ImageSize(0, 3, 52, 55), 53 * 53);
  g.ClearViewport();
  g.PutImage(0, 3, img);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), g.pixels()));
}

TEST(Graphics, GetImageReadsPastTheViewportAndPutImageClips) {
  GraphicsDevice g;
  g.SetFillColour(6);
  g.Bar(0, 0, 3, 3);
  g.SetViewport(2, 2, 5, 5, true);
  // Screen columns -1 to 3 and rows -1 to 2. The first row and first column are off the screen and
  // read as 0.
  const Image img = g.GetImage(-3, -3, 1, 0);  // one column off screen, part outside the viewport
  EXPECT_EQ(img.pixels, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 6, 6, 6, 6,  //
                                              0, 6, 6, 6, 6, 0, 6, 6, 6, 6}));
  // Lands at screen (3, 2), so columns 3 to 5 and rows 2 to 5 are kept. The image's zero row
  // blanks the 6 that stood at (3, 2).
  g.PutImage(1, 0, img);  // copies the zeros too; only the part inside the viewport lands
  ExpectPicture(g, 0, 0, {"6666....",
                          "6666....",
                          "666.....",
                          "666.66..",
                          "....66..",
                          "....66..",
                          "........"});
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// The textbook all-octant Bresenham the device's lines follow, as a reference
// for its fast path (lines wholly inside the clip area).
std::vector<std::pair<int, int>> ReferenceLine(int x1, int y1, int x2, int y2) {
  std::vector<std::pair<int, int>> out;
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  // Worked example from (0, 0) to (3, 1): dx = 3, dy = -1, err = 2. The values of e2 are 4, 2 and
  // 6, and only the 2 is at most dx, so y moves on the second step: (0,0), (1,0), (2,1), (3,1).
  int err = dx + dy;
  for (;;) {
    out.push_back({x1, y1});
    // Tested after the pixel is stored, so the last point is included and a line of zero length
    // gives one pixel.
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x1 += sx; }
    if (e2 <= dx) { err += dx; y1 += sy; }
  }
  return out;
}

TEST(GraphicsFastLines, MatchTheReferenceInEveryDirection) {
  // All end points within 13 pixels of the start, the start itself included, which covers each
  // octant and both kinds of tie.
  for (LineStyle style : {LineStyle::Solid, LineStyle::Dashed})
    for (int tx = -13; tx <= 13; ++tx)
      for (int ty = -13; ty <= 13; ++ty) {
        GraphicsDevice g;
        g.SetColour(9);
        g.SetLineStyle(style, 1);
        g.Line(40, 40, 40 + tx, 40 + ty);
        // The reference visits no pixel twice, so an equal count together with each wanted pixel
        // being set means nothing extra was drawn.
        int drawn = 0;
        for (int y = 0; y < 90; ++y)
          for (int x = 0; x < 90; ++x) drawn += g.GetPixel(x, y) == 9;
        std::vector<std::pair<int, int>> want = ReferenceLine(40, 40, 40 + tx, 40 + ty);
        if (style == LineStyle::Dashed) {  // five on, three off, from the first end
          std::vector<std::pair<int, int>> dashes;
          for (size_t k = 0; k < want.size(); ++k)
            if (k % 8 < 5) dashes.push_back(want[k]);
          want = dashes;
        }
        const std::string where = (style == LineStyle::Dashed ? "dashed" : "solid") + std::string(" to (") +
                                  std::to_string(tx) + ", " + std::to_string(ty) + ")";
        EXPECT_EQ(drawn, static_cast<int>(want.size())) << where;
        for (auto [x, y] : want) EXPECT_EQ(g.GetPixel(x, y), 9) << where << " at " << x << "," << y;
      }
}

// Long lines in every direction, anywhere on the screen, against the reference.
TEST(GraphicsFastLines, MatchTheReferenceOverTheWholeScreen) {
  uint32_t state = 12345;
  auto next = [&](int range) {
    // Unsigned arithmetic wraps by definition, so the sequence is the same everywhere. The
    // remainder is taken unsigned to keep results between 0 and range - 1.
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<uint32_t>(range));
  };
  for (int i = 0; i < 400; ++i) {
    // Declarators are evaluated in order, so each line takes its four values from the sequence as
    // x1, y1, x2, y2.
    const int x1 = next(640), y1 = next(480), x2 = next(640), y2 = next(480);
    for (LineStyle style : {LineStyle::Solid, LineStyle::Dashed}) {
      GraphicsDevice g;
      g.SetColour(9);
      g.SetLineStyle(style, 1);
      g.Line(x1, y1, x2, y2);
      std::vector<std::pair<int, int>> want = ReferenceLine(x1, y1, x2, y2);
      size_t expected = 0;
      for (size_t k = 0; k < want.size(); ++k) {
        // Here k indexes pixels from the first end, so five of each eight are expected, starting
        // with the first one.
        const bool on = style == LineStyle::Solid || k % 8 < 5;
        expected += on;
        if (on) {
          ASSERT_EQ(g.GetPixel(want[k].first, want[k].second), 9) << x1 << "," << y1 << " to " << x2 << "," << y2;
        }
      }
      // The loop above proves that no wanted pixel is missing. This count over the full 640 by 480
      // screen proves that there are no others.
      size_t drawn = 0;
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) drawn += g.GetPixel(x, y) == 9;
      EXPECT_EQ(drawn, expected) << x1 << "," << y1 << " to " << x2 << "," << y2;
    }
  }
}

}  // namespace
}  // namespace orv

// The graphics device: one 640 × 480 page of 16-colour indexed pixels with
// the drawing state of a classic PC graphics library (viewport, colour, line
// style, current position). Pure memory; nothing here knows SDL. Back ends
// read pixels() and turn it into whatever the display wants.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace orv {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kMaxX = kScreenWidth - 1;   // largest screen x
constexpr int kMaxY = kScreenHeight - 1;  // largest screen y

enum class LineStyle { Solid, Dashed };   // dashed: the 16-bit pattern 0xF8F8
enum class TextDirection { Horizontal, Vertical };

struct Viewport {
  int x1 = 0, y1 = 0, x2 = kMaxX, y2 = kMaxY;  // screen pixels, inclusive
  bool clip = true;
};

// A saved rectangle of pixels (GetImage / PutImage).
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // row-major colour indices
};

// All coordinates of the drawing operations are relative to the viewport's
// upper left corner and clipped to it when clipping is on; pixels outside
// the screen are always dropped.
class GraphicsDevice {
 public:
  GraphicsDevice();

  const uint8_t* pixels() const { return fb_.data(); }  // row-major, 640 per row
  uint8_t ScreenPixel(int x, int y) const;   // absolute screen coordinates; 0 outside
  uint64_t generation() const { return generation_; }  // changes whenever a pixel may have changed

  void SetViewport(int x1, int y1, int x2, int y2, bool clip);  // screen coordinates
  const Viewport& viewport() const { return vp_; }
  void ClearViewport();                        // fill the viewport with colour 0, position (0, 0)

  void SetColour(int colour);                  // drawing colour for lines, outlines, text, pixels
  int colour() const { return colour_; }
  void SetFillColour(int colour);              // fill style is always solid
  int fill_colour() const { return fill_colour_; }
  void SetLineStyle(LineStyle style, int thickness);  // thickness 1 or 3
  void SetTextDirection(TextDirection dir);

  void MoveTo(int x, int y);                   // current position
  void LineRel(int dx, int dy);                // line from the current position; moves it
  void Line(int x1, int y1, int x2, int y2);   // does not move the current position
  int current_x() const { return cx_; }
  int current_y() const { return cy_; }
  void Rectangle(int x1, int y1, int x2, int y2);  // outline in the line style
  void Bar(int x1, int y1, int x2, int y2);        // solid fill colour, corners included, no outline

  // Angles in degrees, counter-clockwise from +x; end < start wraps through 360.
  void Circle(int x, int y, int radius);
  void Arc(int x, int y, int start, int end, int radius);
  void Ellipse(int x, int y, int start, int end, int xradius, int yradius);

  // Fills the 4-connected area around (x, y) that is not the border colour,
  // with the fill colour, inside the viewport. Starting on the border does nothing.
  void FloodFill(int x, int y, int border);

  void PutPixel(int x, int y, int colour);
  int GetPixel(int x, int y) const;            // viewport-relative; 0 outside the screen

  // 8 × 8 cells, transparent background, code page 437. Horizontal: first
  // cell's upper left corner at (x, y). Vertical (bottom to top): the text
  // fills the 8-pixel column that ends at x, rows y to y + 8n − 1, first
  // character at the bottom, glyph tops facing left.
  void OutTextXY(int x, int y, std::string_view text);

  // A layer: a page drawn on beside the screen, then laid over it. BlankPage
  // marks every pixel unpainted (a value no colour has); Overlay copies the
  // painted pixels of a layer onto this page, whatever their viewports.
  static constexpr uint8_t kUnpainted = 0xFF;
  void BlankPage();
  void Overlay(const GraphicsDevice& layer);

  int ImageSize(int x1, int y1, int x2, int y2) const;  // bytes GetImage would need
  Image GetImage(int x1, int y1, int x2, int y2) const; // viewport-relative rectangle
  void PutImage(int x, int y, const Image& image);      // copy mode, clipped

 private:
  struct Seed { int16_t x, y; };               // flood fill work item, screen coordinates

  void Plot(int x, int y, int colour);         // viewport-relative, clipped
  void InsideText(int64_t left, int64_t top, std::string_view text);  // screen position, unclipped
  void ThinLine(int x1, int y1, int x2, int y2);  // one pixel wide, in the line style
  void StyledLine(int x1, int y1, int x2, int y2);  // ThinLine, tripled when thick
  void ArcPoints(int x, int y, int start, int end, int xr, int yr);  // one ring, no thickness
  void UpdateClip();                           // recompute clip_ from vp_

  std::vector<uint8_t> fb_;
  Viewport clip_;                              // screen pixels a drawing call may touch
  std::vector<uint8_t> fill_seen_;             // flood fill scratch, kept between calls
  std::vector<Seed> fill_stack_;
  uint64_t generation_ = 0;
  Viewport vp_;
  int colour_ = 15, fill_colour_ = 15;
  LineStyle line_style_ = LineStyle::Solid;
  int thickness_ = 1;
  TextDirection text_dir_ = TextDirection::Horizontal;
  int cx_ = 0, cy_ = 0;
};

// The standard 16-colour VGA palette as 0xRRGGBB.
extern const uint32_t kVgaPalette[16];

}  // namespace orv

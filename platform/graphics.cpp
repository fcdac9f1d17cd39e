// The in-memory graphics device: drawing state and the rasterisers for lines,
// rectangles, circles, ellipse arcs, flood fill, text and saved images.
#include "platform/graphics.h"

#include <cstddef>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "platform/font8x8.h"

namespace orv {

const uint32_t kVgaPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

namespace {

constexpr uint16_t kDashPattern = 0xF8F8;  // five on, three off
constexpr int kMaxRadius = 16384;          // keeps the ellipse sums inside 64 bits
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

int ColourIndex(int colour) { return colour & 0x0F; }

// Calls visit(px, py) for the pixels of one quadrant of an ellipse with
// radii a (horizontal) and b, py counting upwards, walking from (0, b) to
// (a, 0). Equal radii take the midpoint circle so that arcs and circles
// agree pixel for pixel. A point may be visited twice.
template <typename Visit>
void ForEachQuadrantPoint(int a, int b, Visit visit) {
  if (a == b) {
    int x = 0, y = a, d = 1 - a;
    while (x <= y) {  // one octant, mirrored about the diagonal
      visit(x, y);
      visit(y, x);
      if (d < 0) {
        d += 2 * x + 3;
      } else {
        d += 2 * (x - y) + 5;
        --y;
      }
      ++x;
    }
    return;
  }
  const int64_t a2 = int64_t{a} * a, b2 = int64_t{b} * b;
  int x = 0, y = b;
  // Flat part: step x, drop y when the midpoint (x + 1, y - 1/2) is outside.
  while (y > 0 && b2 * x < a2 * y) {
    visit(x, y);
    const int64_t f = 4 * b2 * (x + 1) * (x + 1) + a2 * (2 * y - 1) * (2 * y - 1) - 4 * a2 * b2;
    if (f > 0) --y;
    ++x;
  }
  // Steep part: step y, move x when the midpoint (x + 1/2, y - 1) is inside.
  while (y > 0) {
    visit(x, y);
    const int64_t f = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    if (f < 0) ++x;
    --y;
  }
  // Thin ellipses can reach y = 0 short of the tip; run along the axis to it.
  for (; x <= a; ++x) visit(x, 0);
}

// Parametric angle in degrees (0..90) of quadrant point (px, py).
double QuadrantAngle(int px, int py, int a, int b) {
  const double u = a > 0 ? double(px) / a : 0.0;
  const double v = b > 0 ? double(py) / b : 0.0;
  if (u == 0.0 && v == 0.0) return 0.0;
  if (a > 0 && b > 0) return std::atan2(double(py) * a, double(px) * b) * kDegreesPerRadian;
  return std::atan2(v, u) * kDegreesPerRadian;
}

// The closed angle range of an arc; end < start wraps through 360.
struct AngleRange {
  bool full = false;
  double start = 0, end = 0;
  bool Contains(double t) const {
    constexpr double kSlack = 1e-7;  // angles land exactly on whole degrees at the axes
    if (full) return true;
    if (start <= end) return t >= start - kSlack && t <= end + kSlack;
    return t >= start - kSlack || t <= end + kSlack;
  }
};

AngleRange MakeAngleRange(int start, int end) {
  AngleRange r;
  if (end - start >= 360) {
    r.full = true;
    return r;
  }
  r.start = ((start % 360) + 360) % 360;
  r.end = ((end % 360) + 360) % 360;
  return r;
}

// The curve pixel nearest to the exact point of an arc's end angle.
struct ArcEnd {
  ArcEnd(int degrees, int xr, int yr)
      : ex(xr * std::cos(degrees / kDegreesPerRadian)), ey(-yr * std::sin(degrees / kDegreesPerRadian)) {}
  void Consider(int px, int py) {
    const double d = (px - ex) * (px - ex) + (py - ey) * (py - ey);
    if (d < best) {
      best = d;
      best_x = px;
      best_y = py;
    }
  }
  double ex, ey;
  double best = 1e300;
  int best_x = 0, best_y = 0;
};

}  // namespace

GraphicsDevice::GraphicsDevice() : fb_(size_t{kScreenWidth} * kScreenHeight, 0) {
  UpdateClip();
}

uint8_t GraphicsDevice::ScreenPixel(int x, int y) const {
  if (x < 0 || y < 0 || x > kMaxX || y > kMaxY) return 0;
  return fb_[size_t(y) * kScreenWidth + x];
}

void GraphicsDevice::UpdateClip() {
  clip_ = vp_.clip ? vp_ : Viewport{};
  clip_.x1 = std::max(clip_.x1, 0);
  clip_.y1 = std::max(clip_.y1, 0);
  clip_.x2 = std::min(clip_.x2, kMaxX);
  clip_.y2 = std::min(clip_.y2, kMaxY);
}

void GraphicsDevice::SetViewport(int x1, int y1, int x2, int y2, bool clip) {
  vp_.x1 = std::clamp(std::min(x1, x2), 0, kMaxX);
  vp_.y1 = std::clamp(std::min(y1, y2), 0, kMaxY);
  vp_.x2 = std::clamp(std::max(x1, x2), 0, kMaxX);
  vp_.y2 = std::clamp(std::max(y1, y2), 0, kMaxY);
  vp_.clip = clip;
  UpdateClip();
  cx_ = cy_ = 0;
}

void GraphicsDevice::ClearViewport() {
  const int w = vp_.x2 - vp_.x1 + 1;
  for (int y = vp_.y1; y <= vp_.y2; ++y) std::memset(&fb_[size_t(y) * kScreenWidth + vp_.x1], 0, w);
  cx_ = cy_ = 0;
  ++generation_;
}

void GraphicsDevice::SetColour(int colour) { colour_ = ColourIndex(colour); }
void GraphicsDevice::SetFillColour(int colour) { fill_colour_ = ColourIndex(colour); }

void GraphicsDevice::SetLineStyle(LineStyle style, int thickness) {
  line_style_ = style;
  thickness_ = thickness >= 3 ? 3 : 1;
}

void GraphicsDevice::SetTextDirection(TextDirection dir) { text_dir_ = dir; }

inline void GraphicsDevice::Plot(int x, int y, int colour) {
  x += vp_.x1;
  y += vp_.y1;
  if (x < clip_.x1 || x > clip_.x2 || y < clip_.y1 || y > clip_.y2) return;
  fb_[size_t(y) * kScreenWidth + x] = uint8_t(colour);
}

// ---- lines and rectangles -------------------------------------------------

namespace {

// The innermost pixel loops below run without the sanitizers' check of
// every byte, which made a frame of a huge picture several times slower to
// test: each is entered only once its first and last pixel were found inside
// the clip rectangle (a line's pixels lie on a monotone path between them,
// a text's in its box), and a sanitized build checks the ends of every
// clipped line once more (ThinLine).
#define ORV_PIXEL_LOOP __attribute__((no_sanitize("address", "undefined")))

// Bresenham straight into the framebuffer for a line wholly inside the clip
// rectangle: the same pixels as the plotting loop, without its chain of
// error updates. Along the longer axis (n steps of `major`) pixel k has made
//   floor((2·k·m + n) / (2·n))
// steps along the shorter one (m = its length): that is where the error
// term of the loop crosses its threshold, ties included. The quotient comes
// from a multiplication by a rounded-up reciprocal, exact while
// numerator × divisor < 2^40 (lines inside the screen stay far below), so
// every pixel is computed on its own. A dashed line restarts its pattern at
// the first pixel, as the plotting loop does.
template <bool kDashed>
ORV_PIXEL_LOOP void InsideLine(uint8_t* p, int n, int m, ptrdiff_t major, ptrdiff_t minor, uint8_t c) {
  if (n == 0) {
    *p = c;
    return;
  }
  constexpr int kShift = 40;
  const uint64_t divisor = 2 * uint64_t(n);
  const uint64_t reciprocal = ((uint64_t{1} << kShift) + divisor - 1) / divisor;
  uint64_t numerator = uint64_t(n);
  for (int k = 0; k <= n; ++k, numerator += 2 * uint64_t(m)) {
    if (kDashed && !((kDashPattern >> (15 - k % 16)) & 1)) continue;
    const ptrdiff_t side_steps = ptrdiff_t((numerator * reciprocal) >> kShift);
    p[k * major + side_steps * minor] = c;
  }
}

// Steps k of a line's path, first to last (empty when first > last).
struct StepRun {
  int64_t first = 0, last = -1;
};

// Side steps made by step k of n along the longer axis, m the shorter length.
int64_t SideSteps(int64_t k, int64_t n, int64_t m) { return n == 0 ? 0 : (2 * k * m + n) / (2 * n); }

// The steps at which start + sign·k lies within lo..hi.
StepRun MajorRun(int64_t start, int sign, int64_t lo, int64_t hi) {
  return sign > 0 ? StepRun{lo - start, hi - start} : StepRun{start - hi, start - lo};
}

// The steps at which start + sign·SideSteps(k) lies within lo..hi: side steps
// grow with k, so the bounds come from solving (2km + n) / 2n ≥ t and ≤ t.
StepRun MinorRun(int64_t start, int sign, int64_t lo, int64_t hi, int64_t n, int64_t m) {
  const int64_t t_lo = sign > 0 ? lo - start : start - hi, t_hi = sign > 0 ? hi - start : start - lo;
  if (t_hi < 0 || t_lo > m) return {};
  if (n == 0 || m == 0) return t_lo <= 0 ? StepRun{0, n} : StepRun{};
  auto ceil_div = [](int64_t a, int64_t b) { return (a + b - 1) / b; };  // a ≥ 0, b > 0
  const int64_t first = t_lo <= 0 ? 0 : ceil_div(2 * n * t_lo - n, 2 * m);
  const int64_t last = ceil_div(2 * n * (t_hi + 1) - n, 2 * m) - 1;
  return {first, last};
}

// Steps first..last of a clipped line, all inside the clip rectangle, from
// the pixel at `at`: a step along the longer axis each time, a side step
// when the remainder carries.
template <bool kDashed>
ORV_PIXEL_LOOP void ClippedRun(uint8_t* fb, ptrdiff_t at, int64_t first, int64_t last, int64_t remainder, int64_t n, int64_t m,
                ptrdiff_t step_major, ptrdiff_t step_minor, uint8_t c) {
  for (int64_t k = first; k <= last; ++k) {  // `at` may leave the screen after the last step
    if (!kDashed || (kDashPattern >> (15 - k % 16)) & 1) fb[at] = c;
    at += step_major;
    remainder += 2 * m;
    if (remainder >= 2 * n) {
      remainder -= 2 * n;
      at += step_minor;
    }
  }
}

}  // namespace

void GraphicsDevice::ThinLine(int x1, int y1, int x2, int y2) {
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  const bool dashed = line_style_ == LineStyle::Dashed;
  const int ax = x1 + vp_.x1, ay = y1 + vp_.y1, bx = x2 + vp_.x1, by = y2 + vp_.y1;
  if (std::min(ax, bx) >= clip_.x1 && std::max(ax, bx) <= clip_.x2 && std::min(ay, by) >= clip_.y1 &&
      std::max(ay, by) <= clip_.y2) {
    uint8_t* p = &fb_[size_t(ay) * kScreenWidth + ax];
    const ptrdiff_t step_y = sy * ptrdiff_t(kScreenWidth);
    const bool x_major = dx >= -dy;
    const int n = x_major ? dx : -dy, m = x_major ? -dy : dx;
    const ptrdiff_t major = x_major ? sx : step_y, minor = x_major ? step_y : sx;
    if (dashed) InsideLine<true>(p, n, m, major, minor, uint8_t(colour_));
    else InsideLine<false>(p, n, m, major, minor, uint8_t(colour_));
    return;
  }
  // Both coordinates of the path are monotone, so the steps whose pixel lies
  // inside the clip rectangle are one run, solved for directly with the
  // side-step count of InsideLine: a line between points far off screen
  // costs only its visible pixels.
  const bool x_major = dx >= -dy;
  const int n = x_major ? dx : -dy, m = x_major ? -dy : dx;
  const int major_start = x_major ? ax : ay, minor_start = x_major ? ay : ax;
  const int major_sign = x_major ? sx : sy, minor_sign = x_major ? sy : sx;
  const StepRun along = MajorRun(major_start, major_sign, x_major ? clip_.x1 : clip_.y1, x_major ? clip_.x2 : clip_.y2);
  const StepRun beside =
      MinorRun(minor_start, minor_sign, x_major ? clip_.y1 : clip_.x1, x_major ? clip_.y2 : clip_.x2, n, m);
  const int64_t first = std::max({int64_t{0}, along.first, beside.first});
  const int64_t last = std::min({int64_t{n}, along.last, beside.last});
  if (first > last) return;
  // From the first visible step on, the side steps follow by addition: the
  // remainder of (2km + n) / 2n grows by 2m a step and carries at 2n.
  const int64_t side = SideSteps(first, n, m);
  const int64_t px = x_major ? major_start + major_sign * first : minor_start + minor_sign * side;
  const int64_t py = x_major ? minor_start + minor_sign * side : major_start + major_sign * first;
  const ptrdiff_t step_major = x_major ? major_sign : major_sign * ptrdiff_t{kScreenWidth};
  const ptrdiff_t step_minor = x_major ? minor_sign * ptrdiff_t{kScreenWidth} : minor_sign;
  const int64_t remainder = 2 * first * m + n - side * 2 * int64_t{n};
#if defined(__SANITIZE_ADDRESS__)
  const int64_t last_side = SideSteps(last, n, m);
  const int64_t lx = x_major ? major_start + major_sign * last : minor_start + minor_sign * last_side;
  const int64_t ly = x_major ? minor_start + minor_sign * last_side : major_start + major_sign * last;
  if (std::min(px, lx) < clip_.x1 || std::max(px, lx) > clip_.x2 || std::min(py, ly) < clip_.y1 ||
      std::max(py, ly) > clip_.y2) {
    std::fprintf(stderr, "ThinLine: visible run %lld..%lld of (%d,%d)-(%d,%d) leaves the clip rectangle\n",
                 (long long)first, (long long)last, x1, y1, x2, y2);
    std::abort();
  }
#endif
  if (dashed)
    ClippedRun<true>(fb_.data(), py * kScreenWidth + px, first, last, remainder, n, m, step_major, step_minor,
                     uint8_t(colour_));
  else
    ClippedRun<false>(fb_.data(), py * kScreenWidth + px, first, last, remainder, n, m, step_major, step_minor,
                      uint8_t(colour_));
}

void GraphicsDevice::StyledLine(int x1, int y1, int x2, int y2) {
  // Nothing to do when both ends lie beyond the same side of the clip
  // rectangle (widened by one for the thick copies).
  const int ox = vp_.x1, oy = vp_.y1;
  if (std::max(x1, x2) + ox < clip_.x1 - 1 || std::min(x1, x2) + ox > clip_.x2 + 1 ||
      std::max(y1, y2) + oy < clip_.y1 - 1 || std::min(y1, y2) + oy > clip_.y2 + 1)
    return;
  if (thickness_ == 1) {
    ThinLine(x1, y1, x2, y2);
  } else if (std::abs(x2 - x1) >= std::abs(y2 - y1)) {
    for (int d = -1; d <= 1; ++d) ThinLine(x1, y1 + d, x2, y2 + d);
  } else {
    for (int d = -1; d <= 1; ++d) ThinLine(x1 + d, y1, x2 + d, y2);
  }
}

void GraphicsDevice::MoveTo(int x, int y) {
  cx_ = x;
  cy_ = y;
}

void GraphicsDevice::LineRel(int dx, int dy) {
  StyledLine(cx_, cy_, cx_ + dx, cy_ + dy);
  cx_ += dx;
  cy_ += dy;
  ++generation_;
}

void GraphicsDevice::Line(int x1, int y1, int x2, int y2) {
  StyledLine(x1, y1, x2, y2);
  ++generation_;
}

void GraphicsDevice::Rectangle(int x1, int y1, int x2, int y2) {
  StyledLine(x1, y1, x2, y1);
  StyledLine(x2, y1, x2, y2);
  StyledLine(x2, y2, x1, y2);
  StyledLine(x1, y2, x1, y1);
  ++generation_;
}

void GraphicsDevice::Bar(int x1, int y1, int x2, int y2) {
  const int left = std::max(std::min(x1, x2) + vp_.x1, clip_.x1);
  const int right = std::min(std::max(x1, x2) + vp_.x1, clip_.x2);
  const int top = std::max(std::min(y1, y2) + vp_.y1, clip_.y1);
  const int bottom = std::min(std::max(y1, y2) + vp_.y1, clip_.y2);
  for (int y = top; y <= bottom && left <= right; ++y)
    std::memset(&fb_[size_t(y) * kScreenWidth + left], fill_colour_, right - left + 1);
  ++generation_;
}

// ---- circles and arcs -----------------------------------------------------

void GraphicsDevice::ArcPoints(int x, int y, int start, int end, int xr, int yr) {
  if (xr < 0 || yr < 0) return;
  xr = std::min(xr, kMaxRadius);
  yr = std::min(yr, kMaxRadius);
  const AngleRange range = MakeAngleRange(start, end);
  const int c = colour_;
  ArcEnd ends[2] = {ArcEnd(start, xr, yr), ArcEnd(end, xr, yr)};
  ForEachQuadrantPoint(xr, yr, [&](int px, int py) {
    if (range.full) {
      Plot(x + px, y - py, c);
      Plot(x - px, y - py, c);
      Plot(x - px, y + py, c);
      Plot(x + px, y + py, c);
      return;
    }
    const double t = QuadrantAngle(px, py, xr, yr);
    if (range.Contains(t)) Plot(x + px, y - py, c);
    if (range.Contains(180.0 - t)) Plot(x - px, y - py, c);
    if (range.Contains(180.0 + t)) Plot(x - px, y + py, c);
    if (range.Contains(t == 0.0 ? 0.0 : 360.0 - t)) Plot(x + px, y + py, c);
    for (ArcEnd& end : ends) {
      end.Consider(px, -py);
      end.Consider(-px, -py);
      end.Consider(-px, py);
      end.Consider(px, py);
    }
  });
  // An arc ends on the pixel of the curve nearest to its exact end point,
  // even where that pixel's own angle lies just outside the range, so that a
  // line drawn to the rounded end point closes the outline.
  if (!range.full)
    for (const ArcEnd& end : ends) Plot(x + end.best_x, y + end.best_y, c);
}

void GraphicsDevice::Circle(int x, int y, int radius) { Ellipse(x, y, 0, 360, radius, radius); }

void GraphicsDevice::Arc(int x, int y, int start, int end, int radius) {
  Ellipse(x, y, start, end, radius, radius);
}

void GraphicsDevice::Ellipse(int x, int y, int start, int end, int xradius, int yradius) {
  if (thickness_ == 3) {
    for (int d = -1; d <= 1; ++d) ArcPoints(x, y, start, end, xradius + d, yradius + d);
  } else {
    ArcPoints(x, y, start, end, xradius, yradius);
  }
  ++generation_;
}

// ---- flood fill -----------------------------------------------------------

void GraphicsDevice::FloodFill(int x, int y, int border) {
  // The fill stays inside the viewport whether or not drawing clips to it.
  const int rx1 = vp_.x1, ry1 = vp_.y1, rx2 = vp_.x2, ry2 = vp_.y2;
  const int w = rx2 - rx1 + 1, h = ry2 - ry1 + 1;
  x += rx1;
  y += ry1;
  if (x < rx1 || x > rx2 || y < ry1 || y > ry2) return;
  auto px = [&](int sx, int sy) -> uint8_t& { return fb_[size_t(sy) * kScreenWidth + sx]; };
  if (px(x, y) == border) return;

  fill_seen_.assign(size_t(w) * h, 0);
  auto seen = [&](int sx, int sy) -> uint8_t& { return fill_seen_[size_t(sy - ry1) * w + (sx - rx1)]; };
  auto open = [&](int sx, int sy) { return !seen(sx, sy) && px(sx, sy) != border; };
  fill_stack_.clear();
  fill_stack_.push_back({int16_t(x), int16_t(y)});
  const uint8_t fill = uint8_t(fill_colour_);

  while (!fill_stack_.empty()) {
    const Seed s = fill_stack_.back();
    fill_stack_.pop_back();
    if (!open(s.x, s.y)) continue;
    int left = s.x, right = s.x;
    while (left > rx1 && open(left - 1, s.y)) --left;
    while (right < rx2 && open(right + 1, s.y)) ++right;
    for (int i = left; i <= right; ++i) {
      seen(i, s.y) = 1;
      px(i, s.y) = fill;
    }
    // One seed per open run in the rows above and below the span.
    for (int ny = s.y - 1; ny <= s.y + 1; ny += 2) {
      if (ny < ry1 || ny > ry2) continue;
      for (int i = left; i <= right; ++i) {
        if (!open(i, ny)) continue;
        fill_stack_.push_back({int16_t(i), int16_t(ny)});
        while (i < right && open(i + 1, ny)) ++i;
      }
    }
  }
  ++generation_;
}

// ---- pixels, text, images -------------------------------------------------

void GraphicsDevice::PutPixel(int x, int y, int colour) {
  Plot(x, y, ColourIndex(colour));
  ++generation_;
}

int GraphicsDevice::GetPixel(int x, int y) const { return ScreenPixel(x + vp_.x1, y + vp_.y1); }

// Horizontal text wholly inside the clip rectangle, straight into the
// framebuffer: each glyph row is one byte of eight pixels, so a row of a
// character is written as one masked 8-byte store (the numbers of a hundred
// thousand points are drawn every frame). Same pixels as the plotting loop.
namespace {

// Glyph row byte → the mask of its pixels in an 8-byte word (byte k in
// memory is pixel k of the row, the leftmost the row's highest bit).
struct RowMasks {
  uint64_t of[256];
  constexpr RowMasks() : of{} {
    for (int row = 0; row < 256; ++row)
      for (int gx = 0; gx < 8; ++gx)
        if ((row >> (7 - gx)) & 1) {
          const int byte = std::endian::native == std::endian::little ? gx : 7 - gx;
          of[row] |= uint64_t{0xFF} << (8 * byte);
        }
  }
};
constexpr RowMasks kRowMasks;

}  // namespace

ORV_PIXEL_LOOP void GraphicsDevice::InsideText(int64_t left, int64_t top, std::string_view text) {
  const uint64_t fill = uint64_t{0x0101010101010101} * uint8_t(colour_);
  uint8_t* cell = fb_.data() + size_t(top) * kScreenWidth + size_t(left);
  const char* const end = text.data() + text.size();
  for (const char* ch = text.data(); ch != end; ++ch, cell += 8) {
    const uint8_t* glyph = kFont8x8[uint8_t(*ch)];
    uint8_t* at = cell;
    for (int gy = 0; gy < 8; ++gy, at += kScreenWidth) {
      if (glyph[gy] == 0) continue;  // blanks, and the empty rows above and below digits
      const uint64_t mask = kRowMasks.of[glyph[gy]];
      uint64_t pixels;
      std::memcpy(&pixels, at, 8);
      pixels = (pixels & ~mask) | (fill & mask);
      std::memcpy(at, &pixels, 8);
    }
  }
}

void GraphicsDevice::OutTextXY(int x, int y, std::string_view text) {
  const int n = int(text.size());
  // A text wholly outside the clip rectangle (the number of a point far off
  // screen) is passed over without plotting its pixels one by one.
  const bool horizontal = text_dir_ == TextDirection::Horizontal;
  const int64_t left = int64_t{x} + vp_.x1 - (horizontal ? 0 : 7), top = int64_t{y} + vp_.y1;
  const int64_t right = horizontal ? left + 8 * int64_t{n} - 1 : left + 7;
  const int64_t bottom = horizontal ? top + 7 : top + 8 * int64_t{n} - 1;
  if (right < clip_.x1 || left > clip_.x2 || bottom < clip_.y1 || top > clip_.y2) {
    ++generation_;
    return;
  }
  if (horizontal && left >= clip_.x1 && right <= clip_.x2 && top >= clip_.y1 && bottom <= clip_.y2) {
    InsideText(left, top, text);
    ++generation_;
    return;
  }
  for (int i = 0; i < n; ++i) {
    const uint8_t* glyph = kFont8x8[uint8_t(text[i])];
    const int cell_bottom = y + 8 * (n - i) - 1;  // vertical: character 0 at the bottom
    for (int gy = 0; gy < 8; ++gy) {
      const uint8_t row = glyph[gy];
      if (row == 0) continue;
      for (int gx = 0; gx < 8; ++gx) {
        if (!((row >> (7 - gx)) & 1)) continue;
        if (text_dir_ == TextDirection::Horizontal)
          Plot(x + 8 * i + gx, y + gy, colour_);
        else
          Plot(x - 7 + gy, cell_bottom - gx, colour_);
      }
    }
  }
  ++generation_;
}

void GraphicsDevice::BlankPage() {
  std::fill(fb_.begin(), fb_.end(), kUnpainted);
  ++generation_;
}

void GraphicsDevice::Overlay(const GraphicsDevice& layer) {
  const uint8_t* from = layer.fb_.data();
  uint8_t* to = fb_.data();
  for (size_t i = 0; i < fb_.size(); ++i) to[i] = from[i] != kUnpainted ? from[i] : to[i];  // no branch: vectorised
  ++generation_;
}

int GraphicsDevice::ImageSize(int x1, int y1, int x2, int y2) const {
  return 4 + (std::abs(x2 - x1) + 1) * (std::abs(y2 - y1) + 1);
}

Image GraphicsDevice::GetImage(int x1, int y1, int x2, int y2) const {
  const int left = std::min(x1, x2), top = std::min(y1, y2);
  Image img;
  img.width = std::abs(x2 - x1) + 1;
  img.height = std::abs(y2 - y1) + 1;
  img.pixels.resize(size_t(img.width) * img.height);
  for (int j = 0; j < img.height; ++j)
    for (int i = 0; i < img.width; ++i)
      img.pixels[size_t(j) * img.width + i] = uint8_t(GetPixel(left + i, top + j));
  return img;
}

void GraphicsDevice::PutImage(int x, int y, const Image& image) {
  if (image.width <= 0 || image.height <= 0) return;
  if (image.pixels.size() < size_t(image.width) * image.height) return;
  for (int j = 0; j < image.height; ++j)
    for (int i = 0; i < image.width; ++i)
      Plot(x + i, y + j, ColourIndex(image.pixels[size_t(j) * image.width + i]));
  ++generation_;
}

}  // namespace orv

// Makes the desktop icon from a screen shot the program wrote: the picture in
// the drawing area, cropped to a square around what is drawn, its lines
// thickened so that they survive the scaling, on a black rounded square.
//
//   make_icon SHOT.png SIZE OUT.png
//
// Built and run by tools/gen_icons.sh; cairo does the reading, the scaling and
// the writing.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The drawing area of the 640 x 480 screen, a little inside its frame.
constexpr int kLeft = 70, kTop = 58, kRight = 580, kBottom = 442;

struct Box { int x0 = kRight, y0 = kBottom, x1 = kLeft, y1 = kTop; };

uint32_t Pixel(cairo_surface_t* s, int x, int y) {
  const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const uint32_t*>(row)[x] & 0xffffff;
}

Box DrawnBox(cairo_surface_t* shot) {
  Box box;
  for (int y = kTop; y < kBottom; ++y)
    for (int x = kLeft; x < kRight; ++x)
      if (Pixel(shot, x, y) != 0) {
        box.x0 = std::min(box.x0, x), box.x1 = std::max(box.x1, x);
        box.y0 = std::min(box.y0, y), box.y1 = std::max(box.y1, y);
      }
  return box;
}

// The square of side `side` at (left, top) of the shot, each channel taken as
// its largest value within radius: lines grow as thick as scaling needs.
cairo_surface_t* ThickenedCrop(cairo_surface_t* shot, int left, int top, int side, int radius) {
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side);
  cairo_surface_flush(out);
  unsigned char* data = cairo_image_surface_get_data(out);
  const int stride = cairo_image_surface_get_stride(out);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      uint32_t r = 0, g = 0, b = 0;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
          if (dx * dx + dy * dy > radius * radius) continue;
          const int sx = left + x + dx, sy = top + y + dy;
          if (sx < kLeft || sx >= kRight || sy < kTop || sy >= kBottom) continue;
          const uint32_t p = Pixel(shot, sx, sy);
          r = std::max(r, p >> 16 & 0xff), g = std::max(g, p >> 8 & 0xff), b = std::max(b, p & 0xff);
        }
      reinterpret_cast<uint32_t*>(data + y * stride)[x] = r << 16 | g << 8 | b;
    }
  cairo_surface_mark_dirty(out);
  return out;
}

void RoundedSquare(cairo_t* cr, double size, double radius) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, size - radius, radius, radius, -M_PI / 2, 0);
  cairo_arc(cr, size - radius, size - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, radius, size - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, radius, radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_icon SHOT.png SIZE OUT.png\n");
    return 2;
  }
  const int size = std::atoi(argv[2]);
  cairo_surface_t* shot = cairo_image_surface_create_from_png(argv[1]);
  if (cairo_surface_status(shot) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_width(shot) != 640 ||
      size < 16 || size > 1024) {
    std::fprintf(stderr, "make_icon: %s is no 640 x 480 screen shot, or %s no size from 16 to 1024\n", argv[1],
                 argv[2]);
    return 1;
  }
  const Box box = DrawnBox(shot);
  if (box.x1 < box.x0) {
    std::fprintf(stderr, "make_icon: nothing is drawn in %s\n", argv[1]);
    return 1;
  }
  // A margin of a twentieth on each side of the drawn square.
  const int drawn = std::max(box.x1 - box.x0, box.y1 - box.y0) + 1;
  const int side = drawn + drawn / 10;
  const int left = (box.x0 + box.x1 + 1 - side) / 2, top = (box.y0 + box.y1 + 1 - side) / 2;
  const double scale = double(size) / side;
  const int radius = std::max(0, int(std::lround(0.6 / scale)) - 1);
  cairo_surface_t* crop = ThickenedCrop(shot, left, top, side, radius);

  cairo_surface_t* icon = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(icon);
  RoundedSquare(cr, size, size / 8.0);
  cairo_clip(cr);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, crop, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
  cairo_paint(cr);
  cairo_destroy(cr);
  const cairo_status_t written = cairo_surface_write_to_png(icon, argv[3]);
  cairo_surface_destroy(icon);
  cairo_surface_destroy(crop);
  cairo_surface_destroy(shot);
  if (written != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}

// What the cairo figure writers share: cairo's objects held so that they are
// given back on every path, a stream that appends cairo's bytes to a string,
// and the refusal for a failed drawing.
#pragma once
#include <cairo.h>

#include <memory>
#include <string>

#include "model/refusal.h"

namespace orv {

struct SurfaceGone {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextGone {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct PatternGone {
  void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceGone>;
using Context = std::unique_ptr<cairo_t, ContextGone>;
using Pattern = std::unique_ptr<cairo_pattern_t, PatternGone>;

// A cairo write function: closure is the std::string that takes the bytes.
inline cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

inline Refusal CairoFailed(cairo_status_t status) {
  return Refuse("Cannot draw the figure: ", cairo_status_to_string(status), " !");
}

}  // namespace orv

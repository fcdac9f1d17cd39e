// Looking along a lattice direction [u v w] or onto a lattice plane (h k l):
// the picture projected afresh, then turned so that the direction (or the
// plane's normal) points at the viewer, with the cell axis most across it
// (c, else b, else a) upwards.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "model/refusal.h"
#include "model/workspace.h"

namespace orv {

struct ViewDirection {
  bool plane = false;          // (h k l) instead of [u v w]
  std::array<Real, 3> index{};
};

// "1 1 0", "[1 1 0]", "[110]" (single digits, with signs: "[1-10]"), "a",
// "b", "c" are directions; "(1 1 1)", "(111)" planes. False for anything else
// or all zeros.
bool ParseViewDirection(std::string_view text, ViewDirection& out);

// The picture of ws turned to look along `d`. Refused for a picture of a
// higher-dimensional lattice; nothing changes then.
Refusal ViewAlong(Workspace& ws, const ViewDirection& d);

}  // namespace orv

// The graphics device's lines wholly inside the clip area, which go straight
// into the framebuffer, against the same lines plotted pixel by pixel with
// the textbook Bresenham of the tests (same lines, same resulting screen).
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "platform/graphics.h"

namespace orv {
namespace {

struct Segment {
  int x1, y1, x2, y2, colour;
};

// Lines between random points of the screen, as a picture of many connections has them.
std::vector<Segment> RandomSegments(int count) {
  std::mt19937 rng(640);
  std::uniform_int_distribution<int> x(0, kMaxX), y(0, kMaxY), colour(1, 15);
  std::vector<Segment> out(count);
  for (Segment& s : out) s = {x(rng), y(rng), x(rng), y(rng), colour(rng)};
  return out;
}

void PlottedLine(GraphicsDevice& g, int x1, int y1, int x2, int y2, int colour) {
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    g.PutPixel(x1, y1, colour);
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x1 += sx; }
    if (e2 <= dx) { err += dx; y1 += sy; }
  }
}

using bench::SecondsOf;

// Time of the device's Line over all segments; counters["speedup"] is the
// pixel-by-pixel plotting's time over it.
void BM_LinesVsPlotted(benchmark::State& state) {
  const std::vector<Segment> segments = RandomSegments(static_cast<int>(state.range(0)));
  GraphicsDevice fast, slow;
  double fast_seconds = 0;
  for (auto _ : state) {
    const double seconds = SecondsOf([&] {
      for (const Segment& s : segments) {
        fast.SetColour(s.colour);
        fast.Line(s.x1, s.y1, s.x2, s.y2);
      }
    });
    state.SetIterationTime(seconds);
    fast_seconds += seconds;
  }
  const double slow_seconds = SecondsOf([&] {
    for (const Segment& s : segments) PlottedLine(slow, s.x1, s.y1, s.x2, s.y2, s.colour);
  });
  if (std::memcmp(fast.pixels(), slow.pixels(), kScreenWidth * kScreenHeight) != 0)
    state.SkipWithError("the device's lines differ from the plotted ones");
  state.counters["counterpart_s"] = slow_seconds;
  state.counters["speedup"] = slow_seconds * static_cast<double>(state.iterations()) / fast_seconds;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LinesVsPlotted)->Arg(20000)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

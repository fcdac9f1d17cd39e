// A Penrose patch of a million vertices built by cut and project and written
// as XYZ (the text made in memory, as --tiling makes it before it writes),
// against a patch of 100 000 built and written alike. Target: under 1 s for
// the million; vs_100k near 10 (linear).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "bench/bench_support.h"
#include "quasi/tiling.h"
#include "quasi/tiling_output.h"

namespace orv {
namespace {

// Builds the patch of about `vertices` points and writes it; the seconds.
double BuildAndWrite(const QuasiModel& model, int vertices, std::size_t* points) {
  const Real radius = std::sqrt(vertices / (TilingDensity(model) * std::numbers::pi)) * model.edge;
  return bench::SecondsOf([&] {
    TilingPatch patch;
    if (BuildTiling(model, radius, SilentProgress(), patch)) std::abort();
    const std::string xyz = TilingXyzText(patch, "penrose");
    benchmark::DoNotOptimize(xyz.data());
    *points = patch.size();
  });
}

// Every iteration times the million, then the 100 000, so that both meet the
// machine alike; the counters come from the best time of each.
void BM_MillionPenroseTiling(benchmark::State& state) {
  QuasiModel model;
  if (LoadQuasiModel("penrose", model)) std::abort();
  double million_best = 1e300, small_best = 1e300;
  std::size_t million_points = 0, small_points = 0;
  for (auto _ : state) {
    const double seconds = BuildAndWrite(model, 1000000, &million_points);
    state.SetIterationTime(seconds);
    million_best = std::min(million_best, seconds);
    small_best = std::min(small_best, BuildAndWrite(model, 100000, &small_points));
  }
  state.counters["vertices"] = static_cast<double>(million_points);
  state.counters["vertices_per_second"] = static_cast<double>(million_points) / million_best;
  state.counters["vs_100k"] = million_best / small_best;
  state.counters["ms_100k"] = 1000 * small_best;
}
BENCHMARK(BM_MillionPenroseTiling)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

// The pair searches and "Linear Combination" on the arrangements that used
// to defeat them (targets: 200 000 vectors in under 1 s, and per point no
// more than 5 times "Vertex Tiling" of the 100 000-point cube): points on a
// line, on a dense plane, 451 points each repeated 451 times, a dense cloud.
// counters["vs_cube"] is the time per point over the cube's time per point.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/workspace.h"
#include "symmetry/execute.h"
#include "vectors/editing.h"
#include "vectors/measure.h"

namespace orv {
namespace {

using bench::SecondsOf;

enum Arrangement { kLine, kPlane, kRepeated, kCloud };

// Vectors whose Cartesian points are the components (the plain cubic view).
std::unique_ptr<Workspace> WithPoints(const std::vector<VectorEntry>& entries) {
  auto ws = std::make_unique<Workspace>();
  ResetWorkspace(*ws);
  ws->store.BuildVectorList(entries, 3);
  for (VectorNode& v : ws->store.vectors)
    v.x = ws->store.Component(v, 0), v.y = ws->store.Component(v, 1), v.z = ws->store.Component(v, 2);
  return ws;
}

// About 200 000 points. Vector 1 and vector 2 are neighbours; the last
// vector lies across the arrangement from vector 1.
std::unique_ptr<Workspace> Arranged(Arrangement kind) {
  std::vector<VectorEntry> e;
  std::mt19937 rng(5);
  std::uniform_real_distribution<Real> unit(0, 1);
  auto add = [&](Real x, Real y, Real z) {
    e.emplace_back();
    e.back().c[0] = x, e.back().c[1] = y, e.back().c[2] = z;
  };
  switch (kind) {
    case kLine:  // irregular steps along a slanted line
      for (int n = 0; n < 200000; ++n) {
        const Real t = n + 0.5 * unit(rng);
        add(0.1 * t, 0.2 * t, 0.3 * t);
      }
      break;
    case kPlane:  // p (0.3 0.1 0) + q (0 0.2 0.1), as "Linear Combination" makes it
      for (int p = -223; p <= 223; ++p)
        for (int q = -223; q <= 223; ++q) add(p * 0.3, p * 0.1 + q * 0.2, q * 0.1);
      break;
    case kRepeated:  // q (0 0.2 0.1) for every p: "Linear Combination" with a zero vector
      for (int p = -225; p <= 225; ++p)
        for (int q = -225; q <= 225; ++q) add(0, q * 0.2, q * 0.1);
      break;
    case kCloud:  // random in a cube of side 1, vector 2 next to vector 1
      for (int n = 0; n < 200000; ++n) add(unit(rng), unit(rng), unit(rng));
      e[1] = e[0];
      e[1].c[0] += 0.004;
      break;
  }
  return WithPoints(e);
}

// The cube "Vertex Tiling" benchmark's time per point, measured once.
double CubeSecondsPerPoint() {
  static const double seconds = [] {
    auto ws = std::make_unique<Workspace>();
    ResetWorkspace(*ws);
    std::vector<VectorEntry> e(100000);
    for (int n = 0; n < 100000; ++n) e[n].c[0] = n % 47, e[n].c[1] = n / 47 % 47, e[n].c[2] = n / (47 * 47);
    ws = WithPoints(e);
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
      ws->store.ClearConnections();
      best = std::min(best, SecondsOf([&] { benchmark::DoNotOptimize(VertexTiling(*ws, 1, 2, 0.0007, "14")); }));
    }
    return best / 100000;
  }();
  return seconds;
}

void Report(benchmark::State& state, const Workspace& ws, double seconds) {
  state.counters["vs_cube"] = seconds / ws.vector_count() / CubeSecondsPerPoint();
}

// range(0): the arrangement; range(1): 0 tiles at the distance of vectors 1
// and 2, 1 at that of vector 1 and the last, both with l = 0.
void BM_TilingArranged(benchmark::State& state) {
  auto ws = Arranged(static_cast<Arrangement>(state.range(0)));
  const int second = state.range(1) ? ws->vector_count() : 2;
  Refusal result;
  double total = 0;
  for (auto _ : state) {
    ws->store.ClearConnections();
    const double seconds = SecondsOf([&] { result = VertexTiling(*ws, 1, second, 0, "14"); });
    state.SetIterationTime(seconds);
    total += seconds;
  }
  state.counters["connections"] = ws->connection_count();
  state.counters["refused"] = result.ok() ? 0 : 1;
  Report(state, *ws, total / state.iterations());
}
BENCHMARK(BM_TilingArranged)
    ->ArgsProduct({{kLine, kPlane, kRepeated, kCloud}, {0, 1}})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ShortestArranged(benchmark::State& state) {
  auto ws = Arranged(static_cast<Arrangement>(state.range(0)));
  double total = 0;
  for (auto _ : state) {
    const double seconds = SecondsOf([&] { benchmark::DoNotOptimize(ShowShortest(*ws)); });
    state.SetIterationTime(seconds);
    total += seconds;
  }
  Report(state, *ws, total / state.iterations());
}
BENCHMARK(BM_ShortestArranged)
    ->DenseRange(kLine, kCloud)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// "Linear Combination" at hmax 225 (203 401 new vectors) beside 12 present
// ones; range(0) 1 combines a zero vector, making 451 points 451 times.
void BM_LinearCombination225(benchmark::State& state) {
  Components u{0.3, 0.1, 0}, v{0, 0.2, 0.1};
  if (state.range(0)) u = Components{};
  std::vector<VectorEntry> present(12);
  for (int n = 0; n < 12; ++n) present[n].c[n % 3] = n < 6 ? 1 : -1;
  double total = 0;
  int count = 0;
  for (auto _ : state) {
    auto ws = WithPoints(present);
    const double seconds = SecondsOf([&] { benchmark::DoNotOptimize(LinearCombination(*ws, 225, u, v)); });
    state.SetIterationTime(seconds);
    total += seconds;
    count = ws->vector_count();
  }
  state.counters["vectors"] = count;
  state.counters["vs_cube"] = total / state.iterations() / count / CubeSecondsPerPoint();
}
BENCHMARK(BM_LinearCombination225)->Arg(0)->Arg(1)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// "Symmetry Operation" (a quarter turn and the identity) on each arrangement:
// the merge of the images stays linear however many coincide.
void BM_SymmetryArranged(benchmark::State& state) {
  auto ws = Arranged(static_cast<Arrangement>(state.range(0)));
  ws->settings.operator_count = 2;
  ws->operators.names[0] = "x,y,z";
  ws->operators.names[1] = "-y,x,z";
  ws->operators.selected[0] = ws->operators.selected[1] = true;
  std::vector<VectorEntry> sources;
  for (const VectorNode& v : ws->store.vectors) {
    sources.emplace_back();
    for (int k = 0; k < 3; ++k) sources.back().c[k] = ws->store.Component(v, k);
  }
  double total = 0;
  std::size_t images = 0;
  for (auto _ : state) {
    ws->store.BuildVectorList(sources, 3);
    const double seconds = SecondsOf([&] { benchmark::DoNotOptimize(ExecuteSymmetry(*ws, 0, 0, 1000000)); });
    state.SetIterationTime(seconds);
    total += seconds;
    images = ws->store.vectors.size();
  }
  state.counters["images"] = static_cast<double>(images);
  state.counters["vs_cube"] = total / state.iterations() / static_cast<double>(sources.size()) / CubeSecondsPerPoint();
}
BENCHMARK(BM_SymmetryArranged)->DenseRange(kLine, kCloud)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

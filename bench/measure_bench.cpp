// "Shortest Connection" and "Vertex Tiling" (targets: 100 000 vectors in
// under 300 ms each), and their grid searches against the exhaustive walks
// of the tests on the same picture.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "model/workspace.h"
#include "vectors/measure.h"

namespace orv {
namespace {

// count vectors: a simple cubic lattice of unit spacing, every point moved by
// up to `jitter`, one in twenty replaced by a free point in the same box.
std::unique_ptr<Workspace> LatticeWorkspace(int count, Real jitter) {
  auto ws = std::make_unique<Workspace>();
  ResetWorkspace(*ws);
  ws->store.BuildVectorList(std::vector<VectorEntry>(count), 3);
  std::mt19937 rng(11);
  int side = 1;
  while (side * side * side < count) ++side;
  std::uniform_real_distribution<Real> shake(-jitter, jitter), box(0, side);
  for (VectorNode& v : ws->store.vectors) {
    int n = v.number - 1;
    if (n % 20 == 19) {
      v.x = box(rng), v.y = box(rng), v.z = box(rng);
    } else {
      v.x = n % side + shake(rng), v.y = n / side % side + shake(rng), v.z = n / (side * side) + shake(rng);
    }
  }
  return ws;
}

// The tolerance that picks the lattice edges out of a picture with the given jitter.
Real EdgeTolerance(Real jitter) { return 0.0007 + 2 * jitter; }

void BM_ShowShortest(benchmark::State& state) {
  auto ws = LatticeWorkspace(static_cast<int>(state.range(0)), state.range(1) / 1000.0);
  for (auto _ : state) benchmark::DoNotOptimize(ShowShortest(*ws));
}
BENCHMARK(BM_ShowShortest)->Args({100000, 0})->Args({100000, 100})->Args({2000, 100})->Unit(benchmark::kMillisecond);

// The edges of the lattice: three new connections a vector.
void BM_VertexTiling(benchmark::State& state) {
  const Real jitter = state.range(1) / 1000.0;
  auto ws = LatticeWorkspace(static_cast<int>(state.range(0)), jitter);
  for (auto _ : state) {
    ws->store.ClearConnections();
    benchmark::DoNotOptimize(VertexTiling(*ws, 1, 2, EdgeTolerance(jitter), "14"));
  }
  state.counters["connections"] = ws->connection_count();
}
BENCHMARK(BM_VertexTiling)->Args({100000, 0})->Args({100000, 100})->Args({2000, 100})->Unit(benchmark::kMillisecond);

// ---- a million vectors against 100 000 ----

void BM_MillionShortestConnection(benchmark::State& state) {
  bench::MillionAgainst100k(
      state, [](int count) { return LatticeWorkspace(count, 0.1); },
      [](const std::unique_ptr<Workspace>& ws) {
        return bench::SecondsOf([&] { benchmark::DoNotOptimize(ShowShortest(*ws)); });
      });
}
BENCHMARK(BM_MillionShortestConnection)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// count vectors on a square sheet of unit spacing: "Vertex Tiling" of its
// edges gives two connections a vector, under the limit of two million.
std::unique_ptr<Workspace> SheetWorkspace(int count) {
  auto ws = std::make_unique<Workspace>();
  ResetWorkspace(*ws);
  ws->store.BuildVectorList(std::vector<VectorEntry>(count), 3);
  const int side = static_cast<int>(std::ceil(std::sqrt(count)));
  for (VectorNode& v : ws->store.vectors) {
    const int n = v.number - 1;
    v.x = n % side, v.y = n / side, v.z = 0;
  }
  return ws;
}

void BM_MillionVertexTiling(benchmark::State& state) {
  bench::MillionAgainst100k(state, SheetWorkspace, [](const std::unique_ptr<Workspace>& ws) {
    ws->store.ClearConnections();
    return bench::SecondsOf([&] {
      if (VertexTiling(*ws, 1, 2, EdgeTolerance(0), "14")) std::abort();
    });
  });
}
BENCHMARK(BM_MillionVertexTiling)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- against the exhaustive walks ----

using bench::SecondsOf;

// Every pair (i, j < i) in the order the commands define: i from the highest
// number down, j in list order; `visit` gets the vectors and their distance.
template <class Visit>
void WalkPairs(const VectorStore& store, int count, const Visit& visit) {
  for (int i = count; i >= 2; --i) {
    const VectorNode* p = nullptr;
    for (const VectorNode& node : store.vectors) {
      if (node.number == i) p = &node;
      else if (p && node.number < i) visit(*p, node, PointDistance(p->x, p->y, p->z, node.x, node.y, node.z));
    }
  }
}

// ShowShortest's time; counters["speedup"] is the walk's time over it.
void BM_ShowShortestVsWalk(benchmark::State& state) {
  auto ws = LatticeWorkspace(static_cast<int>(state.range(0)), state.range(1) / 1000.0);
  const int count = ws->vector_count();
  double fast_seconds = 0;
  for (auto _ : state) {
    const double seconds = SecondsOf([&] { benchmark::DoNotOptimize(ShowShortest(*ws)); });
    state.SetIterationTime(seconds);
    fast_seconds += seconds;
  }
  VectorPair want;
  Real min = 111111.0;
  const double slow_seconds = SecondsOf([&] {
    WalkPairs(ws->store, count, [&](const VectorNode& p, const VectorNode& q, Real d) {
      if (min > d) {
        want = {p.number, q.number};
        min = d;
      }
    });
  });
  VectorPair got;
  Real d = 0;
  if (!ClosestPair(ws->store, count, got, d) || got.i != want.i || got.j != want.j || d != min)
    state.SkipWithError("the grid search differs from the walk");
  state.counters["counterpart_s"] = slow_seconds;
  state.counters["speedup"] = slow_seconds * static_cast<double>(state.iterations()) / fast_seconds;
}
BENCHMARK(BM_ShowShortestVsWalk)->Args({12000, 100})->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// VertexTiling's time; counters["speedup"] is the walk's time over it.
void BM_VertexTilingVsWalk(benchmark::State& state) {
  const Real jitter = state.range(1) / 1000.0, tolerance = EdgeTolerance(jitter);
  auto ws = LatticeWorkspace(static_cast<int>(state.range(0)), jitter);
  const int count = ws->vector_count();
  double fast_seconds = 0;
  for (auto _ : state) {
    ws->store.ClearConnections();
    const double seconds = SecondsOf([&] { benchmark::DoNotOptimize(VertexTiling(*ws, 1, 2, tolerance, "14")); });
    state.SetIterationTime(seconds);
    fast_seconds += seconds;
  }
  const VectorNode &a = *ws->store.FindVector(1), &b = *ws->store.FindVector(2);
  const Real d0 = PointDistance(a.x, a.y, a.z, b.x, b.y, b.z);
  std::vector<ConnectionNode> walk;
  const double slow_seconds = SecondsOf([&] {
    WalkPairs(ws->store, count, [&](const VectorNode& p, const VectorNode& q, Real d) {
      if (tolerance >= std::fabs(d - d0)) walk.push_back({p.number, q.number, 14});
    });
  });
  VectorStore expected;
  expected.BuildConnectionList(walk);
  bool same = expected.connections.size() == ws->store.connections.size();
  for (std::size_t n = 0; same && n < walk.size(); ++n)
    same = expected.connections[n].v1 == ws->store.connections[n].v1 &&
           expected.connections[n].v2 == ws->store.connections[n].v2;
  if (!same) state.SkipWithError("the grid search differs from the walk");
  state.counters["connections"] = static_cast<double>(walk.size());
  state.counters["counterpart_s"] = slow_seconds;
  state.counters["speedup"] = slow_seconds * static_cast<double>(state.iterations()) / fast_seconds;
}
BENCHMARK(BM_VertexTilingVsWalk)->Args({12000, 100})->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

// "Shortest Connection" and "Vertex Tiling" far beyond the present cap
// (targets: 100 000 vectors in under 300 ms each).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "shell/workspace.h"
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

void BM_ShowShortest(benchmark::State& state) {
  auto ws = LatticeWorkspace(static_cast<int>(state.range(0)), state.range(1) / 1000.0);
  for (auto _ : state) benchmark::DoNotOptimize(ShowShortest(*ws));
}
BENCHMARK(BM_ShowShortest)->Args({100000, 0})->Args({100000, 100})->Args({2000, 100})->Unit(benchmark::kMillisecond);

// The edges of the lattice: three new connections a vector.
void BM_VertexTiling(benchmark::State& state) {
  auto ws = LatticeWorkspace(static_cast<int>(state.range(0)), state.range(1) / 1000.0);
  for (auto _ : state) {
    ws->store.ClearConnections();
    benchmark::DoNotOptimize(VertexTiling(*ws, 1, 2, 0.0007 + 2 * state.range(1) / 1000.0, "14"));
  }
  state.counters["connections"] = ws->connection_count();
}
BENCHMARK(BM_VertexTiling)->Args({100000, 0})->Args({100000, 100})->Args({2000, 100})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

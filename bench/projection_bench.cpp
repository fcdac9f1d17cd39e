// ProjectVectors over many six-dimensional vectors (target: 100 000 in under 5 ms).
#include <benchmark/benchmark.h>

#include <vector>

#include "model/workspace.h"
#include "view/projection.h"

namespace orv {
namespace {

// The vectors are built once, outside the timing, and every iteration projects that same list
// again in place, so the items processed are vectors times iterations.
Workspace SixDimensional(int count) {
  Workspace ws;
  ResetWorkspace(ws);
  Settings& s = ws.settings;
  s.higher_dimensional = true;
  s.dimension = 6;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) ws.lattice.direct_lattice[i][j] = 0.1 * (i + 1) - 0.05 * j;
  std::vector<VectorEntry> entries(count);
  // The remainder keeps every coordinate between -3 and 3: n = 2, k = 1 gives 8 % 7 - 3 = -2. For
  // k = 4 the factor is 7, so that coordinate is -3 in every vector.
  for (int n = 0; n < count; ++n)
    for (int k = 0; k < 6; ++k) entries[n].c[k] = (n * (k + 3)) % 7 - 3;
  ws.store.BuildVectorList(entries, 6);
  return ws;
}

void BM_ProjectVectors(benchmark::State& state) {
  Workspace ws = SixDimensional(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ProjectVectors(ws.lattice, ws.settings, ws.store);
    benchmark::DoNotOptimize(ws.store.vectors.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ProjectVectors)->Arg(2000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

// "Symmetry Operation" under the 24 rotations of group 225 with the inversion
// centre: 48 images of every vector, all different for vectors in general
// position (target: 2 000 vectors, 96 000 images, under 50 ms; the time
// grows linearly with the number of images).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "shell/workspace.h"
#include "symmetry/execute.h"

namespace orv {
namespace {

const char* const kGroup225[24] = {
    "x,y,z",   "-x,-y,z",  "-x,y,-z",  "x,-y,-z",  "z,x,y",   "z,-x,-y",  "-z,-x,y",  "-z,x,-y",
    "y,z,x",   "-y,z,-x",  "y,-z,-x",  "-y,-z,x",  "y,x,-z",  "-y,-x,-z", "y,-x,z",   "-y,x,z",
    "x,z,-y",  "-x,z,y",   "-x,-z,-y", "x,-z,y",   "z,y,-x",  "z,-y,x",   "-z,y,x",   "-z,-y,-x"};

void BM_ExecuteSymmetry(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Workspace ws;
  ResetWorkspace(ws);
  ws.settings.dimension = 3;
  ws.settings.inversion_centre = true;
  ws.settings.operator_count = 24;
  for (int k = 0; k < 24; ++k) ws.operators.names[k] = kGroup225[k];
  std::mt19937 rng(225);
  std::uniform_real_distribution<Real> component(-3.0, 3.0);
  std::vector<VectorEntry> sources(count);
  for (VectorEntry& e : sources) {
    for (int i = 0; i < 3; ++i) e.c[i] = component(rng);
    e.colour = static_cast<int>(rng() % 16);
  }
  std::size_t images = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ws.store.BuildVectorList(sources, 3);
    state.ResumeTiming();
    std::string message = ExecuteSymmetry(ws, 0, 0, 48 * count);
    if (!message.empty()) state.SkipWithError(message.c_str());
    images = ws.store.vectors.size();
  }
  state.counters["images"] = static_cast<double>(images);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(images));
}
BENCHMARK(BM_ExecuteSymmetry)->Arg(2000)->Arg(4200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

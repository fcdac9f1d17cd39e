// The diffraction pattern of a shipped quasicrystal model from its windows'
// transforms, as `orvanta --pattern MODEL --kmax 3` computes it: edge 1,
// X-rays, point scatterers, every reflection to 3 Å⁻¹ above I/I0 = 1e-4.
// Target: under 50 ms for the icosahedral model (16 620 reflections).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "diffraction/quasi_pattern.h"

namespace orv {
namespace {

void TimePattern(benchmark::State& state, const char* name) {
  QuasiModel model;
  if (LoadQuasiModel(name, model)) std::abort();
  QuasiPattern p;
  for (auto _ : state) {
    if (ComputeQuasiPattern(model, ScatteringTable{}, Probe::kXray, {3, 1e-4}, 1000000, p)) std::abort();
    benchmark::DoNotOptimize(p.reflections.data());
  }
  state.counters["reflections"] = static_cast<double>(p.reflections.size());
}

void BM_QuasiPatternIcosahedral(benchmark::State& state) { TimePattern(state, "icosahedral"); }
BENCHMARK(BM_QuasiPatternIcosahedral)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QuasiPatternPenrose(benchmark::State& state) { TimePattern(state, "penrose"); }
BENCHMARK(BM_QuasiPatternPenrose)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace orv

// FindVector's index against a linear search of the vector list, for the
// same vector numbers in the same list of 100 000 vectors.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "model/store.h"

namespace orv {
namespace {

using bench::SecondsOf;

// Time of `lookups` FindVector calls; counters["speedup"] is the linear
// search's time over it. Both sum the colours they find.
void BM_FindVectorVsLinear(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0)), lookups = static_cast<int>(state.range(1));
  std::vector<VectorEntry> entries(count);
  for (int n = 0; n < count; ++n) entries[n].colour = n % 16;
  VectorStore store;
  store.BuildVectorList(entries, 3);
  std::mt19937 rng(55);
  std::uniform_int_distribution<int> number(1, count);
  std::vector<int> wanted(lookups);
  for (int& n : wanted) n = number(rng);

  long fast_sum = 0;
  double fast_seconds = 0;
  for (auto _ : state) {
    fast_sum = 0;
    const double seconds = SecondsOf([&] {
      for (int n : wanted) fast_sum += store.FindVector(n)->colour;
      benchmark::DoNotOptimize(fast_sum);
    });
    state.SetIterationTime(seconds);
    fast_seconds += seconds;
  }
  long slow_sum = 0;
  const double slow_seconds = SecondsOf([&] {
    for (int n : wanted)
      slow_sum += std::find_if(store.vectors.begin(), store.vectors.end(),
                               [n](const VectorNode& v) { return v.number == n; })->colour;
    benchmark::DoNotOptimize(slow_sum);
  });
  if (fast_sum != slow_sum) state.SkipWithError("FindVector differs from the linear search");
  state.counters["counterpart_s"] = slow_seconds;
  state.counters["speedup"] = slow_seconds * static_cast<double>(state.iterations()) / fast_seconds;
}
BENCHMARK(BM_FindVectorVsLinear)->Args({100000, 10000})->Iterations(20)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orv

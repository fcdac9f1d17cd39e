// "Symmetry Operation" under the 24 rotations of group 225 with the inversion
// centre: 48 images of every vector, all different for vectors in general
// position (target: 100 000 images in under 80 ms; the time grows linearly
// with the number of images). Also against the line-by-line expansion of the
// tests on the same sources.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "tests/oracles.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "files/work_lines.h"
#include "model/workspace.h"
#include "symmetry/execute.h"

namespace orv {
namespace {

const char* const kGroup225[24] = {
    "x,y,z",   "-x,-y,z",  "-x,y,-z",  "x,-y,-z",  "z,x,y",   "z,-x,-y",  "-z,-x,y",  "-z,x,-y",
    "y,z,x",   "-y,z,-x",  "y,-z,-x",  "-y,-z,x",  "y,x,-z",  "-y,-x,-z", "y,-x,z",   "-y,x,z",
    "x,z,-y",  "-x,z,y",   "-x,-z,-y", "x,-z,y",   "z,y,-x",  "z,-y,x",   "-z,y,x",   "-z,-y,-x"};

// Group 225 with its inversion centre; `count` random sources in general position.
void SetUpGroup225(Workspace& ws, std::vector<VectorEntry>& sources, int count) {
  ResetWorkspace(ws);
  ws.settings.dimension = 3;
  ws.settings.inversion_centre = true;
  ws.settings.operator_count = 24;
  for (int k = 0; k < 24; ++k) ws.operators.names[k] = kGroup225[k];
  std::mt19937 rng(225);
  std::uniform_real_distribution<Real> component(-3.0, 3.0);
  sources.assign(count, VectorEntry{});
  for (VectorEntry& e : sources) {
    for (int i = 0; i < 3; ++i) e.c[i] = component(rng);
    e.colour = static_cast<int>(rng() % 16);
  }
}

void BM_ExecuteSymmetry(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Workspace ws;
  std::vector<VectorEntry> sources;
  SetUpGroup225(ws, sources, count);
  std::size_t images = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ws.store.BuildVectorList(sources, 3);
    state.ResumeTiming();
    Refusal refusal = ExecuteSymmetry(ws, 0, 0, 48 * count);
    if (refusal) state.SkipWithError(refusal.message().c_str());
    images = ws.store.vectors.size();
  }
  state.counters["images"] = static_cast<double>(images);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(images));
}
BENCHMARK(BM_ExecuteSymmetry)->Arg(2100)->Arg(4200)->Unit(benchmark::kMillisecond);

// "Symmetry Operation" making a million images (20 834 sources, 48 images
// each) against making 100 000.
void BM_MillionSymmetryOperation(benchmark::State& state) {
  struct Expansion {
    std::unique_ptr<Workspace> ws = std::make_unique<Workspace>();
    std::vector<VectorEntry> sources;
  };
  bench::MillionAgainst100k(
      state,
      [](int images) {
        Expansion e;
        SetUpGroup225(*e.ws, e.sources, images / 48);
        return e;
      },
      [](Expansion& e) {
        e.ws->store.BuildVectorList(e.sources, 3);
        return bench::SecondsOf([&] {
          if (ExecuteSymmetry(*e.ws, 0, 0)) std::abort();
        });
      });
}
BENCHMARK(BM_MillionSymmetryOperation)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- against the line-by-line expansion ----

using bench::SecondsOf;


// ExecuteSymmetry's time; counters["speedup"] is the line-by-line expansion's
// time over it, on the same sources (both must give the same list).
void BM_ExecuteSymmetryVsLineByLine(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Workspace ws;
  std::vector<VectorEntry> sources;
  SetUpGroup225(ws, sources, count);
  double fast_seconds = 0;
  for (auto _ : state) {
    ws.store.BuildVectorList(sources, 3);
    const double seconds = SecondsOf([&] { (void)ExecuteSymmetry(ws, 0, 0, 48 * count); });
    state.SetIterationTime(seconds);
    fast_seconds += seconds;
  }
  Workspace before;
  SetUpGroup225(before, sources, count);
  before.store.BuildVectorList(sources, 3);
  std::vector<VectorEntry> expected;
  const double slow_seconds = SecondsOf([&] { expected = oracle::PairwiseExpansion(before, 0, 0); });
  bool same = ws.vector_count() == static_cast<int>(expected.size());
  for (int k = 1; same && k <= ws.vector_count(); ++k) {
    const VectorNode* v = ws.store.FindVector(k);
    same = v && v->colour == expected[k - 1].colour;
    for (int i = 0; same && i < 6; ++i) same = ws.store.Component(*v, i) == expected[k - 1].c[i];
  }
  if (!same) state.SkipWithError("ExecuteSymmetry differs from the line-by-line expansion");
  state.counters["images"] = static_cast<double>(expected.size());
  state.counters["counterpart_s"] = slow_seconds;
  state.counters["speedup"] = slow_seconds * static_cast<double>(state.iterations()) / fast_seconds;
}
BENCHMARK(BM_ExecuteSymmetryVsLineByLine)->Arg(80)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

// Vector files and the duplicate merge (targets: a 100 000-vector,
// 100 000-connection file opened in under 150 ms and saved in under 150 ms;
// 100 000 vectors merged in under 100 ms). The merge also runs against the
// pairwise merge of the tests on the same data.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "tests/oracles.h"
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "files/vector_file.h"
#include "files/work_lines.h"
#include "lattice/bases.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Vectors on a coarse grid with a quarter of them repeated within 0.01.
std::vector<VectorEntry> GridVectors(int count, int dimension) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> step(-40, 40), colour(0, 15);
  std::uniform_real_distribution<Real> jitter(-0.004, 0.004);
  std::vector<VectorEntry> v(count);
  for (int i = 0; i < count; ++i) {
    if (i % 4 == 3) {
      v[i] = v[rng() % i];
      for (int k = 0; k < dimension; ++k) v[i].c[k] += jitter(rng);
      continue;
    }
    for (int k = 0; k < dimension; ++k) v[i].c[k] = step(rng) * 0.25;
    v[i].colour = colour(rng);
  }
  return v;
}

// An aluminium-sized cubic cell holding `count` grid vectors and as many connections.
void FillPicture(Workspace& ws, int count) {
  ResetWorkspace(ws);
  ws.settings.a = ws.settings.b = ws.settings.c = 4.05;
  ws.store.BuildVectorList(GridVectors(count, 3), 3);
  std::vector<ConnectionNode> connections(count);
  for (int i = 0; i < count; ++i) connections[i] = {i + 1, (i * 7919) % count + 1, i % 16};
  ws.store.BuildConnectionList(connections);
}

// A fresh temporary folder as the current directory while it lives.
class WorkingFolder {
 public:
  WorkingFolder() : old_cwd_(fs::current_path()) {
    char pattern[] = "/tmp/orvanta_files_bench_XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    dir_ = pattern;
    fs::current_path(dir_);
  }
  ~WorkingFolder() {
    fs::current_path(old_cwd_);
    fs::remove_all(dir_);
  }

 private:
  fs::path old_cwd_;
  std::string dir_;
};

// The whole "Open File" after the choice: the file read from disk into a
// fresh Workspace, the lattice set up and the vectors projected.
void BM_ReadVectorFile(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  WorkingFolder folder;
  {
    auto ws = std::make_unique<Workspace>();
    FillPicture(*ws, count);
    ws->files.save_as_name = "big.vec";
    if (WriteVectorFile(*ws)) state.SkipWithError("cannot write the file");
  }
  for (auto _ : state) {
    auto ws = std::make_unique<Workspace>();
    ResetWorkspace(*ws);
    Refusal refusal = ReadVectorFile(*ws, "big.vec", count);
    if (refusal) state.SkipWithError(refusal.message().c_str());
    benchmark::DoNotOptimize(ws->store.vectors.data());
    state.PauseTiming();
    ws.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ReadVectorFile)->Arg(2000)->Arg(100000)->Unit(benchmark::kMillisecond);

// "Save File": the text made and written aside, then renamed over the old file.
void BM_WriteVectorFile(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  WorkingFolder folder;
  auto ws = std::make_unique<Workspace>();
  FillPicture(*ws, count);
  for (auto _ : state) {
    ws->files.save_as_name = "big.vec";
    Refusal refusal = WriteVectorFile(*ws);
    if (refusal) state.SkipWithError(refusal.message().c_str());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_WriteVectorFile)->Arg(2000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_VectorFileText(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto ws = std::make_unique<Workspace>();
  FillPicture(*ws, count);
  for (auto _ : state) benchmark::DoNotOptimize(VectorFileText(*ws));
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_VectorFileText)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MergeDuplicates(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int dimension = static_cast<int>(state.range(1));
  const std::vector<VectorEntry> input = GridVectors(count, dimension);
  std::vector<VectorEntry> v;
  for (auto _ : state) {
    state.PauseTiming();
    v = input;
    state.ResumeTiming();
    MergeDuplicates(v, dimension);
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_MergeDuplicates)->Args({100000, 3})->Args({100000, 6})->Unit(benchmark::kMillisecond);

// Merging the duplicates of a million grid vectors against 100 000.
void BM_MillionMergeDuplicates(benchmark::State& state) {
  bench::MillionAgainst100k(
      state, [](int count) { return GridVectors(count, 3); },
      [](const std::vector<VectorEntry>& input) {
        std::vector<VectorEntry> v = input;
        return bench::SecondsOf([&] { MergeDuplicates(v, 3); });
      });
}
BENCHMARK(BM_MillionMergeDuplicates)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// What no merge can do without, on the same vectors: one pass that reads
// every entry's components and works out its cell, and one that moves the
// entries kept forward (every fourth dropped, as a merge might). Its vs_100k
// is what the machine's memory alone makes of a linear pass over these
// arrays: 56 MB at a million, 5.6 MB, in the cache, at 100 000.
void BM_MillionPassOverEntries(benchmark::State& state) {
  bench::MillionAgainst100k(
      state, [](int count) { return GridVectors(count, 3); },
      [](const std::vector<VectorEntry>& input) {
        std::vector<VectorEntry> v = input;
        int64_t cells = 0;
        const double seconds = bench::SecondsOf([&] {
          for (const VectorEntry& e : v)
            for (int k = 0; k < 3; ++k) cells += static_cast<int64_t>(std::floor(e.c[k] / 0.1 + 0.37));
          std::size_t kept = 0;
          for (std::size_t n = 0; n < v.size(); ++n)
            if (n % 4 != 3) v[kept++] = v[n];
          v.resize(kept);
        });
        benchmark::DoNotOptimize(cells);
        return seconds;
      });
}
BENCHMARK(BM_MillionPassOverEntries)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- against the pairwise merge ----

using bench::SecondsOf;

bool SameEntries(const std::vector<VectorEntry>& a, const std::vector<VectorEntry>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t n = 0; n < a.size(); ++n) {
    if (a[n].colour != b[n].colour) return false;
    for (int k = 0; k < 6; ++k)
      if (a[n].c[k] != b[n].c[k]) return false;
  }
  return true;
}

// Time of MergeDuplicates; counters["speedup"] is the pairwise merge's time
// over it, on the same input (which both must merge alike).
void BM_MergeDuplicatesVsPairwise(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int dimension = static_cast<int>(state.range(1));
  const std::vector<VectorEntry> input = GridVectors(count, dimension);
  std::vector<VectorEntry> fast;
  double fast_seconds = 0;
  for (auto _ : state) {
    fast = input;
    const double seconds = SecondsOf([&] { MergeDuplicates(fast, dimension); });
    state.SetIterationTime(seconds);
    fast_seconds += seconds;
  }
  std::vector<VectorEntry> slow;
  const double slow_seconds = SecondsOf([&] { slow = oracle::PairwiseMerge(input, dimension); });
  if (!SameEntries(fast, slow)) state.SkipWithError("MergeDuplicates differs from the pairwise merge");
  state.counters["counterpart_s"] = slow_seconds;
  state.counters["speedup"] = slow_seconds * static_cast<double>(state.iterations()) / fast_seconds;
}
BENCHMARK(BM_MergeDuplicatesVsPairwise)
    ->Args({20000, 3})
    ->Args({20000, 6})
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

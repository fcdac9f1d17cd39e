// Vector files and the duplicate merge at a size far beyond the present cap
// (targets: a 100 000-vector, 100 000-connection file read in under 150 ms;
// 100 000 vectors merged in under 100 ms).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// A working folder holding VECTOR\big.vec with `count` vectors and connections.
class BigFile {
 public:
  explicit BigFile(int count) : old_cwd_(fs::current_path()) {
    char pattern[] = "/tmp/orvanta_files_bench_XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    dir_ = pattern;
    fs::current_path(dir_);
    fs::create_directory("VECTOR");
    Workspace ws;
    ResetWorkspace(ws);
    ws.settings.a = ws.settings.b = ws.settings.c = 4.05;
    ws.store.BuildVectorList(GridVectors(count, 3), 3);
    std::vector<ConnectionNode> connections(count);
    for (int i = 0; i < count; ++i) connections[i] = {i + 1, (i * 7919) % count + 1, i % 16};
    ws.store.BuildConnectionList(connections);
    std::ofstream("VECTOR/big.vec", std::ios::binary) << VectorFileText(ws);
  }
  ~BigFile() {
    fs::current_path(old_cwd_);
    fs::remove_all(dir_);
  }

 private:
  fs::path old_cwd_;
  std::string dir_;
};

void BM_ReadVectorFile(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BigFile file(count);
  Workspace ws;
  ResetWorkspace(ws);
  for (auto _ : state) {
    std::string error = ReadVectorFile(ws, "big.vec", count);
    if (!error.empty()) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(ws.store.vectors.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ReadVectorFile)->Arg(2000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_VectorFileText(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Workspace ws;
  ResetWorkspace(ws);
  ws.store.BuildVectorList(GridVectors(count, 3), 3);
  std::vector<ConnectionNode> connections(count);
  for (int i = 0; i < count; ++i) connections[i] = {i + 1, (i * 7919) % count + 1, i % 16};
  ws.store.BuildConnectionList(connections);
  for (auto _ : state) benchmark::DoNotOptimize(VectorFileText(ws));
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

}  // namespace
}  // namespace orv

// Resident memory with 1 000 000 vectors (target: under 400 MB). A vector
// file of that size is written, then a new process (this binary again,
// running only the child benchmark below) opens it into a fresh Workspace and
// reports its own peak (VmHWM) and present (VmRSS) resident memory, so that
// nothing the other benchmarks allocated counts. The child's open time is the
// reported time.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "files/vector_file.h"
#include "model/workspace.h"

extern char** environ;

namespace orv {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChildFolder = "ORVANTA_BENCH_MEMORY_FOLDER";  // set for the child only
constexpr const char* kFileName = "million.vec";
constexpr const char* kResultName = "result.txt";
constexpr double kMillion = 1e6, kBytesPerMB = 1024.0 * 1024.0;  // /proc counts kB of 1024 bytes

// A field of /proc/self/status ("VmHWM", "VmRSS") in MB.
double StatusMegabytes(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1) / 1024.0;
  return -1;
}

// The child: opens the file in the folder it is given and writes
// "peak current before seconds" (MB, MB, MB, s) to the result file there.
void BM_MillionVectorOpenChild(benchmark::State& state) {
  fs::current_path(std::getenv(kChildFolder));
  for (auto _ : state) {
    const double before = StatusMegabytes("VmRSS");
    auto ws = std::make_unique<Workspace>();
    ResetWorkspace(*ws);
    const auto start = std::chrono::steady_clock::now();
    const std::string error = ReadVectorFile(*ws, kFileName, kMaxVectorNumber).message();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ofstream out(kResultName);
    if (error.empty())
      out << StatusMegabytes("VmHWM") << ' ' << StatusMegabytes("VmRSS") << ' ' << before << ' ' << seconds << '\n';
    else
      out << "error " << error << '\n';
  }
}
[[maybe_unused]] const bool kChildRegistered =
    std::getenv(kChildFolder) &&
    benchmark::RegisterBenchmark("BM_MillionVectorOpenChild", BM_MillionVectorOpenChild)->Iterations(1);

// Starts this binary as the child in `folder`, output discarded; true when it ran to the end.
bool RunChild(const fs::path& folder) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  return bench::RunQuietly({self, "--benchmark_filter=^BM_MillionVectorOpenChild/"},
                           {std::string(kChildFolder) + "=" + folder.string()}) == 0;
}

// The loaded size of the picture without connections (MB), from the run with
// none, for the connections' share in the next run; < 0 until it ran.
double g_vectors_only_MB = -1;

// 1 000 000 vectors with 0 or 1 000 000 connections. Counters: peak_MB and
// current_MB of the child after the open, before_MB its resident memory
// before it (the binary and the benchmark library); bytes_per_vector (the
// run without connections: what the open left, over the vectors),
// bytes_per_connection (what connections add to that, over them) and
// peak_ratio (the peak over what stays, both above before_MB).
void BM_MillionVectorMemory(benchmark::State& state) {
  const fs::path old_cwd = fs::current_path();
  char pattern[] = "/tmp/orvanta_memory_bench_XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  const fs::path folder = pattern;
  fs::current_path(folder);
  bench::WriteMillionVectorFile(kFileName, static_cast<int>(state.range(0)));
  fs::current_path(old_cwd);
  for (auto _ : state) {
    fs::remove(folder / kResultName);
    std::ifstream result;
    if (RunChild(folder)) result.open(folder / kResultName);
    double peak = 0, current = 0, before = 0, seconds = 0;
    if (!(result >> peak >> current >> before >> seconds)) {
      state.SkipWithError("the child process did not open the file");
      break;
    }
    state.SetIterationTime(seconds);
    state.counters["peak_MB"] = peak;
    state.counters["current_MB"] = current;
    state.counters["before_MB"] = before;
    const double loaded = current - before, connections = static_cast<double>(state.range(0));
    state.counters["peak_ratio"] = (peak - before) / loaded;
    if (connections == 0) {
      g_vectors_only_MB = loaded;
      state.counters["bytes_per_vector"] = loaded * kBytesPerMB / kMillion;
    } else if (g_vectors_only_MB >= 0) {
      state.counters["bytes_per_connection"] = (loaded - g_vectors_only_MB) * kBytesPerMB / connections;
    }
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_MillionVectorMemory)
    ->Arg(0)
    ->Arg(1000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

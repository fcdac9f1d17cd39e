// Opening and saving a million vectors against what the machine allows: the
// file of 1 000 000 vectors and 1 000 000 connections (the 100³ cube of the
// memory benchmark). Each iteration also measures the raw limit on the same
// bytes, so that the ratio `vs_raw` compares times taken under the same load:
// for the open, the file read into memory in one piece and its line ends and
// number fields found with memchr; for the save, the same bytes written with
// one fwrite. Targets: vs_raw under 8 for both.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "files/vector_file.h"
#include "model/workspace.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using bench::SecondsOf;

constexpr int kConnections = 1000000;
constexpr const char* kName = "million.vec";

// A fresh temporary folder holding VECTOR/million.vec, the current directory while it lives.
class MillionFolder {
 public:
  MillionFolder() : old_cwd_(fs::current_path()) {
    char pattern[] = "/tmp/orvanta_million_bench_XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    dir_ = pattern;
    fs::current_path(dir_);
    bench::WriteMillionVectorFile(kName, kConnections);
  }
  ~MillionFolder() {
    fs::current_path(old_cwd_);
    fs::remove_all(dir_);
  }

 private:
  fs::path old_cwd_;
  std::string dir_;
};

// The file in one piece, its line ends and its blank-separated fields found;
// the number of fields (so that nothing is optimised away).
std::size_t RawScan(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  std::unique_ptr<char[]> data(new char[static_cast<std::size_t>(size)]);
  const std::size_t got = std::fread(data.get(), 1, static_cast<std::size_t>(size), f);
  std::fclose(f);
  std::size_t fields = 0;
  const char* p = data.get();
  const char* const end = p + got;
  while (p < end) {
    const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (!eol) eol = end;
    for (const char* q = p; q < eol; ++fields) {
      const char* blank = static_cast<const char*>(std::memchr(q, ' ', static_cast<std::size_t>(eol - q)));
      q = blank ? blank + 1 : eol;
    }
    p = eol + 1;
  }
  return fields;
}

// The whole "Open File" of the million-vector file into a fresh Workspace.
void BM_MillionVectorOpen(benchmark::State& state) {
  MillionFolder folder;
  double open_seconds = 0, raw_seconds = 0;
  for (auto _ : state) {
    std::size_t fields = 0;
    raw_seconds += SecondsOf([&] { fields = RawScan("VECTOR/" + std::string(kName)); });
    benchmark::DoNotOptimize(fields);
    auto ws = std::make_unique<Workspace>();
    ResetWorkspace(*ws);
    Refusal refusal;
    const double seconds = SecondsOf([&] { refusal = ReadVectorFile(*ws, kName, kMaxVectorNumber); });
    if (refusal) {
      state.SkipWithError(refusal.message().c_str());
      break;
    }
    state.SetIterationTime(seconds);
    open_seconds += seconds;
  }
  state.counters["raw_ms"] = raw_seconds * 1000 / static_cast<double>(state.iterations());
  state.counters["vs_raw"] = open_seconds / raw_seconds;
}
BENCHMARK(BM_MillionVectorOpen)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// "Save File" of the million-vector picture, against one fwrite of its bytes.
void BM_MillionVectorSave(benchmark::State& state) {
  MillionFolder folder;
  auto ws = std::make_unique<Workspace>();
  ResetWorkspace(*ws);
  if (Refusal refusal = ReadVectorFile(*ws, kName, kMaxVectorNumber)) {
    state.SkipWithError(refusal.message().c_str());
    return;
  }
  const std::string text = VectorFileText(*ws);
  double save_seconds = 0, raw_seconds = 0;
  for (auto _ : state) {
    raw_seconds += SecondsOf([&] {
      std::FILE* f = std::fopen("VECTOR/raw.vec", "wb");
      if (!f) std::abort();
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    });
    ws->files.save_as_name = "saved.vec";
    Refusal refusal;
    const double seconds = SecondsOf([&] { refusal = WriteVectorFile(*ws); });
    if (refusal) {
      state.SkipWithError(refusal.message().c_str());
      break;
    }
    state.SetIterationTime(seconds);
    save_seconds += seconds;
  }
  state.counters["raw_ms"] = raw_seconds * 1000 / static_cast<double>(state.iterations());
  state.counters["vs_raw"] = save_seconds / raw_seconds;
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_MillionVectorSave)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

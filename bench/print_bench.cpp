// Printing a large picture (target: 2 000 vectors and 4 000 connections in under 20 ms).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/page_picture.h"
#include "model/workspace.h"
#include "print/page_text.h"
#include "print/postscript.h"

namespace orv {
namespace {

// Each iteration formats the same fixed picture as page text and writes it out, so the time covers
// formatting and file writing but not building the picture.
void BM_PrintPage(benchmark::State& state) {
  const Workspace ws = bench::PagePicture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                          "VECTOR.PS", {41, 37, 0.1, false});
  // The process number keeps two runs at the same time from writing to one file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("orvanta_bench_" + std::to_string(getpid()) + ".ps")).string();
  for (auto _ : state) {
    const std::string text = PageText(ws, "(09:05/4.3.1995)");
    if (!WriteWholeFile(path, text)) state.SkipWithError("cannot write the page");
    // SetBytesProcessed replaces the total, so the earlier sum is added in again.
    state.SetBytesProcessed(state.bytes_processed() + static_cast<int64_t>(text.size()));
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_PrintPage)->Args({2000, 4000})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

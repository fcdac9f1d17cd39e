// Printing a large picture (target: 2 000 vectors and 4 000 connections in under 20 ms).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/workspace.h"
#include "print/page_text.h"
#include "print/postscript.h"

namespace orv {
namespace {

// Vectors spread over the drawing area, a quarter of them behind the picture
// plane, each joined to two others so that many connections cross the plane.
Workspace LargePicture(int vectors, int connections) {
  Workspace ws;
  ResetWorkspace(ws);
  ws.files.print_file_name = "VECTOR.PS";
  std::vector<VectorEntry> entries(vectors);
  for (int n = 0; n < vectors; ++n) entries[n].colour = n % 16;
  ws.store.BuildVectorList(entries, 3);
  for (VectorNode& v : ws.store.vectors) {
    v.x = (v.number % 4 == 0) ? -1.5 : 0.5 + (v.number % 7) * 0.1;
    v.y = (v.number % 41) * 0.1 - 2;
    v.z = (v.number % 37) * 0.1 - 1.8;
    v.screen_x = ws.view.origin_x + static_cast<int>(v.y * 100);
    v.screen_y = ws.view.origin_y - static_cast<int>(v.z * 100);
  }
  std::vector<ConnectionNode> joins(connections);
  for (int k = 0; k < connections; ++k) joins[k] = {k % vectors + 1, (k * 7 + 3) % vectors + 1, 0};
  ws.store.BuildConnectionList(joins);
  return ws;
}

void BM_PrintPage(benchmark::State& state) {
  const Workspace ws = LargePicture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const std::string path =
      (std::filesystem::temp_directory_path() / ("orvanta_bench_" + std::to_string(getpid()) + ".ps")).string();
  for (auto _ : state) {
    const std::string text = PageText(ws, "(09:05/4.3.1995)");
    if (!WriteWholeFile(path, text)) state.SkipWithError("cannot write the page");
    state.SetBytesProcessed(state.bytes_processed() + static_cast<int64_t>(text.size()));
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_PrintPage)->Args({2000, 4000})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

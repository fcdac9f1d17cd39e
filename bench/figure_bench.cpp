// Figures of a large picture: 100 000 vectors, each with its line from the
// origin and its number, and 100 000 connections, written as SVG and as PDF
// (target: under 1 s each; the PDF also without the connections), and a tenth
// of it in colour as a PNG at 300 dpi.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/workspace.h"
#include "print/figure.h"

namespace orv {
namespace {

// Vectors spread over the drawing area, a quarter of them behind the picture
// plane, each joined to another so that many connections cross the plane.
Workspace LargePicture(int vectors, int connections) {
  Workspace ws;
  ResetWorkspace(ws);
  ws.files.print_file_name = "LARGE.SVG";
  std::vector<VectorEntry> entries(vectors);
  for (int n = 0; n < vectors; ++n) entries[n].colour = n % 16;
  ws.store.BuildVectorList(entries, 3);
  for (VectorNode& v : ws.store.vectors) {
    v.x = (v.number % 4 == 0) ? -1.5 : 0.5 + (v.number % 7) * 0.1;
    v.y = (v.number % 401) * 0.01 - 2;
    v.z = (v.number % 367) * 0.01 - 1.8;
    v.screen_x = ws.view.origin_x + static_cast<int>(v.y * 100);
    v.screen_y = ws.view.origin_y - static_cast<int>(v.z * 100);
  }
  std::vector<ConnectionNode> joins(connections);
  for (int k = 0; k < connections; ++k) joins[k] = {k % vectors + 1, (k * 7 + 3) % vectors + 1, k % 16};
  ws.store.BuildConnectionList(joins);
  return ws;
}

void BM_Figure(benchmark::State& state, FigureFormat format, const char* ending, bool colour) {
  const Workspace ws = LargePicture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const std::string path =
      (std::filesystem::temp_directory_path() / ("orvanta_bench_" + std::to_string(getpid()) + ending)).string();
  FigureOptions options;
  options.colour = colour;
  for (auto _ : state) {
    if (WriteFigure(ws, "(09:05/4.3.1995)", path, format, options)) state.SkipWithError("cannot write the figure");
  }
  state.counters["MB"] = std::filesystem::file_size(path) / 1e6;
  std::filesystem::remove(path);
}
BENCHMARK_CAPTURE(BM_Figure, Svg, FigureFormat::kSvg, ".svg", false)->Args({100000, 100000})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Figure, Pdf, FigureFormat::kPdf, ".pdf", false)->Args({100000, 100000})->Args({100000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Figure, PngColour300dpi, FigureFormat::kPng, ".png", true)
    ->Args({10000, 10000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

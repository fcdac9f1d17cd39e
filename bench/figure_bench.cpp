// Figures of a large picture: 100 000 vectors, each with its line from the
// origin and its number, and 100 000 connections, written as SVG and as PDF
// (target: under 1 s each; the PDF also without the connections), and a tenth
// of it in colour as a PNG at 300 dpi.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/page_picture.h"
#include "model/workspace.h"
#include "print/figure.h"

namespace orv {
namespace {

void BM_Figure(benchmark::State& state, FigureFormat format, const char* ending, bool colour) {
  const Workspace ws = bench::PagePicture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                          "LARGE.SVG", {401, 367, 0.01, true});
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

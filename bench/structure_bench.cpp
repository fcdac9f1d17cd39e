// One frame of a turning crystal structure of 10 976 atoms (an fcc block of
// 14 × 14 × 14 cells in P 1, every atom with its own tensor) and its 65 000
// bonds, drawn as balls and sticks and as ellipsoids. Target: under 16 ms a
// frame, so that such a picture turns smoothly. Also the figure of the same
// picture (--figure), as SVG text and as a PNG at 150 dpi.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "files/element_table.h"
#include "model/text_scanner.h"
#include "model/workspace.h"
#include "platform/machine.h"
#include "platform/paths.h"
#include "print/picture_figure.h"
#include "shell/viewer.h"
#include "symmetry/crystal_structure.h"
#include "widgets/ui.h"

namespace orv {
namespace {

// A block of atoms is built as one crystal picture through the program's own element table and
// symmetry groups, then either turned and drawn frame after frame or laid out and written as a
// figure. Both timings take their picture from the same builder, which runs before the measured
// loop, so reading the tables and finding the bonds do not count. A null view from the builder
// ends the benchmark with an error before anything is drawn.
constexpr int kCells = 14;

struct StructureView {
  // The machine stands before the Ui built on it: members are destroyed in reverse order, so the
  // Ui goes first.
  std::unique_ptr<Machine> machine;
  std::unique_ptr<Ui> ui;
  Workspace ws;
};

// Returns null when the element table or the picture is refused. The style changes only how the
// finished picture is drawn, so balls and ellipsoids are measured on the same atoms and bonds.
std::unique_ptr<StructureView> MakeStructureView(StructureStyle style) {
  auto view = std::make_unique<StructureView>();
  const std::string script = "/tmp/orvanta-bench-structure-" + std::to_string(getpid()) + ".txt";
  std::ofstream(script) << "wait 2000000000\n";
  MachineOptions options;
  options.headless = true;
  options.script_path = script;
  std::string error;
  view->machine = MakeMachine(options, &error);
  // The script can go only after MakeMachine has returned, since that call is given its path.
  unlink(script.c_str());
  view->ui = std::make_unique<Ui>(*view->machine);

  CrystalData data;
  // The whole block is a single cell of edge 4.05 * 14 = 56.7, with the identity as its only
  // operation, so every atom has to be listed below: 4 * 14 * 14 * 14 = 10 976.
  const Real a = 4.05 * kCells;
  data.cell = {a, a, a, 90, 90, 90};
  data.symops = {"x,y,z"};
  const Real fcc[4][3] = {{0, 0, 0}, {0.5, 0.5, 0}, {0.5, 0, 0.5}, {0, 0.5, 0.5}};
  for (int i = 0; i < kCells; ++i)
    for (int j = 0; j < kCells; ++j)
      for (int k = 0; k < kCells; ++k)
        for (const auto& p : fcc) {
          // Dividing by kCells turns places counted in small cells into fractions of the big one.
          // The largest is 13.5 / 14, about 0.964, so no atom reaches 1, where it would coincide
          // with the one at 0.
          AtomSite site{"Al", "Al", "", (i + p[0]) / kCells, (j + p[1]) / kCells, (k + p[2]) / kCells, 1, 0, {}};
          site.u_aniso = AnisotropicU{0.012, 0.009, 0.015, 0.002, -0.001, 0.003};
          data.sites.push_back(site);
        }
  ElementTable elements;
  const std::string table = FindDataFile("elements.dat");
  // A file that cannot be read becomes empty text here. A true result from ReadElementTable, as
  // from BuildCrystalPicture below, means refusal.
  if (ReadElementTable(ReadWholeFile(table).value_or(""), "elements.dat", elements)) return nullptr;
  CrystalPicture picture;
  Workspace& ws = view->ws;
  ResetWorkspace(ws);
  const std::string groups = ReadWholeFile(FindDataFile("oz.sgr")).value_or("");
  if (BuildCrystalPicture(ws.settings, ws.lattice, data, elements, groups, "block.cif", kMaxVectorNumber,
                          kMaxConnectionNumber, picture))
    return nullptr;
  CommitCrystalPicture(ws, std::move(picture), "block.cif");
  ws.view.structure_style = style;
  ws.settings.rotating = true;
  ws.view.rotation_increment = {0.2, 0.4, 0.6};
  return view;
}

void StructureFrame(benchmark::State& state, StructureStyle style) {
  auto view = MakeStructureView(style);
  if (!view) {
    state.SkipWithError("the structure could not be built");
    return;
  }
  Workspace& ws = view->ws;
  for (auto _ : state) {
    // The increments add up in the angles, so ten frames turn the picture by 2, 4 and 6 in theta.
    // ComputeRotation has to follow the change and come before the drawing, or the frame would not
    // be drawn from the new angles.
    for (int k = 0; k < 3; ++k) ws.view.rotation.theta[k] += ws.view.rotation_increment[k];
    ComputeRotation(ws.view.rotation);
    DrawMonoView(ws, *view->ui);
  }
  state.counters["atoms"] = static_cast<double>(ws.vector_count());
  state.counters["bonds"] = static_cast<double>(ws.connection_count());
}

void BM_StructureFrameBalls(benchmark::State& state) { StructureFrame(state, StructureStyle::kBalls); }
void BM_StructureFrameEllipsoids(benchmark::State& state) { StructureFrame(state, StructureStyle::kEllipsoids); }
void StructureFigure(benchmark::State& state, FigureFormat format, StructureStyle style) {
  auto view = MakeStructureView(style);
  if (!view) {
    state.SkipWithError("the structure could not be built");
    return;
  }
  Workspace& ws = view->ws;
  DrawMonoView(ws, *view->ui);  // the atoms' places, as the screen leaves them
  PictureFigureOptions options;
  options.style = style;
  options.dpi = 150;
  std::size_t bytes = 0;
  for (auto _ : state) {
    // The layout is made anew in each iteration and so belongs to the measured time, together with
    // the SVG text or the cairo output made from it.
    const FigureLayout layout = LayoutPictureFigure(ws, options);
    std::string out;
    if (format == FigureFormat::kSvg) out = PictureSvgText(layout, "block.cif");
    else if (PictureCairoBytes(layout, format, options, out)) state.SkipWithError("cairo failed");
    // Kept outside the loop because the text itself ends with the iteration; the counter shows the
    // size of the last figure.
    bytes = out.size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_StructureFigureSvgBalls(benchmark::State& state) {
  StructureFigure(state, FigureFormat::kSvg, StructureStyle::kBalls);
}
void BM_StructureFigurePngEllipsoids(benchmark::State& state) {
  StructureFigure(state, FigureFormat::kPng, StructureStyle::kEllipsoids);
}

BENCHMARK(BM_StructureFrameBalls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StructureFrameEllipsoids)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StructureFigureSvgBalls)->Unit(benchmark::kMillisecond);
// The count is fixed at two, where the other three leave it to the library.
BENCHMARK(BM_StructureFigurePngEllipsoids)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace orv

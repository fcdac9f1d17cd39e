// One frame of the rotating picture, numbers off: 2 000 vectors with 4 000
// connections (targets: mono under 1 ms, stereo under 2 ms) and 100 000 with
// 200 000 (mono under 25 ms). The points fill a cube that fits the drawing area.
// BM_NumberedFrame: numbers on, mono and stereo, at 300 000 vectors.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <vector>

#include "model/workspace.h"
#include "platform/machine.h"
#include "shell/viewer.h"
#include "view/projection.h"
#include "widgets/ui.h"

namespace orv {
namespace {

struct Scene {
  std::unique_ptr<Machine> machine;
  std::unique_ptr<Ui> ui;
  Workspace ws;
};

std::unique_ptr<Scene> MakeScene(int vectors, int connections) {
  auto scene = std::make_unique<Scene>();
  std::string script = "/tmp/orvanta-bench-" + std::to_string(getpid()) + ".txt";
  std::ofstream(script) << "wait 2000000000\n";
  MachineOptions options;
  options.headless = true;
  options.script_path = script;
  std::string error;
  scene->machine = MakeMachine(options, &error);
  unlink(script.c_str());
  scene->ui = std::make_unique<Ui>(*scene->machine);
  Workspace& ws = scene->ws;
  ResetWorkspace(ws);
  for (int i = 0; i < 3; ++i) ws.lattice.direct_basis[i][i] = 1.0;
  ws.settings.show_numbers = false;
  // A cubic block of lattice points 3.2 units wide (320 pixels at zoom 5), and
  // connections between neighbours along the rows and columns, as a crystal
  // picture has them.
  const int side = static_cast<int>(std::ceil(std::cbrt(static_cast<double>(vectors))));
  const double step = 3.2 / side, middle = (side - 1) / 2.0;
  std::vector<VectorEntry> entries(vectors);
  for (int n = 0; n < vectors; ++n) {
    entries[n].c[0] = (n / (side * side) - middle) * step;
    entries[n].c[1] = (n % side - middle) * step;
    entries[n].c[2] = ((n / side) % side - middle) * step;
    entries[n].colour = 1 + n % 15;
  }
  ws.store.BuildVectorList(entries, 3);
  std::vector<ConnectionNode> links;
  for (int n = 1; n <= vectors && static_cast<int>(links.size()) < connections; ++n) {
    if (n % side != 0 && n + 1 <= vectors) links.push_back({n, n + 1, 11});
    if (n + side <= vectors && static_cast<int>(links.size()) < connections) links.push_back({n, n + side, 11});
  }
  ws.store.BuildConnectionList(links);
  ProjectPicture(ws);
  ws.settings.rotating = true;
  ws.view.rotation_increment = {0.2, 0.4, 0.6};
  return scene;
}

// One frame of the rotating picture, as the view loop draws it.
void DrawOneFrame(Scene& scene) {
  Workspace& ws = scene.ws;
  for (int k = 0; k < 3; ++k) ws.view.rotation.theta[k] += ws.view.rotation_increment[k];
  ComputeRotation(ws.view.rotation);
  if (ws.settings.stereo) DrawStereoView(ws, *scene.ui);
  else DrawMonoView(ws, *scene.ui);
}

void Frame(benchmark::State& state, bool stereo, bool numbers = false) {
  auto scene = MakeScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  scene->ws.settings.stereo = stereo;
  scene->ws.settings.show_numbers = numbers;
  for (auto _ : state) DrawOneFrame(*scene);
}

// Seconds a frame of the scene takes, the mean of `frames` after one to warm up.
double SecondsPerFrame(Scene& scene, int frames) {
  DrawOneFrame(scene);
  const auto start = std::chrono::steady_clock::now();
  for (int n = 0; n < frames; ++n) DrawOneFrame(scene);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

// A mono frame of 1 000 000 vectors and 2 000 000 connections (the time).
// vs_100k: its time over that of a 100 000-vector, 200 000-connection frame
// (the mean of ten timed after each large one, so that a busy machine slows
// both alike), the best iteration of each: linear would be 10.
void BM_MillionFrame(benchmark::State& state) {
  auto small = MakeScene(100000, 200000);
  auto large = MakeScene(1000000, 2000000);
  DrawOneFrame(*large);
  double large_best = 1e300, small_best = 1e300;
  for (auto _ : state) {
    const double seconds = SecondsPerFrame(*large, 1);
    state.SetIterationTime(seconds);
    large_best = std::min(large_best, seconds);
    small_best = std::min(small_best, SecondsPerFrame(*small, 10));
  }
  state.counters["vs_100k"] = large_best / small_best;
}
BENCHMARK(BM_MillionFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MonoFrame(benchmark::State& state) { Frame(state, false); }
void BM_StereoFrame(benchmark::State& state) { Frame(state, true); }
BENCHMARK(BM_MonoFrame)->Args({2000, 4000})->Args({100000, 200000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StereoFrame)->Args({2000, 4000})->Unit(benchmark::kMillisecond);

// The heaviest picture a session reaches: a symmetry expansion to some
// 300 000 numbered points turning in stereo, every number drawn twice.
void BM_NumberedFrame(benchmark::State& state) { Frame(state, state.range(2) != 0, true); }
BENCHMARK(BM_NumberedFrame)->Args({300000, 0, 0})->Args({300000, 0, 1})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

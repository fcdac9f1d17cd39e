// The Fourier transform of a window at one q: the triacontahedron of the
// icosahedral model as a zonohedron (20 parallelepipeds) and as a polyhedron
// (30 rhombic faces), and a Penrose pentagon (five edges). Each iteration
// runs over 64 q on a ray far enough out that the closed forms, not the
// fans near 0, are timed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "quasi/window_transform.h"

namespace orv {
namespace {

Window ShippedWindow(const std::string& name, std::size_t domain) {
  QuasiModel model;
  Window w;
  if (LoadQuasiModel(name, model) || MakeWindow(model.domains.at(domain), model.embedding, w)) std::abort();
  return w;
}

void TimeTransforms(benchmark::State& state, const Window& w) {
  std::vector<Vector3> qs;
  for (int i = 0; i < 64; ++i) qs.push_back({0.3 + 0.05 * i, -0.2 + 0.031 * i, 0.17 + 0.02 * i});
  for (auto _ : state)
    for (const Vector3& q : qs) benchmark::DoNotOptimize(WindowTransform(w, q));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(qs.size()));
}

void BM_WindowTransformTriacontahedron(benchmark::State& state) {
  TimeTransforms(state, ShippedWindow("icosahedral", 0));
}
BENCHMARK(BM_WindowTransformTriacontahedron);

void BM_WindowTransformTriacontahedronFaces(benchmark::State& state) {
  Window w = ShippedWindow("icosahedral", 0);
  w.generators.clear();
  TimeTransforms(state, w);
}
BENCHMARK(BM_WindowTransformTriacontahedronFaces);

void BM_WindowTransformPentagon(benchmark::State& state) { TimeTransforms(state, ShippedWindow("penrose", 1)); }
BENCHMARK(BM_WindowTransformPentagon);

}  // namespace
}  // namespace orv

// The diffraction of a quasicrystal model from its windows' transforms:
// exact numbers of the Penrose tiling, its inflation, and the pattern
// against a direct Fourier sum over a patch built from the same model.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <algorithm>

#include "diffraction/quasi_pattern.h"
#include "quasi/tiling.h"
#include "tests/support.h"

namespace orv {
namespace {

QuasiModel Shipped(const char* name) {
  QuasiModel model;
  EXPECT_TRUE(LoadQuasiModel(name, model).ok()) << name;
  return model;
}

Real Length(const Vector3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// With point scatterers and edge 1 the intensities follow from the windows
// alone: I/I0 = 0.145790 at |k| = 1.047214, |k⊥| = 0.152786. The positions
// come in inflation sequences, k × τ with k⊥ ÷ τ; the levels' phases make
// every other step weak (Σh goes to 3Σh mod 5, and the four windows nearly
// cancel for Σh = ±2), so the strong ones step by τ².
TEST(QuasiPattern, PenroseHasTheKnownIntensitiesAndInflation) {
  QuasiPattern p;
  ASSERT_TRUE(ComputeQuasiPattern(Shipped("penrose"), ScatteringTable{}, Probe::kXray, {3, 1e-4}, 100000, p).ok());
  EXPECT_NEAR(p.f0, 1.231073, 1e-6);  // the vertex density, as F(0) of unit points
  const Real tau = (1 + std::sqrt(5.0)) / 2;
  auto at = [&](const Vector3& k) -> const QuasiReflection* {
    for (const QuasiReflection& r : p.reflections)
      if (std::fabs(r.k[0] - k[0]) + std::fabs(r.k[1] - k[1]) < 1e-6) return &r;
    return nullptr;
  };
  int seen = 0;
  for (const QuasiReflection& r : p.reflections) {
    if (std::fabs(Length(r.k) - 1.047214) > 1e-6) continue;
    ++seen;
    EXPECT_NEAR(Length(r.k_perp), 0.152786, 1e-6);
    EXPECT_NEAR(r.intensity, 0.145790, 1e-5);
    for (const Real step : {1 / tau, tau * tau}) {
      const QuasiReflection* next = at({r.k[0] * step, r.k[1] * step, 0});
      ASSERT_NE(next, nullptr) << step;
      EXPECT_NEAR(Length(next->k_perp), Length(r.k_perp) / step, 1e-9);
      if (step > 1) {
        EXPECT_GT(next->intensity, r.intensity);
      } else {
        EXPECT_LT(next->intensity, r.intensity);
      }
    }
  }
  EXPECT_EQ(seen, 10);  // the ten directions of the decagonal pattern, each k once
}

// A phason shift multiplies F by a phase: the same reflections, the same |F|.
TEST(QuasiPattern, APhasonShiftLeavesTheIntensities) {
  for (const char* name : {"penrose", "ammann-beenker", "icosahedral"}) {
    QuasiModel model = Shipped(name), shifted = model;
    std::vector<Real> shift(static_cast<std::size_t>(model.dimension()), 0.0);
    shift[0] = 0.31, shift[1] = -0.17, shift[2] = -0.14;
    ASSERT_TRUE(SetQuasiShift(shifted, shift).ok()) << name;
    QuasiPattern a, b;
    ASSERT_TRUE(ComputeQuasiPattern(model, ScatteringTable{}, Probe::kXray, {1.5, 1e-3}, 100000, a).ok());
    ASSERT_TRUE(ComputeQuasiPattern(shifted, ScatteringTable{}, Probe::kXray, {1.5, 1e-3}, 100000, b).ok());
    ASSERT_EQ(a.reflections.size(), b.reflections.size()) << name;
    for (std::size_t i = 0; i < a.reflections.size(); ++i) {
      EXPECT_EQ(a.reflections[i].h, b.reflections[i].h) << name;
      EXPECT_NEAR(a.reflections[i].f, b.reflections[i].f, 1e-12) << name;
    }
  }
}

// The limit on the reflections counts every one, however the search is
// shared among the cores: the pattern's own count passes, one fewer is refused.
TEST(QuasiPattern, RefusesExactlyPastTheLimit) {
  for (const char* name : {"penrose", "icosahedral"}) {
    SCOPED_TRACE(name);
    const QuasiModel model = Shipped(name);
    QuasiPattern all, again;
    ASSERT_TRUE(ComputeQuasiPattern(model, ScatteringTable{}, Probe::kXray, {2, 1e-3}, 1000000, all).ok());
    const int count = static_cast<int>(all.reflections.size());
    ASSERT_GT(count, 100);
    ASSERT_TRUE(ComputeQuasiPattern(model, ScatteringTable{}, Probe::kXray, {2, 1e-3}, count, again).ok());
    ASSERT_EQ(again.reflections.size(), all.reflections.size());
    for (std::size_t i = 0; i < all.reflections.size(); ++i) {
      EXPECT_EQ(again.reflections[i].h, all.reflections[i].h);
      EXPECT_EQ(again.reflections[i].f, all.reflections[i].f);
    }
    EXPECT_FALSE(ComputeQuasiPattern(model, ScatteringTable{}, Probe::kXray, {2, 1e-3}, count - 1, again).ok());
  }
}

// The pattern and the tiling come from one model: over a patch, the mean of
// exp(2πi k·x) tends to F(k)/F(0), with an error that falls like 1/R. The
// strongest twelve reflections of each shipped model, phases and all.
TEST(QuasiPattern, MatchesTheDirectSumOverAPatch) {
  const struct {
    const char* name;
    Real radius, tolerance;
  } cases[] = {{"penrose", 200, 1.5e-3}, {"ammann-beenker", 200, 1.5e-3}, {"icosahedral", 28, 1e-2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QuasiModel model = Shipped(c.name);
    QuasiPattern p;
    ASSERT_TRUE(ComputeQuasiPattern(model, ScatteringTable{}, Probe::kXray, {2, 1e-3}, 1000000, p).ok());
    std::vector<const QuasiReflection*> strongest;
    for (const QuasiReflection& r : p.reflections) strongest.push_back(&r);
    std::partial_sort(strongest.begin(), strongest.begin() + 12, strongest.end(),
                      [](const QuasiReflection* a, const QuasiReflection* b) { return a->intensity > b->intensity; });
    strongest.resize(12);
    TilingPatch patch;
    ASSERT_TRUE(BuildTiling(model, c.radius, SilentProgress(), patch).ok());
    Real worst = 0;
    for (const QuasiReflection* r : strongest) {
      std::complex<Real> sum = 0;
      for (const Vector3& x : patch.position)
        sum += std::polar<Real>(1, 2 * std::numbers::pi * (r->k[0] * x[0] + r->k[1] * x[1] + r->k[2] * x[2]));
      sum /= static_cast<Real>(patch.size());
      worst = std::max(worst, std::abs(sum - std::polar(r->f / p.f0, r->phase)));
    }
    EXPECT_LT(worst, c.tolerance);
  }
}

}  // namespace
}  // namespace orv

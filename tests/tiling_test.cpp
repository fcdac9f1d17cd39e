// Patches of the three shipped models against the numbers of their tilings:
// vertex densities, tile-count ratios, the Penrose vertex stars, and a patch
// written as a vector file read back. Counted away from the rim.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <numbers>
#include <unordered_map>

#include "files/vector_file.h"
#include "lattice/bases.h"
#include "view/projection.h"
#include "quasi/hyperspace.h"
#include "quasi/tiling.h"
#include "quasi/tiling_output.h"

namespace orv {
namespace {

const Real kTau = (1 + std::sqrt(5.0)) / 2;

struct Sample {
  const char* name;
  Real radius;       // some 100 000 points
  Real density;      // vertices per unit area / volume, edge 1
  Real tile_ratio;   // the larger tile's count over the smaller's
};
const Sample kPenrose{"penrose", 161, kTau * kTau / (std::sqrt(5.0) * std::sin(0.4 * std::numbers::pi)), kTau};
const Sample kAmmannBeenker{"ammann-beenker", 162, (1 + std::sqrt(2.0)) / 2, std::sqrt(2.0)};
const Sample kIcosahedral{"icosahedral", 25, std::sqrt(5 + 2 * std::sqrt(5.0)) / 2, kTau};

uint64_t Key(const std::array<int16_t, 6>& m) {
  uint64_t key = 0;
  for (int16_t c : m) key = key * 2048 + static_cast<uint64_t>(c + 1024);
  return key;
}

// One patch of each sample, built once for every test here.
class Tiling : public ::testing::Test {
 protected:
  struct Built {
    TilingPatch patch;
    std::unordered_map<uint64_t, int> at;  // lattice index → point
  };
  static const Built& Patch(const Sample& s) {
    static std::map<std::string, Built> built;
    auto found = built.find(s.name);
    if (found != built.end()) return found->second;
    Built& b = built[s.name];
    QuasiModel model;
    EXPECT_TRUE(LoadQuasiModel(s.name, model).ok());
    EXPECT_TRUE(BuildTiling(model, s.radius, SilentProgress(), b.patch).ok());
    for (std::size_t k = 0; k < b.patch.size(); ++k) b.at[Key(b.patch.index[k])] = static_cast<int>(k);
    return b;
  }
  static Real Length(const Vector3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
  // The point at m + the sum of the unit steps named, or −1.
  static int Step(const Built& b, int k, std::initializer_list<int> axes) {
    std::array<int16_t, 6> m = b.patch.index[k];
    for (int j : axes) ++m[j];
    auto found = b.at.find(Key(m));
    return found == b.at.end() ? -1 : found->second;
  }
};

TEST_F(Tiling, VertexDensitiesAreTheTilings) {
  for (const Sample& s : {kPenrose, kAmmannBeenker, kIcosahedral}) {
    const Built& b = Patch(s);
    const int dim = b.patch.model.embedding.external;
    const Real inner = s.radius - 3;
    int inside = 0;
    for (const Vector3& p : b.patch.position) inside += Length(p) < inner;
    const Real volume = dim == 2 ? std::numbers::pi * inner * inner : 4 * std::numbers::pi * std::pow(inner, 3) / 3;
    EXPECT_NEAR(inside / volume / s.density, 1, 0.01) << s.name << ": " << b.patch.size() << " points";
    EXPECT_NEAR(TilingDensity(b.patch.model) / s.density, 1, 1e-9) << s.name;
    EXPECT_NEAR(static_cast<Real>(b.patch.size()) / EstimatedTilingPoints(b.patch.model, s.radius), 1, 0.01) << s.name;
    // Every edge joins points one edge apart.
    for (const auto& [a, c] : b.patch.edges) {
      const Vector3 d{b.patch.position[a][0] - b.patch.position[c][0], b.patch.position[a][1] - b.patch.position[c][1],
                      b.patch.position[a][2] - b.patch.position[c][2]};
      ASSERT_NEAR(Length(d), 1, 1e-9) << s.name;
    }
  }
}

// Plane tiles: the rhombi m, m + e_i, m + e_j, m + e_i + e_j whose four
// corners are all points, by the sine of their angle; together they cover
// the disc.
TEST_F(Tiling, PlaneTileRatios) {
  for (const Sample& s : {kPenrose, kAmmannBeenker}) {
    const Built& b = Patch(s);
    const QuasiEmbedding& e = b.patch.model.embedding;
    const Real inner = s.radius - 3;
    std::map<long, int> by_sine;  // sine × 1e6 → tiles
    Real area = 0;
    for (std::size_t k = 0; k < b.patch.size(); ++k) {
      if (Length(b.patch.position[k]) >= inner) continue;
      for (int i = 0; i < e.n; ++i)
        for (int j = i + 1; j < e.n; ++j) {
          if (Step(b, k, {i}) < 0 || Step(b, k, {j}) < 0 || Step(b, k, {i, j}) < 0) continue;
          const Real sine = std::fabs(e.parallel[i][0] * e.parallel[j][1] - e.parallel[i][1] * e.parallel[j][0]);
          ++by_sine[std::lround(sine * 1e6)];
          area += sine;
        }
    }
    ASSERT_EQ(by_sine.size(), 2u) << s.name;
    const Real small = by_sine.begin()->second, large = by_sine.rbegin()->second;
    EXPECT_NEAR((s.name == std::string("penrose") ? large / small : small / large) / s.tile_ratio, 1, 0.01) << s.name;
    EXPECT_NEAR(area / (std::numbers::pi * inner * inner), 1, 0.01) << s.name;
  }
}

TEST_F(Tiling, ProlateOverOblateRhombohedraIsTau) {
  const Built& b = Patch(kIcosahedral);
  const QuasiEmbedding& e = b.patch.model.embedding;
  const Real inner = kIcosahedral.radius - 3;
  std::map<long, int> by_volume;
  Real volume = 0;
  for (std::size_t k = 0; k < b.patch.size(); ++k) {
    if (Length(b.patch.position[k]) >= inner) continue;
    for (int i = 0; i < 6; ++i)
      for (int j = i + 1; j < 6; ++j)
        for (int l = j + 1; l < 6; ++l) {
          bool whole = true;
          for (auto axes : {std::initializer_list<int>{i}, {j}, {l}, {i, j}, {i, l}, {j, l}, {i, j, l}})
            whole = whole && Step(b, k, axes) >= 0;
          if (!whole) continue;
          const Vector3 &a = e.parallel[i], &c = e.parallel[j], &d = e.parallel[l];
          const Real v = std::fabs(a[0] * (c[1] * d[2] - c[2] * d[1]) - a[1] * (c[0] * d[2] - c[2] * d[0]) +
                                   a[2] * (c[0] * d[1] - c[1] * d[0]));
          ++by_volume[std::lround(v * 1e6)];
          volume += v;
        }
  }
  ASSERT_EQ(by_volume.size(), 2u);
  EXPECT_NEAR(static_cast<Real>(by_volume.rbegin()->second) / by_volume.begin()->second / kTau, 1, 0.01);
  EXPECT_NEAR(volume / (4 * std::numbers::pi * std::pow(inner, 3) / 3), 1, 0.01);
}

// The stars of edges at the vertices of the rhombus tiling, up to rotation
// and mirror image (the two stars of five thick rhombi look alike): each
// occurs with frequency τ^−k.
TEST_F(Tiling, PenroseVertexStarsOccurAsPowersOfTau) {
  const Built& b = Patch(kPenrose);
  // Edge directions in steps of 36°: +e_j at 2j, −e_j at 2j + 5.
  std::vector<int> star(b.patch.size(), 0);
  for (const auto& [p, q] : b.patch.edges)
    for (int j = 0; j < 5; ++j)
      if (b.patch.index[q][j] - b.patch.index[p][j] == 1) {
        star[p] |= 1 << (2 * j % 10);
        star[q] |= 1 << ((2 * j + 5) % 10);
      }
  auto canonical = [](int mask) {
    int best = 1 << 10;
    for (int mirror = 0; mirror < 2; ++mirror)
      for (int turn = 0; turn < 10; ++turn) {
        int m = 0;
        for (int k = 0; k < 10; ++k)
          if (mask >> k & 1) m |= 1 << (((mirror ? 10 - k : k) + turn) % 10);
        best = std::min(best, m);
      }
    return best;
  };
  std::map<int, int> count;
  int total = 0;
  for (std::size_t k = 0; k < b.patch.size(); ++k)
    if (Length(b.patch.position[k]) < kPenrose.radius - 3) ++count[canonical(star[k])], ++total;
  // Directions (in 36° steps) of the star → k.
  const std::map<int, int> expected = {
      {0b0001001001, 2},  // three edges at 0°, 108°, 216°
      {0b0010011011, 3},  // five: 0°, 36°, 108°, 144°, 252°
      {0b0001000101, 4},  // three: 0°, 72°, 216°
      {0b0001010101, 5},  // four: 0°, 72°, 144°, 216°
      {0b0101010101, 6},  // the five-fold stars
      {0b0101110111, 6},  // seven
      {0b0101010111, 7},  // six
  };
  ASSERT_EQ(count.size(), expected.size());
  for (const auto& [mask, k] : expected)
    EXPECT_NEAR(count[mask] / (total * std::pow(kTau, -k)), 1, 0.01) << "star " << mask;
}

// A patch written as a vector file reads back with the same points (their
// lattice components in the record's basis project onto the same places in
// external space, and onto π⊥ in internal space) and the same edges.
TEST_F(Tiling, WrittenVectorFileReopens) {
  for (const char* name : {"penrose", "ammann-beenker", "icosahedral"}) {
    QuasiModel model;
    ASSERT_TRUE(LoadQuasiModel(name, model).ok());
    model.edge = 2.0;
    TilingPatch patch;
    ASSERT_TRUE(BuildTiling(model, 9, SilentProgress(), patch).ok());
    Refusal refused;
    const std::string text = TilingVectorFileText(patch, &refused);
    ASSERT_TRUE(refused.ok()) << refused.message();
    auto ws = std::make_unique<Workspace>();
    ASSERT_TRUE(ReadVectorText(*ws, text, std::string(name) + ".vec").ok()) << name;
    ASSERT_EQ(static_cast<std::size_t>(ws->vector_count()), patch.size()) << name;
    EXPECT_TRUE(ws->settings.external_space);
    for (const VectorNode& v : ws->store.vectors) {
      Vector3 p = patch.position[v.number - 1];
      if (ws->settings.dimension == 5) p = {0, p[0], p[1]};  // a plane tiling is shown face-on
      ASSERT_NEAR(v.x, p[0], 1e-6) << name << " vector " << v.number;
      ASSERT_NEAR(v.y, p[1], 1e-6) << name << " vector " << v.number;
      ASSERT_NEAR(v.z, p[2], 1e-6) << name << " vector " << v.number;
    }
    // "Vi": the same points in internal space, at π⊥ of their lattice points.
    Hyperspace space;
    ASSERT_TRUE(Hyperspace::Make(model.embedding, space).ok());
    ws->settings.internal_space = true;
    ws->settings.external_space = false;
    ProjectVectors(ws->lattice, ws->settings, ws->store);
    for (const VectorNode& v : ws->store.vectors) {
      const std::size_t k = static_cast<std::size_t>(v.number - 1);
      Hyper x{};
      for (int j = 0; j < model.dimension(); ++j) x[j] = patch.index[k][j] + model.domains[patch.domain[k]].position[j];
      Vector3 u = space.Internal(x);
      if (ws->settings.dimension == 5) u = {0, u[0], u[1]};  // a plane internal space is shown at depth 0
      ASSERT_NEAR(v.x, u[0] * model.edge, 1e-6) << name << " vector " << v.number;
      ASSERT_NEAR(v.y, u[1] * model.edge, 1e-6) << name << " vector " << v.number;
      ASSERT_NEAR(v.z, u[2] * model.edge, 1e-6) << name << " vector " << v.number;
    }
    std::set<std::pair<int, int>> written, read;
    for (const auto& [a, c] : patch.edges) written.insert({a + 1, c + 1});
    for (const ConnectionNode& c : ws->store.connections) read.insert({c.v1, c.v2});
    EXPECT_EQ(read, written) << name;
  }
}

// A five-dimensional picture flat along its periodic axis opens face-on (the
// external components in the order 5, 1, 2); one point off that plane gives
// the usual order and view.
TEST_F(Tiling, APlanePictureOpensFaceOn) {
  QuasiModel model;
  ASSERT_TRUE(LoadQuasiModel("penrose", model).ok());
  TilingPatch patch;
  ASSERT_TRUE(BuildTiling(model, 3, SilentProgress(), patch).ok());
  Refusal refused;
  const std::string flat = TilingVectorFileText(patch, &refused);
  ASSERT_TRUE(refused.ok()) << refused.message();
  const std::size_t first = flat.find("[vectors]\r\n") + 11;
  std::string raised = flat;
  raised.replace(first, flat.find("\r\n", first) - first, "0 0 0 0 1 14");
  const struct {
    const std::string& text;
    std::array<int, 3> external;
  } cases[] = {{flat, {5, 1, 2}}, {raised, {1, 2, 5}}};
  for (const auto& c : cases) {
    auto ws = std::make_unique<Workspace>();
    ASSERT_TRUE(ReadVectorText(*ws, c.text, "p.vec").ok());
    EXPECT_EQ(ws->lattice.external_index, c.external);
  }
}

// What the screen relies on: a stop asked for leaves the patch as it was;
// a picture is refused for a custom embedding and past the workspace's limits.
TEST_F(Tiling, StopsAndRefusesLeavingThingsAsTheyWere) {
  struct StopAtOnce final : Progress {
    bool Step(int64_t, int64_t) override { return false; }
  } stop;
  QuasiModel model;
  ASSERT_TRUE(LoadQuasiModel("ammann-beenker", model).ok());
  TilingPatch patch;
  patch.position.push_back({1, 2, 3});
  EXPECT_TRUE(BuildTiling(model, 50, stop, patch).stopped());
  EXPECT_EQ(patch.size(), 1u);
  EXPECT_EQ(BuildTiling(model, 50, SilentProgress(), patch, 1000).message(),
            "some 9480 points, more than 1000; a smaller radius");

  ASSERT_TRUE(BuildTiling(model, 5, SilentProgress(), patch).ok());
  auto ws = std::make_unique<Workspace>();
  ws->vector_limit = static_cast<int>(patch.size()) - 1;
  EXPECT_FALSE(TilingToWorkspace(patch, *ws).ok());
  EXPECT_EQ(ws->vector_count(), 0);
  ws->vector_limit = kMaxVectorNumber;
  ASSERT_TRUE(TilingToWorkspace(patch, *ws).ok());
  EXPECT_EQ(ws->settings.lattice_matrix, 15);
  EXPECT_EQ(static_cast<std::size_t>(ws->connection_count()), patch.edges.size());
  patch.model.embedding.name = EmbeddingName::kCustom;
  Refusal refused;
  EXPECT_EQ(TilingVectorFileText(patch, &refused), "");
  EXPECT_NE(refused.message().find("custom embedding"), std::string::npos);
}

}  // namespace
}  // namespace orv

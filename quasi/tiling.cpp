#include "quasi/tiling.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "platform/memory.h"
#include "quasi/hyperspace.h"
#include "quasi/window.h"

namespace orv {

namespace {

using Index = std::array<int16_t, 6>;
// A lattice point's coordinates as the growth needs them: external (0 to
// 2), internal less the shift's (3 to 5), rest less the shift's (6, 7); in
// edges. A step along e_j adds column j.
using Coords = std::array<Real, 8>;

constexpr Real kKeysPerPoint = 1.2;  // lattice points walked through for each one kept (about)

// Lattice indices packed into 64 bits, 63/n bits each; the key with every
// bit set is no point's (the top bit stays clear).
class PointKeys {
 public:
  explicit PointKeys(int n) : n_(n), bits_(63 / n), offset_(1 << (bits_ - 1)) {}
  int limit() const { return offset_ - 2; }
  uint64_t Key(const Index& m) const {
    uint64_t key = 0;
    for (int j = 0; j < n_; ++j) key |= static_cast<uint64_t>(m[j] + offset_) << (bits_ * j);
    return key;
  }

 private:
  int n_, bits_, offset_;
};

// Open addressing, linear probing: key → node. A key's search starts at the
// slots of its cell in external space, so that points near each other in the
// tiling lie near each other in memory and the growth's look-ups mostly hit
// the cache. Where the cells turn out crowded (a model much sparser or denser
// somewhere than its estimate), the table goes over to hashing the keys alone.
class PointTable {
 public:
  static constexpr uint64_t kEmpty = ~uint64_t{0};
  static constexpr int32_t kAbsent = -2;
  static constexpr int kSlotsPerCell = 2;
  static constexpr std::size_t kCrowdedRun = 64;  // probes

  // Cells of about `cell` edges across a cube of half-width reach; at most max_slots slots.
  PointTable(Real reach, int dim, Real cell, std::size_t max_slots) : dim_(dim), reach_(reach) {
    const Real most_width = std::floor(std::pow(static_cast<Real>(max_slots / kSlotsPerCell), 1.0 / dim));
    width_ = static_cast<int64_t>(std::clamp(std::ceil(2 * reach / cell), 1.0, std::max(most_width, 1.0)));
    cell_ = 2 * reach / static_cast<Real>(width_);
    std::size_t cells = 1;
    for (int k = 0; k < dim; ++k) cells *= static_cast<std::size_t>(width_);
    ReserveLarge(slots_, cells * kSlotsPerCell);
    slots_.assign(cells * kSlotsPerCell, Slot{kEmpty, 0});
  }
  std::size_t Home(uint64_t key, const Coords& ext) const {
    if (hashed_) return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 11) % slots_.size();
    std::size_t cell = 0;
    for (int k = dim_ - 1; k >= 0; --k) {
      const int64_t c = std::clamp(static_cast<int64_t>((ext[k] + reach_) / cell_), int64_t{0}, width_ - 1);
      cell = cell * static_cast<std::size_t>(width_) + static_cast<std::size_t>(c);
    }
    return cell * kSlotsPerCell;
  }
  int32_t Find(uint64_t key, std::size_t home) {
    for (std::size_t s = home, run = 0;; s = s + 1 == slots_.size() ? 0 : s + 1, ++run) {
      if (slots_[s].key == key) return Probed(run, slots_[s].value);
      if (slots_[s].key == kEmpty) return Probed(run, kAbsent);
    }
  }
  // False when the table is nine tenths full.
  bool Insert(uint64_t key, int32_t value, std::size_t home) {
    if (10 * (count_ + 1) > 9 * slots_.size()) return false;
    std::size_t s = home;
    while (slots_[s].key != kEmpty) s = s + 1 == slots_.size() ? 0 : s + 1;
    slots_[s] = {key, value};
    ++count_;
    return true;
  }
  bool crowded() const { return crowded_ && !hashed_; }
  // From now on hashing: every key again, node k being nodes[k].
  void HashKeys(const std::vector<Index>& nodes, const PointKeys& keys) {
    hashed_ = true;
    std::fill(slots_.begin(), slots_.end(), Slot{kEmpty, 0});
    count_ = 0;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      const uint64_t key = keys.Key(nodes[k]);
      Insert(key, static_cast<int32_t>(k), Home(key, Coords{}));
    }
  }

 private:
  struct Slot {
    uint64_t key;
    int32_t value;
  };
  int32_t Probed(std::size_t run, int32_t value) {
    crowded_ = crowded_ || run > kCrowdedRun;
    return value;
  }
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
  int dim_;
  Real reach_, cell_ = 1;
  int64_t width_ = 1;
  bool crowded_ = false, hashed_ = false;
};

Real Dot(const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// What decides a lattice point: the model's windows and shift, seen through
// its embedding, in edges.
class Classifier {
 public:
  Refusal Make(const QuasiModel& model, Real walk_radius) {
    if (Refusal refused = Hyperspace::Make(model.embedding, space_)) return refused;
    const QuasiEmbedding& e = model.embedding;
    n_ = e.n;
    rests_ = space_.rest_dimension();
    for (int j = 0; j < n_; ++j) {
      Hyper unit{};
      unit[j] = 1;
      columns_[j] = Raw(unit);
    }
    const Coords shift = Raw(model.shift);
    for (int k = 3; k < 8; ++k) shift_[k] = shift[k];
    domains_ = static_cast<int>(model.domains.size());
    for (int d = 0; d < domains_; ++d) {
      if (Refusal refused = MakeWindow(model.domains[d], e, windows_[d])) return refused;
      const Coords p = Raw(model.domains[d].position);
      external_[d] = {p[0], p[1], p[2]};
      rest_offset_[d] = {p[6], p[7]};
    }
    walk2_ = walk_radius * walk_radius;
    Real longest = 0;
    for (int j = 0; j < n_; ++j) longest = std::max(longest, std::sqrt(Dot(e.perpendicular[j], e.perpendicular[j])));
    reach2_ = e.internal * longest * longest / 4;
    return {};
  }
  Coords Of(const Index& m) const {
    Coords c{};
    for (int k = 0; k < 8; ++k) c[k] = -shift_[k];
    for (int j = 0; j < n_; ++j)
      for (int k = 0; k < 8; ++k) c[k] += m[j] * columns_[j][k];
    return c;
  }
  const Coords& Column(int j) const { return columns_[j]; }
  // The domains that keep the point (a bit each); *walk: whether the growth goes on from it.
  uint16_t Classify(const Coords& c, bool* walk) const {
    const Vector3 u{c[3], c[4], c[5]};
    uint16_t mask = 0;
    bool bridge = false;
    for (int d = 0; d < domains_; ++d) {
      if (rests_ > 0) {
        const Real r0 = c[6] + rest_offset_[d][0], r1 = c[7] + rest_offset_[d][1];
        if (r0 * r0 + r1 * r1 > 1e-16) continue;
      }
      const Vector3 at{c[0] + external_[d][0], c[1] + external_[d][1], c[2] + external_[d][2]};
      if (Dot(at, at) > walk2_) continue;
      if (windows_[d].Contains(u)) mask |= static_cast<uint16_t>(1u << d);
      else bridge = bridge || Dot(u, u) <= reach2_;
    }
    *walk = mask != 0 || bridge;
    return mask;
  }
  Vector3 External(const Coords& c, int domain) const {
    return {c[0] + external_[domain][0], c[1] + external_[domain][1], c[2] + external_[domain][2]};
  }
  // The longest external part of a domain's position.
  Real LongestOffset() const {
    Real longest = 0;
    for (int d = 0; d < domains_; ++d) longest = std::max(longest, std::sqrt(Dot(external_[d], external_[d])));
    return longest;
  }
  // Whether an edge from a point of domain a along e_j ends on domain b's
  // point: their positions' external parts are the same.
  bool SameExternalOffset(int a, int b) const {
    const Vector3& p = external_[a];
    const Vector3& q = external_[b];
    return std::fabs(p[0] - q[0]) + std::fabs(p[1] - q[1]) + std::fabs(p[2] - q[2]) < 1e-9;
  }

 private:
  Coords Raw(const Hyper& x) const {
    const Vector3 ext = space_.External(x), in = space_.Internal(x);
    Coords c{ext[0], ext[1], ext[2], in[0], in[1], in[2], 0, 0};
    for (int r = 0; r < rests_; ++r) c[6 + r] = space_.RestCoordinate(r, x);
    return c;
  }

  Hyperspace space_;
  int n_ = 0, rests_ = 0, domains_ = 0;
  std::array<Coords, 6> columns_{};
  Coords shift_{};
  std::array<Window, kMaxQuasiDomains> windows_;
  std::array<Vector3, kMaxQuasiDomains> external_{};
  std::array<std::array<Real, 2>, kMaxQuasiDomains> rest_offset_{};
  Real walk2_ = 0, reach2_ = 0;
};

// The walk: every point reached from the seeds through walked points.
struct Walk {
  std::vector<Index> nodes;
  std::vector<uint16_t> masks;
  std::vector<std::pair<int32_t, int32_t>> steps;  // node m and node m + e_j, both walked through
};

Refusal Grow(const Classifier& c, const PointKeys& keys, int n, int64_t most_nodes, int64_t expected,
             Progress& progress, PointTable& table, Walk& walk) {
  // A point that is not walked through is not remembered: classifying it
  // again costs less than keeping it.
  bool full = false;
  // The node of m, or −1 when it is not walked through.
  auto visit = [&](const Index& m, const Coords& at) -> int32_t {
    bool go_on = false;
    const uint16_t mask = c.Classify(at, &go_on);
    if (!go_on) return -1;
    const uint64_t key = keys.Key(m);
    const std::size_t home = table.Home(key, at);
    const int32_t found = table.Find(key, home);
    if (found != PointTable::kAbsent) return found;
    const int32_t node = static_cast<int32_t>(walk.nodes.size());
    full = full || !table.Insert(key, node, home);
    walk.nodes.push_back(m);
    walk.masks.push_back(mask);
    return node;
  };
  // Seeds: the walked points among m_j ∈ {−1, 0, 1}.
  for (int code = 0, codes = static_cast<int>(std::pow(3, n)); code < codes; ++code) {
    Index m{};
    for (int j = 0, rest = code; j < n; ++j, rest /= 3) m[j] = static_cast<int16_t>(rest % 3 - 1);
    visit(m, c.Of(m));
  }
  for (std::size_t q = 0; q < walk.nodes.size(); ++q) {
    if ((q & 0xFFFF) == 0 && !progress.Step(static_cast<int64_t>(q), std::max<int64_t>(expected, q + 1)))
      return Refusal::Stopped();
    if (static_cast<int64_t>(walk.nodes.size()) > most_nodes || full)
      return Refuse("more than ", most_nodes, " lattice points to look at; a smaller radius");
    const Index from = walk.nodes[q];
    const Coords here = c.Of(from);
    for (int j = 0; j < n; ++j) {
      if (std::abs(from[j]) >= keys.limit()) return Refuse("lattice indices beyond ", keys.limit(), "; a smaller radius");
      const Coords& step = c.Column(j);
      for (int sign : {-1, 1}) {
        Index m = from;
        m[j] = static_cast<int16_t>(m[j] + sign);
        Coords at;
        for (int k = 0; k < 8; ++k) at[k] = here[k] + sign * step[k];
        const int32_t node = visit(m, at);
        if (sign > 0 && node >= 0) walk.steps.emplace_back(static_cast<int32_t>(q), node);
      }
    }
    if (table.crowded()) table.HashKeys(walk.nodes, keys);
  }
  return {};
}

// The kept points within the radius, and the edges between them.
void Collect(const Classifier& c, const Walk& walk, Real radius_edges, Real edge, TilingPatch& patch) {
  const std::size_t count = walk.nodes.size();
  std::vector<int32_t> first(count, -1);
  std::vector<uint16_t> kept(count, 0);
  const Real r2 = radius_edges * radius_edges;
  ReserveLarge(patch.index, count);
  ReserveLarge(patch.domain, count);
  ReserveLarge(patch.position, count);
  for (std::size_t q = 0; q < count; ++q)
    for (uint16_t bits = walk.masks[q]; bits; bits &= bits - 1) {
      const int d = std::countr_zero(bits);
      const Vector3 at = c.External(c.Of(walk.nodes[q]), d);
      if (Dot(at, at) > r2) continue;
      if (first[q] < 0) first[q] = static_cast<int32_t>(patch.position.size());
      kept[q] |= static_cast<uint16_t>(1u << d);
      patch.index.push_back(walk.nodes[q]);
      patch.domain.push_back(static_cast<uint8_t>(d));
      patch.position.push_back({at[0] * edge, at[1] * edge, at[2] * edge});
    }
  auto point_of = [&](std::size_t q, int d) {
    return first[q] + std::popcount(static_cast<unsigned>(kept[q] & ((1u << d) - 1)));
  };
  ReserveLarge(patch.edges, walk.steps.size());
  for (const auto& [q, other] : walk.steps) {
    if (!kept[q] || !kept[other]) continue;
    for (uint16_t a = kept[q]; a; a &= a - 1)
      for (uint16_t b = kept[other]; b; b &= b - 1) {
        const int da = std::countr_zero(a), db = std::countr_zero(b);
        if (c.SameExternalOffset(da, db)) patch.edges.emplace_back(point_of(q, da), point_of(other, db));
      }
  }
}

}  // namespace

Real TilingDensity(const QuasiModel& model) {
  Hyperspace space;
  if (Hyperspace::Make(model.embedding, space)) return 0;
  const Real cell = space.Covolume();
  if (!(cell > 0)) return 0;
  Real measure = 0;
  for (const OccupationDomain& d : model.domains) {
    Window w;
    if (MakeWindow(d, model.embedding, w)) return 0;
    measure += w.measure;
  }
  return measure / cell / std::pow(model.edge, model.embedding.external);
}

Real EstimatedTilingPoints(const QuasiModel& model, Real radius) {
  const Real volume = model.embedding.external == 2 ? std::numbers::pi * radius * radius
                                                    : 4 * std::numbers::pi * radius * radius * radius / 3;
  return TilingDensity(model) * volume;
}

Refusal BuildTiling(const QuasiModel& model, Real radius, Progress& progress, TilingPatch& out, int64_t max_points) {
  if (!(radius > 0 && radius <= kMaxTilingRadius))
    return Refuse("a radius above 0 and at most ", static_cast<int>(kMaxTilingRadius), " Angstrom");
  max_points = std::min(max_points, kMaxTilingPoints);
  const Real estimate = EstimatedTilingPoints(model, radius);
  if (estimate > 1.02 * static_cast<Real>(max_points) + 100)
    return Refuse("some ", static_cast<int64_t>(estimate), " points, more than ", max_points, "; a smaller radius");
  const QuasiEmbedding& e = model.embedding;
  Real longest = 0;
  for (int j = 0; j < e.n; ++j)
    longest = std::max(longest, std::sqrt(Dot(e.parallel[j], e.parallel[j])));
  const Real radius_edges = radius / model.edge;
  // The walk goes two edges past the radius, so that no point inside is
  // reached only from outside.
  Classifier classifier;
  if (Refusal refused = classifier.Make(model, radius_edges + 2 * longest)) return refused;
  const PointKeys keys(e.n);
  const int64_t expected = static_cast<int64_t>(estimate * 1.1) + 1000;
  // Two slots for each point walked through.
  const Real reach = radius_edges + 2 * longest + classifier.LongestOffset(), density = TilingDensity(model) * std::pow(model.edge, e.external);
  const Real cell = density > 0 ? std::pow(kKeysPerPoint * density, -1.0 / e.external) : 0.5;
  PointTable table(reach, e.external, cell, static_cast<std::size_t>(8 * max_points + 100000));
  Walk walk;
  ReserveLarge(walk.nodes, static_cast<std::size_t>(expected));
  ReserveLarge(walk.masks, static_cast<std::size_t>(expected));
  ReserveLarge(walk.steps, static_cast<std::size_t>(expected) * e.n / 2);
  if (Refusal refused = Grow(classifier, keys, e.n, 3 * max_points + 100000, expected, progress, table, walk))
    return refused;
  TilingPatch patch;
  patch.model = model;
  Collect(classifier, walk, radius_edges, model.edge, patch);
  if (static_cast<int64_t>(patch.size()) > max_points)
    return Refuse(static_cast<int64_t>(patch.size()), " points, more than ", max_points, "; a smaller radius");
  out = std::move(patch);
  return {};
}

}  // namespace orv

#include "vectors/measure.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>

#include "lattice/matrix.h"
#include "shell/workspace.h"
#include "widgets/numbers.h"

namespace orv {
namespace {

using Ext = long double;  // the extended precision the metric formulas work in

constexpr Real kNoPairYet = 111111.0;  // "Shortest Connection" reports only pairs closer than this
constexpr Real kRightAngle = 1.570796327;
constexpr Ext kHalfTurn = 3.141592654L;
constexpr Real kDegree = 0.01745329;
constexpr char kDegreeSign = '\xF8';  // code page 437

Measurement Shown(std::string message) { return Measurement{"", std::move(message), ""}; }

Measurement Refused(std::string refusal) { return Measurement{"", "", std::move(refusal)}; }

std::string NoVector(int n) { return "No vector #" + IntToTextBare(n) + " !"; }

Real Length(const VectorNode& v) { return VectorLength(v.x, v.y, v.z); }

Real Distance(const VectorNode& p, const VectorNode& q) { return PointDistance(p.x, p.y, p.z, q.x, q.y, q.z); }

bool WithinTolerance(Real d, Real d0, Real tolerance) { return tolerance >= std::fabs(d - d0); }

// The colour of "Connect Vectors": blank means the contrast colour of the
// paper, and so does a value whose low byte is no screen colour.
int ConnectionColour(std::string_view text, int paper) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return ContrastColour(paper);
  int value = IntOfText(text.substr(start));
  if ((value & 0xFF) > 15) return ContrastColour(paper);
  return value & 0xFF;
}

// ---- The pair grid ----

struct GridPoint {
  Real x = 0, y = 0, z = 0;
  int number = 0;
};

// The points that take part in a pair search: numbered up to count, in list
// order. Points off to infinity are never within a finite distance of another,
// and the grid leaves them out.
std::vector<GridPoint> PairCandidates(const VectorStore& store, int count, bool finite_only) {
  std::vector<GridPoint> out;
  out.reserve(store.vectors.size());
  for (const VectorNode& v : store.vectors)
    if (v.number <= count && (!finite_only || (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))))
      out.push_back({v.x, v.y, v.z, v.number});
  return out;
}

// The numbered pair of two points, higher number first; false when the
// search of the list would never compare them.
bool Ordered(const GridPoint& a, const GridPoint& b, VectorPair& pair) {
  if (a.number == b.number) return false;
  pair = a.number > b.number ? VectorPair{a.number, b.number} : VectorPair{b.number, a.number};
  return pair.i >= 2;
}

struct Box {
  Real lo[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
  Real hi[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
  Real Extent() const { return std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2], 0.0}); }
};

Box BoundingBox(const std::vector<GridPoint>& points) {
  Box box;
  for (const GridPoint& p : points) {
    const Real c[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k) {
      box.lo[k] = std::min(box.lo[k], c[k]);
      box.hi[k] = std::max(box.hi[k], c[k]);
    }
  }
  return box;
}

// Cubic cells at least `reach` wide (a little wider, for rounding), so that
// two points within reach of each other lie in the same or adjacent cells.
class PairGrid {
 public:
  PairGrid(std::vector<GridPoint> points, Real reach);
  // Calls visit(a, b) once for every two points in the same or adjacent
  // cells, until visit returns false; false when it stopped so.
  template <class Visit>
  bool ForEachNearPair(Visit&& visit) const;

 private:
  using Key = std::tuple<int64_t, int64_t, int64_t>;
  struct Cell {
    Key key;
    int begin = 0, end = 0;  // range in points_
  };
  std::size_t FindFrom(std::size_t from, const Key& key) const;  // first cell not below key

  std::vector<GridPoint> points_;  // sorted by cell
  std::vector<Cell> cells_;        // in key order
};

PairGrid::PairGrid(std::vector<GridPoint> points, Real reach) {
  Box box = BoundingBox(points);
  Real extent = box.Extent();
  // Wider cells are never wrong, only slower; at most about 1e9 cells a side.
  Real size = std::max({reach * (1.0 + 1e-6), extent * 1e-9, DBL_MIN});
  auto index = [&](Real v, int k) {
    Real q = std::floor((v - box.lo[k]) / size);
    if (!(q >= 0)) q = 0;  // an unbounded extent: one cell
    return static_cast<int64_t>(std::min(q, 4e18));
  };
  std::vector<std::pair<Key, int>> keyed(points.size());
  for (std::size_t n = 0; n < points.size(); ++n) {
    const GridPoint& p = points[n];
    keyed[n] = {Key{index(p.x, 0), index(p.y, 1), index(p.z, 2)}, static_cast<int>(n)};
  }
  std::sort(keyed.begin(), keyed.end());
  points_.reserve(points.size());
  for (std::size_t n = 0; n < keyed.size(); ++n) {
    if (n == 0 || keyed[n].first != keyed[n - 1].first)
      cells_.push_back({keyed[n].first, static_cast<int>(n), static_cast<int>(n)});
    points_.push_back(points[keyed[n].second]);
    cells_.back().end = static_cast<int>(n) + 1;
  }
}

std::size_t PairGrid::FindFrom(std::size_t from, const Key& key) const {
  auto it = std::lower_bound(cells_.begin() + from, cells_.end(), key,
                             [](const Cell& c, const Key& k) { return c.key < k; });
  return static_cast<std::size_t>(it - cells_.begin());
}

template <class Visit>
bool PairGrid::ForEachNearPair(Visit&& visit) const {
  auto pairs_between = [&](const Cell& a, const Cell& b) {
    for (int p = a.begin; p < a.end; ++p)
      for (int q = b.begin; q < b.end; ++q)
        if (!visit(points_[p], points_[q])) return false;
    return true;
  };
  // The neighbours after a cell in key order: the next cell up in z, then
  // three cells (z − 1 to z + 1) of each of the rows (y + 1), (x + 1, y − 1..y + 1).
  static constexpr int kRows[4][2] = {{0, 1}, {1, -1}, {1, 0}, {1, 1}};
  for (std::size_t c = 0; c < cells_.size(); ++c) {
    const Cell& cell = cells_[c];
    const auto [x, y, z] = cell.key;
    for (int p = cell.begin; p < cell.end; ++p)
      for (int q = p + 1; q < cell.end; ++q)
        if (!visit(points_[p], points_[q])) return false;
    if (c + 1 < cells_.size() && cells_[c + 1].key == Key{x, y, z + 1} && !pairs_between(cell, cells_[c + 1]))
      return false;
    std::size_t from = c + 1;
    for (const auto& row : kRows) {
      const Key first{x + row[0], y + row[1], z - 1}, last{x + row[0], y + row[1], z + 1};
      from = FindFrom(from, first);
      for (std::size_t n = from; n < cells_.size() && cells_[n].key <= last; ++n)
        if (!pairs_between(cell, cells_[n])) return false;
    }
  }
  return true;
}

// The upper bound of the closest distance that sizes the grid: the closest of
// neighbours along a Morton curve through the points.
Real MortonEstimate(const std::vector<GridPoint>& points) {
  Box box = BoundingBox(points);
  auto spread = [](uint64_t v) {  // 21 bits to every third bit
    v &= 0x1FFFFF;
    v = (v | v << 32) & 0x1F00000000FFFFULL;
    v = (v | v << 16) & 0x1F0000FF0000FFULL;
    v = (v | v << 8) & 0x100F00F00F00F00FULL;
    v = (v | v << 4) & 0x10C30C30C30C30C3ULL;
    v = (v | v << 2) & 0x1249249249249249ULL;
    return v;
  };
  auto cell = [&](Real v, int k) {
    Real extent = box.hi[k] - box.lo[k];
    Real q = extent > 0 ? (v - box.lo[k]) / extent * 2097151.0 : 0.0;
    return static_cast<uint64_t>(q >= 0 && q <= 2097151.0 ? q : 0.0);
  };
  std::vector<std::pair<uint64_t, int>> order(points.size());
  for (std::size_t n = 0; n < points.size(); ++n) {
    const GridPoint& p = points[n];
    order[n] = {spread(cell(p.x, 0)) | spread(cell(p.y, 1)) << 1 | spread(cell(p.z, 2)) << 2, static_cast<int>(n)};
  }
  std::sort(order.begin(), order.end());
  Real best = INFINITY;
  for (std::size_t n = 0; n < order.size(); ++n)
    for (std::size_t m = n + 1; m < order.size() && m <= n + 3; ++m) {
      const GridPoint& a = points[order[n].second];
      const GridPoint& b = points[order[m].second];
      best = std::min(best, PointDistance(a.x, a.y, a.z, b.x, b.y, b.z));
    }
  return best;
}

bool Before(const VectorPair& a, const VectorPair& b) { return a.i != b.i ? a.i > b.i : a.j > b.j; }

// The literal search over every pair, for limits the grid cannot size itself
// by; false as soon as more than `most` pairs were found.
bool AllPairsAtDistance(const std::vector<GridPoint>& points, Real d0, Real tolerance, std::size_t most,
                        std::vector<VectorPair>& out) {
  for (std::size_t a = 0; a < points.size(); ++a)
    for (std::size_t b = a + 1; b < points.size(); ++b) {
      const GridPoint &p = points[a], &q = points[b];
      VectorPair pair;
      if (!Ordered(p, q, pair) || !WithinTolerance(PointDistance(p.x, p.y, p.z, q.x, q.y, q.z), d0, tolerance))
        continue;
      if (out.size() == most) return false;
      out.push_back(pair);
    }
  return true;
}

std::string DeleteByLength(Workspace& ws, int n, bool shorter) {
  const VectorNode* reference = ws.store.FindVector(n);
  if (!reference) return NoVector(n);
  const Real l0 = Length(*reference);
  for (VectorNode& v : ws.store.vectors) {
    const Real l = Length(v);
    if (shorter ? l < l0 : l > l0) v.active = false;
  }
  ws.picture_up_to_date = false;
  return "";
}

}  // namespace

// ---- Metric operations ----

Real VectorLength(Real x, Real y, Real z) {
  Ext sum = Ext(x) * x;
  sum += Ext(y) * y;
  sum += Ext(z) * z;
  return static_cast<Real>(std::sqrt(std::fabs(sum)));
}

Real PointDistance(Real px, Real py, Real pz, Real qx, Real qy, Real qz) {
  const Ext dx = Ext(qx) - px, dy = Ext(qy) - py, dz = Ext(qz) - pz;
  Ext sum = dx * dx;
  sum += dy * dy;
  sum += dz * dz;
  return static_cast<Real>(std::sqrt(std::fabs(sum)));
}

Real VectorAngle(Real px, Real py, Real pz, Real qx, Real qy, Real qz) {
  Real s = 0;
  s = static_cast<Real>(s + Ext(px) * qx);  // rounded after each step
  s = static_cast<Real>(s + Ext(py) * qy);
  s = static_cast<Real>(s + Ext(pz) * qz);
  const Real c = static_cast<Real>(s / (Ext(VectorLength(qx, qy, qz)) * VectorLength(px, py, pz)));
  if (std::fabs(c) <= 0.001) return kRightAngle;
  const Ext squared = Ext(c) * c;
  Real angle = static_cast<Real>(std::atan(std::sqrt(std::fabs(1 - squared) / squared)));
  if (Sign(c) == -1) angle = static_cast<Real>(kHalfTurn - std::fabs(angle));
  return angle;
}

// ---- The pair searches ----

bool ClosestPair(const VectorStore& store, int count, VectorPair& pair, Real& distance) {
  std::vector<GridPoint> points = PairCandidates(store, count, true);
  if (points.size() < 2) return false;
  const Real reach = MortonEstimate(points);
  bool found = false;
  Real best = kNoPairYet;
  PairGrid(std::move(points), reach).ForEachNearPair([&](const GridPoint& a, const GridPoint& b) {
    VectorPair candidate;
    if (!Ordered(a, b, candidate)) return true;
    const Real d = PointDistance(a.x, a.y, a.z, b.x, b.y, b.z);
    // The list search keeps the first of equals: the highest i, then the highest j.
    if (d < best || (found && d == best && Before(candidate, pair))) {
      best = d;
      pair = candidate;
      found = true;
    }
    return true;
  });
  if (found) distance = best;
  return found;
}

std::vector<VectorPair> PairsAtDistance(const VectorStore& store, int count, Real d0, Real tolerance) {
  std::vector<VectorPair> out;
  PairsAtDistance(store, count, d0, tolerance, SIZE_MAX, out);
  return out;
}

bool PairsAtDistance(const VectorStore& store, int count, Real d0, Real tolerance, std::size_t most,
                     std::vector<VectorPair>& out) {
  out.clear();
  if (!(tolerance >= 0)) return true;  // nothing is within a negative tolerance
  bool complete = true;
  if (!std::isfinite(d0) || !std::isfinite(tolerance)) {
    complete = AllPairsAtDistance(PairCandidates(store, count, false), d0, tolerance, most, out);
  } else {
    complete = PairGrid(PairCandidates(store, count, true), d0 + tolerance)
                   .ForEachNearPair([&](const GridPoint& a, const GridPoint& b) {
                     VectorPair pair;
                     if (!Ordered(a, b, pair) ||
                         !WithinTolerance(PointDistance(a.x, a.y, a.z, b.x, b.y, b.z), d0, tolerance))
                       return true;
                     if (out.size() == most) return false;
                     out.push_back(pair);
                     return true;
                   });
  }
  if (!complete) {
    out.clear();
    return false;
  }
  std::sort(out.begin(), out.end(), Before);
  return true;
}

// ---- The commands ----

Measurement ShowIndices(const Workspace& ws, int n) {
  const VectorNode* v = ws.store.FindVector(n);
  if (!v) return Refused(NoVector(n));
  const int dimension = std::clamp(ws.settings.dimension, 1, 6);
  std::string text;
  for (int k = 0; k < dimension; ++k) {
    const Real c = v->c[k] + 0.0;  // −0 is shown as 0
    std::string piece = RealToText(c, 3, 1);
    if (c - std::trunc(c) == 0) piece = piece.substr(0, piece.find('.'));  // whole: "2", no blank
    text += piece;
  }
  return Shown(text);
}

Measurement ShowLength(const Workspace& ws, int n) {
  const VectorNode* v = ws.store.FindVector(n);
  if (!v) return Refused(NoVector(n));
  return Shown(RealToText(Length(*v), 6, 4));
}

Measurement ShowAngle(const Workspace& ws, int first, int second) {
  const VectorNode* p = ws.store.FindVector(first);
  if (!p) return Refused(NoVector(first));
  const VectorNode* q = ws.store.FindVector(second);
  if (!q) return Refused(NoVector(second));
  // A vector of no length has no direction; the cosine would be 0 / 0.
  if (Length(*p) == 0) return Refused("Vector #" + IntToTextBare(first) + " has no length !");
  if (Length(*q) == 0) return Refused("Vector #" + IntToTextBare(second) + " has no length !");
  const Real angle = VectorAngle(p->x, p->y, p->z, q->x, q->y, q->z);
  return Shown(RealToText(angle / kDegree, 5, 3) + kDegreeSign);
}

Measurement ShowDistance(const Workspace& ws, int first, int second) {
  const VectorNode* p = ws.store.FindVector(first);
  if (!p) return Refused(NoVector(first));
  const VectorNode* q = ws.store.FindVector(second);
  if (!q) return Refused(NoVector(second));
  return Shown(RealToText(Distance(*p, *q), 6, 4));
}

Measurement ShowShortest(const Workspace& ws, Progress& progress) {
  if (ws.vector_count() < 2) return Refused("Fewer than two vectors !");
  VectorPair pair;
  Real distance = 0;
  if (!ClosestPair(ws.store, ws.store.HighestNumber(), pair, distance))
    return Refused("No two vectors closer than 111111 !");
  Measurement shown = Shown(IntToTextBare(pair.i) + " & " + IntToTextBare(pair.j) + " : " + RealToText(distance, 6, 3));
  shown.prompt = "shortest between ";
  return shown;
}

std::string VertexTiling(Workspace& ws, int first, int second, Real tolerance, std::string_view colour_text,
                         Progress& progress) {
  const VectorNode* p = ws.store.FindVector(first);
  if (!p) return NoVector(first);
  const VectorNode* q = ws.store.FindVector(second);
  if (!q) return NoVector(second);
  const int colour = ConnectionColour(colour_text, ws.settings.paper_colour);
  const Real d0 = Distance(*p, *q);
  // Every vector takes part, also those numbered above the count. The search
  // stops as soon as the new connections would pass the limit.
  const std::size_t room = static_cast<std::size_t>(std::max(ws.connection_limit - ws.connection_count(), 0));
  std::vector<VectorPair> pairs;
  if (!PairsAtDistance(ws.store, ws.store.HighestNumber(), d0, tolerance, room, pairs))
    return TooManyConnections(ws);
  ws.settings.tiling_tolerance = tolerance;
  // Rebuilt as from connection lines: the present ones in list order, then
  // the new ones; the line read last becomes the head. Colours keep their low byte.
  std::vector<ConnectionNode> lines;
  lines.reserve(ws.store.connections.size() + pairs.size());
  for (const ConnectionNode& c : ws.store.connections) lines.push_back({c.v1, c.v2, c.colour & 0xFF});
  for (const VectorPair& pair : pairs) lines.push_back({pair.i, pair.j, colour});
  ws.store.BuildConnectionList(lines);
  ws.picture_up_to_date = false;
  ws.settings.show_connections = true;
  return "";
}

std::string DeleteShorter(Workspace& ws, int n) { return DeleteByLength(ws, n, true); }

std::string DeleteLonger(Workspace& ws, int n) { return DeleteByLength(ws, n, false); }

}  // namespace orv

#include "quasi/window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace orv {

namespace {

constexpr Real kHullTolerance = 1e-9;

Real Dot(const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vector3 Minus(const Vector3& a, const Vector3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Real Norm(const Vector3& a) { return std::sqrt(Dot(a, a)); }

Vector3 TieDirection(int dim) {
  Vector3 t = kTieDirection;
  if (dim == 2) t[2] = 0;
  const Real length = Norm(t);
  return {t[0] / length, t[1] / length, t[2] / length};
}

Real Circumradius(const std::vector<Vector3>& corners) {
  Real r = 0;
  for (const Vector3& c : corners) r = std::max(r, Norm(c));
  return r;
}

// Andrew's monotone chain: the hull counter-clockwise, no collinear corners.
std::vector<Vector3> PolygonHull(std::vector<Vector3> p) {
  if (p.size() < 3) return {};
  std::sort(p.begin(), p.end(), [](const Vector3& a, const Vector3& b) { return a[0] < b[0] || (a[0] == b[0] && a[1] < b[1]); });
  auto turn = [](const Vector3& o, const Vector3& a, const Vector3& b) {
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
  };
  std::vector<Vector3> hull(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], p[i]) <= kHullTolerance) --k;
    hull[k++] = p[i];
  }
  for (std::size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && turn(hull[k - 2], hull[k - 1], p[i]) <= kHullTolerance) --k;
    hull[k++] = p[i];
  }
  hull.resize(k > 1 ? k - 1 : k);
  return hull;
}

Refusal PolygonWindow(const std::vector<Vector3>& points, Window& out) {
  std::vector<Vector3> flat;
  for (const Vector3& p : points) flat.push_back({p[0], p[1], 0});
  out.corners = PolygonHull(flat);
  if (out.corners.size() < 3) return Refuse("the polygon's vertices enclose no area");
  const std::size_t n = out.corners.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vector3& a = out.corners[i];
    const Vector3& b = out.corners[(i + 1) % n];
    out.measure += (a[0] * b[1] - b[0] * a[1]) / 2;
    const Vector3 edge = Minus(b, a);
    const Real length = Norm(edge);
    const Vector3 normal{edge[1] / length, -edge[0] / length, 0};  // outward for a counter-clockwise hull
    out.faces.push_back({normal, Dot(normal, a)});
  }
  return {};
}

// The corners of the face of the points p on plane h, counter-clockwise
// seen from outside: the plane hull of the points on it, so that points
// inside the face or along its edges are no corners.
std::vector<Vector3> FaceCorners(const std::vector<Vector3>& p, const HalfSpace& h) {
  std::vector<std::size_t> on;
  for (std::size_t i = 0; i < p.size(); ++i)
    if (std::fabs(Dot(h.normal, p[i]) - h.offset) < 1e-7) on.push_back(i);
  const Vector3& origin = p[on[0]];
  std::size_t far = on[0];
  for (std::size_t i : on)
    if (Norm(Minus(p[i], origin)) > Norm(Minus(p[far], origin))) far = i;
  Vector3 u = Minus(p[far], origin);
  const Real length = Norm(u);
  for (Real& c : u) c /= length;
  const Vector3 w = Cross(h.normal, u);  // (u, w, normal) right-handed
  std::vector<Vector3> flat;  // plane coordinates, the point's index third
  for (std::size_t i : on)
    flat.push_back({Dot(Minus(p[i], origin), u), Dot(Minus(p[i], origin), w), static_cast<Real>(i)});
  std::vector<Vector3> corners;
  for (const Vector3& f : PolygonHull(flat)) corners.push_back(p[static_cast<std::size_t>(f[2])]);
  return corners;
}

// The faces of the hull of a few points: every plane through three of them
// with all the others on one side, once; each face's area times its distance
// from 0 over three adds up to the volume.
Refusal PolyhedronWindow(const std::vector<Vector3>& p, Window& out) {
  const std::size_t n = p.size();
  Vector3 centre{};
  for (const Vector3& v : p)
    for (int k = 0; k < 3; ++k) centre[k] += v[k] / static_cast<Real>(n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      for (std::size_t k = j + 1; k < n; ++k) {
        Vector3 normal = Cross(Minus(p[j], p[i]), Minus(p[k], p[i]));
        const Real length = Norm(normal);
        if (length < kHullTolerance) continue;
        for (Real& c : normal) c /= length;
        if (Dot(normal, Minus(centre, p[i])) > 0)
          for (Real& c : normal) c = -c;
        const Real offset = Dot(normal, p[i]);
        const bool face = std::all_of(p.begin(), p.end(), [&](const Vector3& q) { return Dot(normal, q) <= offset + kHullTolerance; });
        if (!face) continue;
        const bool known = std::any_of(out.faces.begin(), out.faces.end(), [&](const HalfSpace& h) {
          return Dot(h.normal, normal) > 1 - kHullTolerance && std::fabs(h.offset - offset) < 1e-7;
        });
        if (!known) out.faces.push_back({normal, offset});
      }
  if (out.faces.size() < 4) return Refuse("the polyhedron's vertices enclose no volume");
  for (const HalfSpace& h : out.faces) {
    const std::vector<Vector3> on = FaceCorners(p, h);
    Real area = 0;
    for (std::size_t i = 1; i + 1 < on.size(); ++i)
      area += Dot(h.normal, Cross(Minus(on[i], on[0]), Minus(on[i + 1], on[0]))) / 2;
    out.measure += area * h.offset / 3;
    for (const Vector3& q : on)
      if (std::none_of(out.corners.begin(), out.corners.end(), [&](const Vector3& c) { return Norm(Minus(c, q)) < 1e-7; }))
        out.corners.push_back(q);
    out.face_corners.push_back(on);
  }
  return {};
}

// The projection of the unit hypercube centred on 0: its 2^n corners' hull.
std::vector<Vector3> HypercubeCorners(const QuasiEmbedding& e) {
  std::vector<Vector3> corners;
  for (int mask = 0; mask < (1 << e.n); ++mask) {
    Vector3 u{};
    for (int j = 0; j < e.n; ++j)
      for (int k = 0; k < e.internal; ++k) u[k] += ((mask >> j) & 1 ? 0.5 : -0.5) * e.perpendicular[j][k];
    corners.push_back(u);
  }
  return corners;
}

// ---------------------------------------------------------------------------
// A zonotope Σ_j [−½, ½] g_j splits into one parallelogram (2-D) or
// parallelepiped (3-D) for every d generators that span the space, the tile
// P_S = Σ_{k∈S} [−½, ½] g_k + Σ_{l∉S} ±½ g_l. The signs come from lifting
// each g_l by a height h_l into one dimension more: the tile is the shadow
// of the lower facet spanned by the lifted g_S, which takes +½ g_l where the
// lifted g_l climbs against the facet's downward normal.

// Heights whose square roots of primes make every lifted determinant of
// the shipped generators (numbers of Q(√5)) nonzero; the others are spares.
constexpr std::array<std::array<Real, 6>, 3> kHeights{{
    {1.4142135623730951, 1.7320508075688772, 2.6457513110645907, 3.3166247903554, 3.605551275463989, 4.123105625617661},
    {0.31, 1.27, -0.83, 2.11, -1.73, 0.57},
    {-1.1, 0.23, 1.91, -0.47, 1.37, -2.03},
}};

Real Det2(const Vector3& a, const Vector3& b) { return a[0] * b[1] - a[1] * b[0]; }
Real Det3(const Vector3& a, const Vector3& b, const Vector3& c) { return Dot(a, Cross(b, c)); }

// The determinant of the d + 1 rows (g_r, h_r), by the heights' column.
Real LiftedDet(const std::array<Vector3, 4>& g, const std::array<Real, 4>& h, int d) {
  Real det = 0;
  for (int r = 0; r <= d; ++r) {
    std::array<Vector3, 3> rest{};
    for (int s = 0, k = 0; s <= d; ++s)
      if (s != r) rest[k++] = g[s];
    const Real minor = d == 2 ? Det2(rest[0], rest[1]) : Det3(rest[0], rest[1], rest[2]);
    det += ((r + d) % 2 ? -1 : 1) * h[r] * minor;
  }
  return det;
}

// The tiles for one set of heights; false when a lifted determinant is too
// small to tell a sign.
bool TilesByHeights(const std::vector<Vector3>& g, int d, const std::array<Real, 6>& heights, Real tolerance,
                    std::vector<Window::Tile>& tiles) {
  const int n = static_cast<int>(g.size());
  tiles.clear();
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      for (int k = d == 3 ? j + 1 : j; k < (d == 3 ? n : j + 1); ++k) {
        const std::array<int, 3> s{i, j, k};
        std::array<Vector3, 4> rows{g[i], g[j], g[k], {}};
        std::array<Real, 4> h{heights[i], heights[j], heights[k], 0};
        const Real det = d == 2 ? Det2(rows[0], rows[1]) : Det3(rows[0], rows[1], rows[2]);
        if (std::fabs(det) <= tolerance) continue;  // flat: no tile
        Window::Tile tile;
        tile.spans = s;
        tile.size = std::fabs(det);
        for (int l = 0; l < n; ++l) {
          if (l == i || l == j || (d == 3 && l == k)) continue;
          rows[d] = g[l];
          h[d] = heights[l];
          const Real climb = -std::copysign(1.0, det) * LiftedDet(rows, h, d);
          if (std::fabs(climb) <= tolerance) return false;
          tile.other[static_cast<std::size_t>(tile.others++)] = 2 * l + (climb > 0 ? 0 : 1);
        }
        tiles.push_back(tile);
      }
  return true;
}

// The tiles of the zonotope of g, or none when no set of heights tells every
// sign (met by no embedding so far).
std::vector<Window::Tile> ZonotopeTiles(const std::vector<Vector3>& g, int d) {
  std::vector<Window::Tile> tiles;
  if (g.empty() || g.size() > 6) return tiles;
  Real longest = 0;
  for (const Vector3& v : g) longest = std::max(longest, Norm(v));
  const Real tolerance = 1e-9 * std::pow(longest, d);  // below it a determinant counts as 0
  for (const std::array<Real, 6>& heights : kHeights)
    if (TilesByHeights(g, d, heights, tolerance, tiles)) return tiles;
  return {};
}

}  // namespace

bool Window::Contains(const Vector3& u) const {
  static const Vector3 tie2 = TieDirection(2), tie3 = TieDirection(3);
  const Vector3& t = dim == 2 ? tie2 : tie3;
  if (ball) {
    const Real s = Dot(u, u) - radius * radius;
    return s < -kWindowTolerance || (s <= kWindowTolerance && Dot(u, t) > 0);
  }
  for (const HalfSpace& h : faces) {
    const Real s = Dot(h.normal, u) - h.offset;
    if (s > kWindowTolerance || (s >= -kWindowTolerance && Dot(h.normal, t) <= 0)) return false;
  }
  return true;
}

Refusal ConvexWindow(const std::vector<Vector3>& points, int dim, Window& out) {
  Window w;
  w.dim = dim;
  if (Refusal refused = dim == 2 ? PolygonWindow(points, w) : PolyhedronWindow(points, w)) return refused;
  w.circumradius = Circumradius(w.corners);
  out = std::move(w);
  return {};
}

Refusal MakeWindow(const OccupationDomain& domain, const QuasiEmbedding& embedding, Window& out) {
  const int dim = embedding.internal;
  switch (domain.shape) {
    case WindowShape::kSphere: {
      Window w;
      w.dim = dim;
      w.ball = true;
      w.radius = w.circumradius = domain.radius;
      w.measure = dim == 2 ? std::numbers::pi * domain.radius * domain.radius
                           : 4 * std::numbers::pi * std::pow(domain.radius, 3) / 3;
      out = std::move(w);
      return {};
    }
    case WindowShape::kHypercube:
      if (embedding.external + embedding.internal != embedding.n)
        return Refuse("the projected hypercube needs external and internal dimensions that add up to ", embedding.n,
                      "; give the window's sections as polygons");
      if (Refusal refused = ConvexWindow(HypercubeCorners(embedding), dim, out)) return refused;
      out.generators.assign(embedding.n, Vector3{});
      for (int j = 0; j < embedding.n; ++j)
        for (int k = 0; k < dim; ++k) out.generators[j][k] = embedding.perpendicular[j][k];
      out.tiles = ZonotopeTiles(out.generators, dim);
      return {};
    case WindowShape::kPolygon:
      if (dim != 2) return Refuse("a polygon is a window of a 2-dimensional internal space, this one has ", dim);
      return ConvexWindow(domain.vertices, 2, out);
    case WindowShape::kPolyhedron:
      if (dim != 3) return Refuse("a polyhedron is a window of a 3-dimensional internal space, this one has ", dim);
      return ConvexWindow(domain.vertices, 3, out);
  }
  return Refuse("unknown window shape");
}

}  // namespace orv

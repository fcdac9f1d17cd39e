#include "quasi/window_transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace orv {

namespace {

using Complex = std::complex<Real>;
constexpr Real kPi = std::numbers::pi;
constexpr Real kTwoPi = 2 * std::numbers::pi;

Real Dot(const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vector3 Minus(const Vector3& a, const Vector3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Real Norm(const Vector3& a) { return std::sqrt(Dot(a, a)); }
Real Det2(const Vector3& a, const Vector3& b) { return a[0] * b[1] - a[1] * b[0]; }
Real Det3(const Vector3& a, const Vector3& b, const Vector3& c) { return Dot(a, Cross(b, c)); }

// e^{−is}
Complex Phase(Real s) { return {std::cos(s), -std::sin(s)}; }

// sin x / x, its series where the quotient loses digits.
Real Sinc(Real x) {
  const Real x2 = x * x;
  if (std::fabs(x) < 1e-3) return 1 - x2 / 6 * (1 - x2 / 20);
  return std::sin(x) / x;
}

// ---------------------------------------------------------------------------
// Simplices. Over a simplex T of d + 1 corners v_k, ∫ e^{z·y} dy is
// d!·|T|·e[z·v_0, …, z·v_d], the divided difference of exp at its corners'
// values; here z = −2πi q, so the nodes are −i s_k with s_k = 2π q·v_k real.

constexpr int kTaylorTerms = 20;  // 1/(20! d!) below 1e-18 for a spread ≤ 1

// The divided difference for nodes within 1 of each other: about their mean
// m, e[−i s] = e^{−im} Σ_j (−i)^j h_j(s − m) / (j + d)!, h_j the complete
// homogeneous symmetric polynomials (real, since the s are).
Complex TaylorDividedDifference(const Real* s, int d) {
  Real mean = 0;
  for (int k = 0; k <= d; ++k) mean += s[k] / (d + 1);
  std::array<Real, kTaylorTerms> h{};
  h[0] = 1;
  for (int k = 0; k <= d; ++k)
    for (int j = 1; j < kTaylorTerms; ++j) h[j] += (s[k] - mean) * h[j - 1];
  Real factorial = 1;
  for (int j = 2; j <= d; ++j) factorial *= j;
  Real re = 0, im = 0;
  for (int j = 0; j < kTaylorTerms; ++j) {
    const Real term = h[j] / factorial;  // (−i)^j: 1, −i, −1, i
    switch (j % 4) {
      case 0: re += term; break;
      case 1: im -= term; break;
      case 2: re -= term; break;
      case 3: im += term; break;
    }
    factorial *= j + d + 1;
  }
  return Phase(mean) * Complex(re, im);
}

// The divided difference for nodes −i s_0 … −i s_d, s ascending. Nodes far
// apart use the recurrence, dividing by their spread (at least 1, so no
// digits are lost); nodes close together the series.
Complex ExpDividedDifference(const Real* s, int d) {
  if (d == 0) return Phase(s[0]);
  const Real spread = s[d] - s[0];
  if (spread <= 1) return TaylorDividedDifference(s, d);
  return (ExpDividedDifference(s + 1, d - 1) - ExpDividedDifference(s, d - 1)) / Complex(0, -spread);
}

// ∫ over the triangle (a, b, c) or the tetrahedron (a, b, c, d) of size
// |T| (its area or volume) of e^{−2πi q·y}.
Complex SimplexTransform(const Vector3* corners, int d, Real size, const Vector3& q) {
  std::array<Real, 4> s{};
  for (int k = 0; k <= d; ++k) s[k] = kTwoPi * Dot(q, corners[k]);
  std::sort(s.begin(), s.begin() + d + 1);
  return (d == 2 ? 2 * size : 6 * size) * ExpDividedDifference(s.data(), d);
}

// ---------------------------------------------------------------------------
// Planar polygons, in their own plane anywhere in space: counter-clockwise
// corners seen from the side the unit normal points to. Edge e (vector t,
// length L, middle m, outward normal ν = t × normal / L) gives, with q∥ the
// part of q in the plane (divergence theorem),
//   F(q) = i/(2π|q∥|²) Σ_e (q∥·ν) L e^{−2πi q·m} sinc(π q·t);
// the full q in the phase carries the plane's distance from 0. When q∥ is
// short against the polygon, the fan of triangles from corner 0.

Real Reach(const std::vector<Vector3>& corners) {
  Real reach = 0;
  for (const Vector3& c : corners) reach = std::max(reach, Norm(Minus(c, corners[0])));
  return reach;
}

Complex PolygonFan(const std::vector<Vector3>& c, const Vector3& normal, const Vector3& q) {
  Complex sum = 0;
  for (std::size_t k = 1; k + 1 < c.size(); ++k) {
    const Vector3 triangle[3] = {c[0], c[k], c[k + 1]};
    const Real area = std::fabs(Dot(normal, Cross(Minus(c[k], c[0]), Minus(c[k + 1], c[0])))) / 2;
    sum += SimplexTransform(triangle, 2, area, q);
  }
  return sum;
}

Complex PolygonEdges(const std::vector<Vector3>& c, const Vector3& normal, const Vector3& q, const Vector3& q_in) {
  Complex sum = 0;
  const std::size_t n = c.size();
  for (std::size_t k = 0; k < n; ++k) {
    const Vector3& a = c[k];
    const Vector3& b = c[(k + 1) % n];
    const Vector3 t = Minus(b, a);
    const Vector3 middle{(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
    const Real q_out = Dot(q_in, Cross(t, normal));  // (q∥·ν) L
    sum += q_out * Sinc(kPi * Dot(q, t)) * Phase(kTwoPi * Dot(q, middle));
  }
  return sum * Complex(0, 1 / (kTwoPi * Dot(q_in, q_in)));
}

Complex PolygonTransform(const std::vector<Vector3>& corners, const Vector3& normal, const Vector3& q) {
  const Real across = Dot(q, normal);
  const Vector3 q_in{q[0] - across * normal[0], q[1] - across * normal[1], q[2] - across * normal[2]};
  if (kTwoPi * Norm(q_in) * Reach(corners) <= 1) return PolygonFan(corners, normal, q);
  return PolygonEdges(corners, normal, q, q_in);
}

// ---------------------------------------------------------------------------
// Convex polyhedra: G(q) = i/(2π|q|²) Σ_f (q·n_f) F_f(q) over the faces,
// or, for q short against the window, the fan of tetrahedra from the mean
// of the corners over each face's triangles.

Complex PolyhedronFan(const Window& w, const Vector3& q) {
  Vector3 middle{};
  for (const Vector3& c : w.corners)
    for (int k = 0; k < 3; ++k) middle[k] += c[k] / static_cast<Real>(w.corners.size());
  Complex sum = 0;
  for (const std::vector<Vector3>& c : w.face_corners)
    for (std::size_t k = 1; k + 1 < c.size(); ++k) {
      const Vector3 tetrahedron[4] = {middle, c[0], c[k], c[k + 1]};
      const Real volume = std::fabs(Det3(Minus(c[0], middle), Minus(c[k], middle), Minus(c[k + 1], middle))) / 6;
      sum += SimplexTransform(tetrahedron, 3, volume, q);
    }
  return sum;
}

Complex PolyhedronTransform(const Window& w, const Vector3& q) {
  Real reach = 0;
  for (const Vector3& c : w.corners) reach = std::max(reach, Norm(Minus(c, w.corners[0])));
  if (kTwoPi * Norm(q) * reach <= 1) return PolyhedronFan(w, q);
  Complex sum = 0;
  for (std::size_t f = 0; f < w.faces.size(); ++f)
    sum += Dot(q, w.faces[f].normal) * PolygonTransform(w.face_corners[f], w.faces[f].normal, q);
  return sum * Complex(0, 1 / (kTwoPi * Dot(q, q)));
}

// ---------------------------------------------------------------------------
// Zonotopes Σ_j [−½, ½] g_j: they split into one parallelogram (2-D) or
// parallelepiped (3-D) for every d generators that span the space, the
// tile P_S = Σ_{k∈S} [−½, ½] g_k + Σ_{l∉S} ±½ g_l. The signs come from
// lifting each g_l by a height h_l into one dimension more: the tile is the
// shadow of the lower facet spanned by the lifted g_S, which takes +½ g_l
// where the lifted g_l climbs against the facet's downward normal. Each tile
// gives |det g_S| e^{−2πi q·c_S} Π_{k∈S} sinc(π q·g_k), regular everywhere.

// Heights whose square roots of primes make every lifted determinant of
// the shipped generators (numbers of Q(√5)) nonzero; the others are spares.
constexpr std::array<std::array<Real, 6>, 3> kHeights{{
    {1.4142135623730951, 1.7320508075688772, 2.6457513110645907, 3.3166247903554, 3.605551275463989, 4.123105625617661},
    {0.31, 1.27, -0.83, 2.11, -1.73, 0.57},
    {-1.1, 0.23, 1.91, -0.47, 1.37, -2.03},
}};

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

struct ZonotopeTerms {
  const std::vector<Vector3>& g;
  int d;
  std::array<Real, 6> heights;
  std::array<Real, 6> along, sinc;  // 2π q·g_l, sinc(π q·g_l)
  Real tolerance;                   // below it a determinant counts as 0
};

// The tile of the generators in s (d of them): its term; false when a
// lifted determinant is too small to tell its sign.
bool ZonotopeTile(const ZonotopeTerms& z, const std::array<int, 3>& s, Complex& term) {
  std::array<Vector3, 4> rows{z.g[s[0]], z.g[s[1]], z.g[s[2]], {}};
  std::array<Real, 4> h{z.heights[s[0]], z.heights[s[1]], z.heights[s[2]], 0};
  const Real det = z.d == 2 ? Det2(rows[0], rows[1]) : Det3(rows[0], rows[1], rows[2]);
  if (std::fabs(det) <= z.tolerance) return true;  // flat: no tile
  Real phase = 0;  // 2π q·c_S
  for (int l = 0; l < static_cast<int>(z.g.size()); ++l) {
    if (l == s[0] || l == s[1] || (z.d == 3 && l == s[2])) continue;
    rows[z.d] = z.g[l];
    h[z.d] = z.heights[l];
    const Real climb = -std::copysign(1.0, det) * LiftedDet(rows, h, z.d);
    if (std::fabs(climb) <= z.tolerance) return false;
    phase += (climb > 0 ? 0.5 : -0.5) * z.along[l];
  }
  Real product = std::fabs(det);
  for (int k = 0; k < z.d; ++k) product *= z.sinc[s[k]];
  term = product * Phase(phase);
  return true;
}

bool ZonotopeSum(ZonotopeTerms& z, Complex& sum) {
  const int n = static_cast<int>(z.g.size());
  sum = 0;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      for (int k = z.d == 3 ? j + 1 : j; k < (z.d == 3 ? n : j + 1); ++k) {
        Complex term;
        if (!ZonotopeTile(z, {i, j, k}, term)) return false;
        sum += term;
      }
  return true;
}

// False when no set of heights tells every sign (met by no embedding so far).
bool ZonotopeTransform(const Window& w, const Vector3& q, Complex& sum) {
  ZonotopeTerms z{w.generators, w.dim, {}, {}, {}, 0};
  Real longest = 0;
  for (std::size_t l = 0; l < w.generators.size() && l < 6; ++l) {
    z.along[l] = kTwoPi * Dot(q, w.generators[l]);
    z.sinc[l] = Sinc(z.along[l] / 2);
    longest = std::max(longest, Norm(w.generators[l]));
  }
  z.tolerance = 1e-9 * std::pow(longest, w.dim);
  for (const std::array<Real, 6>& heights : kHeights) {
    z.heights = heights;
    if (ZonotopeSum(z, sum)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Discs and balls about 0, x = 2π|q|R: the disc A·2J₁(x)/x, the ball
// V·3(sin x − x cos x)/x³, each by its series below x = 1.

Real DiscFactor(Real x) {
  if (x >= 1) return 2 * std::cyl_bessel_j(1.0, x) / x;
  Real sum = 0, term = 1;  // (−x²/4)^k / (k! (k + 1)!)
  for (int k = 0; k < 12; ++k) {
    sum += term;
    term *= -x * x / 4 / ((k + 1) * (k + 2));
  }
  return sum;
}

Real BallFactor(Real x) {
  if (x >= 1) return 3 * (std::sin(x) - x * std::cos(x)) / (x * x * x);
  Real sum = 0, power = 1, factorial = 6;  // Σ_{k≥1} (−1)^{k+1} 6k x^{2k−2} / (2k+1)!
  for (int k = 1; k < 12; ++k) {
    sum += (k % 2 ? 6 : -6) * k * power / factorial;
    power *= x * x;
    factorial *= (2 * k + 2) * (2 * k + 3);
  }
  return sum;
}

}  // namespace

Complex WindowTransform(const Window& w, const Vector3& q_in) {
  const Vector3 q{q_in[0], q_in[1], w.dim == 2 ? 0 : q_in[2]};
  if (w.ball) {
    const Real x = kTwoPi * Norm(q) * w.radius;
    return w.measure * (w.dim == 2 ? DiscFactor(x) : BallFactor(x));
  }
  Complex sum;
  if (!w.generators.empty() && w.generators.size() <= 6 && ZonotopeTransform(w, q, sum)) return sum;
  if (w.dim == 2) return PolygonTransform(w.corners, {0, 0, 1}, q);
  return PolyhedronTransform(w, q);
}

}  // namespace orv

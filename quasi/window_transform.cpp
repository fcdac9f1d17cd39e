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

// With φ_k = π q·c_k at the corners, an edge's phase e^{−2πi q·m} is
// e^{−iφ_a} e^{−iφ_b} and sin(π q·t) is sin(φ_b − φ_a): one sine and cosine
// a corner. Where π q·t is below 1 the sine is taken directly, as the
// difference would lose its digits.
constexpr std::size_t kCornerPhases = 16;

Complex PolygonEdgesByCorners(const std::vector<Vector3>& c, const Vector3& normal, const Vector3& q, const Vector3& q_in) {
  const std::size_t n = c.size();
  std::array<Real, kCornerPhases> sine{}, cosine{};
  for (std::size_t k = 0; k < n; ++k) {
    const Real phi = kPi * Dot(q, c[k]);
    sine[k] = std::sin(phi);
    cosine[k] = std::cos(phi);
  }
  Real sum_re = 0, sum_im = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t l = k + 1 == n ? 0 : k + 1;
    const Vector3 t = Minus(c[l], c[k]);
    const Real x = kPi * Dot(q, t);
    const Real sinc = std::fabs(x) < 1 ? Sinc(x) : (sine[l] * cosine[k] - cosine[l] * sine[k]) / x;
    const Real weight = Dot(q_in, Cross(t, normal)) * sinc;  // (q∥·ν) L sinc(π q·t)
    // e^{−iφ_k} e^{−iφ_l}
    sum_re += weight * (cosine[k] * cosine[l] - sine[k] * sine[l]);
    sum_im -= weight * (sine[k] * cosine[l] + cosine[k] * sine[l]);
  }
  return Complex(sum_re, sum_im) * Complex(0, 1 / (kTwoPi * Dot(q_in, q_in)));
}

Complex PolygonEdges(const std::vector<Vector3>& c, const Vector3& normal, const Vector3& q, const Vector3& q_in) {
  if (c.size() <= kCornerPhases) return PolygonEdgesByCorners(c, normal, q, q_in);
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
// Zonotopes Σ_j [−½, ½] g_j, as the sum over the tiles the window keeps
// (Window::Tile): each gives |det g_S| e^{−2πi q·c_S} Π_{k∈S} sinc(π q·g_k),
// regular everywhere. With x_l = π q·g_l, a tile's phase is the product of
// e^{∓i x_l} over the other generators, so one sine and cosine a generator
// serve every tile.

Complex ZonotopeTransform(const Window& w, const Vector3& q) {
  const std::size_t n = w.generators.size();
  std::array<Real, 6> sinc{};
  std::array<Real, 12> re{}, im{};  // e^{∓i x_l} at 2l and 2l + 1
  for (std::size_t l = 0; l < n; ++l) {
    const Real x = kTwoPi * Dot(q, w.generators[l]) / 2;
    const Real sine = std::sin(x), cosine = std::cos(x);
    sinc[l] = std::fabs(x) < 1e-3 ? 1 - x * x / 6 * (1 - x * x / 20) : sine / x;
    re[2 * l] = re[2 * l + 1] = cosine;
    im[2 * l] = -sine;
    im[2 * l + 1] = sine;
  }
  Real sum_re = 0, sum_im = 0;
  for (const Window::Tile& t : w.tiles) {
    const std::size_t first = static_cast<std::size_t>(t.other[0]);
    Real p_re = t.others > 0 ? re[first] : 1, p_im = t.others > 0 ? im[first] : 0;
    for (int k = 1; k < t.others; ++k) {
      const std::size_t f = static_cast<std::size_t>(t.other[static_cast<std::size_t>(k)]);
      const Real a_re = p_re;
      p_re = a_re * re[f] - p_im * im[f];
      p_im = a_re * im[f] + p_im * re[f];
    }
    Real product = t.size * sinc[static_cast<std::size_t>(t.spans[0])] * sinc[static_cast<std::size_t>(t.spans[1])];
    if (w.dim == 3) product *= sinc[static_cast<std::size_t>(t.spans[2])];
    sum_re += product * p_re;
    sum_im += product * p_im;
  }
  return {sum_re, sum_im};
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

Real SincBound(Real x) { return std::fabs(x) <= 1 ? 1 : 1 / std::fabs(x); }

}  // namespace

Real WindowTransformBound(const Window& w, const Vector3& q_in) {
  const Vector3 q{q_in[0], q_in[1], w.dim == 2 ? 0 : q_in[2]};
  // A zonotope's tiles bounded alike cut away none of the icosahedral
  // pattern's candidates, so only the polygon's edges are bounded.
  if (w.ball || w.dim == 3 || (!w.generators.empty() && !w.tiles.empty()) || kTwoPi * Norm(q) * Reach(w.corners) <= 1) return w.measure;
  const std::vector<Vector3>& c = w.corners;
  Real sum = 0;
  for (std::size_t k = 0; k < c.size(); ++k) {
    const Vector3 t = Minus(c[k + 1 == c.size() ? 0 : k + 1], c[k]);
    sum += std::fabs(Dot(q, Cross(t, {0, 0, 1}))) * SincBound(kPi * Dot(q, t));
  }
  return std::min(sum / (kTwoPi * Dot(q, q)), w.measure);
}

Complex WindowTransform(const Window& w, const Vector3& q_in) {
  const Vector3 q{q_in[0], q_in[1], w.dim == 2 ? 0 : q_in[2]};
  if (w.ball) {
    const Real x = kTwoPi * Norm(q) * w.radius;
    return w.measure * (w.dim == 2 ? DiscFactor(x) : BallFactor(x));
  }
  if (!w.generators.empty() && !w.tiles.empty()) return ZonotopeTransform(w, q);
  if (w.dim == 2) return PolygonTransform(w.corners, {0, 0, 1}, q);
  return PolyhedronTransform(w, q);
}

}  // namespace orv

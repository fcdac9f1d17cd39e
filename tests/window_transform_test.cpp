// The windows' Fourier transforms against quadrature over the same window,
// the zonotope form against the hull's, discs and balls against radial
// quadrature, and what any real window's transform must obey.
#include "quasi/window_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

namespace orv {
namespace {

using Complex = std::complex<Real>;
constexpr Real kTwoPi = 2 * std::numbers::pi;

Real Dot(const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vector3 Minus(const Vector3& a, const Vector3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vector3 Scaled(Real s, const Vector3& a) { return {s * a[0], s * a[1], s * a[2]}; }
Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vector3 Unit(const Vector3& a) { return Scaled(1 / std::sqrt(Dot(a, a)), a); }

// Gauss–Legendre on [0, 1] (Newton on P_n from the usual first guesses).
struct Rule {
  std::vector<Real> x, w;
};
Rule GaussLegendre(int n) {
  Rule r;
  for (int i = 0; i < n; ++i) {
    Real z = std::cos(std::numbers::pi * (i + 0.75) / (n + 0.5)), dp = 1;
    for (int it = 0; it < 100; ++it) {
      Real p0 = 1, p1 = z;
      for (int k = 2; k <= n; ++k) {
        const Real p2 = ((2 * k - 1) * z * p1 - (k - 1) * p0) / k;
        p0 = p1;
        p1 = p2;
      }
      dp = n * (z * p1 - p0) / (z * z - 1);
      const Real step = p1 / dp;
      z -= step;
      if (std::fabs(step) < 1e-16) break;
    }
    r.x.push_back((1 - z) / 2);
    r.w.push_back(1 / ((1 - z * z) * dp * dp));
  }
  return r;
}

Complex Wave(const Vector3& q, const Vector3& y) { return std::polar(1.0, -kTwoPi * Dot(q, y)); }

// Over the triangle (a, b, c) and the tetrahedron (a, b, c, d), collapsed onto
// the unit square and cube: y = a + u(b − a) + uv(c − b) [+ uvw(d − c)].
Complex TriangleQuadrature(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& q) {
  static const Rule g = GaussLegendre(32);
  const Real area2 = std::sqrt(Dot(Cross(Minus(b, a), Minus(c, a)), Cross(Minus(b, a), Minus(c, a))));
  Complex sum = 0;
  for (std::size_t i = 0; i < g.x.size(); ++i)
    for (std::size_t j = 0; j < g.x.size(); ++j) {
      const Real u = g.x[i], v = g.x[j];
      const Vector3 y{a[0] + u * (b[0] - a[0]) + u * v * (c[0] - b[0]), a[1] + u * (b[1] - a[1]) + u * v * (c[1] - b[1]),
                      a[2] + u * (b[2] - a[2]) + u * v * (c[2] - b[2])};
      sum += g.w[i] * g.w[j] * area2 * u * Wave(q, y);
    }
  return sum;
}

Complex TetrahedronQuadrature(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& q) {
  static const Rule g = GaussLegendre(20);
  const Real volume6 = std::fabs(Dot(Minus(b, a), Cross(Minus(c, a), Minus(d, a))));
  Complex sum = 0;
  for (std::size_t i = 0; i < g.x.size(); ++i)
    for (std::size_t j = 0; j < g.x.size(); ++j)
      for (std::size_t k = 0; k < g.x.size(); ++k) {
        const Real u = g.x[i], uv = u * g.x[j], uvw = uv * g.x[k];
        Vector3 y;
        for (int m = 0; m < 3; ++m) y[m] = a[m] + u * (b[m] - a[m]) + uv * (c[m] - b[m]) + uvw * (d[m] - c[m]);
        sum += g.w[i] * g.w[j] * g.w[k] * volume6 * u * uv * Wave(q, y);
      }
  return sum;
}

// A fan of triangles from corner 0, or of tetrahedra from the corners' mean.
Complex Quadrature(const Window& w, const Vector3& q) {
  Complex sum = 0;
  if (w.dim == 2) {
    for (std::size_t k = 1; k + 1 < w.corners.size(); ++k)
      sum += TriangleQuadrature(w.corners[0], w.corners[k], w.corners[k + 1], q);
    return sum;
  }
  Vector3 middle{};
  for (const Vector3& c : w.corners) middle = Minus(middle, Scaled(-1.0 / w.corners.size(), c));
  for (const std::vector<Vector3>& f : w.face_corners)
    for (std::size_t k = 1; k + 1 < f.size(); ++k) sum += TetrahedronQuadrature(middle, f[0], f[k], f[k + 1], q);
  return sum;
}

Window Shipped(const std::string& name, std::size_t domain) {
  QuasiModel model;
  Window w;
  EXPECT_TRUE(LoadQuasiModel(name, model).ok()) << name;
  EXPECT_TRUE(MakeWindow(model.domains.at(domain), model.embedding, w).ok()) << name;
  return w;
}

Window Hull(const std::vector<Vector3>& points, int dim) {
  Window w;
  EXPECT_TRUE(ConvexWindow(points, dim, w).ok());
  return w;
}

Window WithoutGenerators(Window w) {
  w.generators.clear();
  return w;
}

// The directions where a naive formula divides by zero, taken from the
// window's first edge (2-D) or first face (3-D), and generic ones; each at
// lengths from 1e-12 to beyond the window's size.
std::vector<Vector3> Probes(const Window& w) {
  std::vector<Vector3> directions{Unit({0.37, -0.81, 0.45})};
  if (w.dim == 2) {
    const Vector3 edge = Unit(Minus(w.corners[1], w.corners[0]));
    directions.push_back(edge);                         // along the edge: q·ν = 0
    directions.push_back(Cross(edge, {0, 0, 1}));       // its normal: q·t = 0
  } else {
    const std::vector<Vector3>& face = w.face_corners[0];
    const Vector3 normal = w.faces[0].normal;
    const Vector3 edge = Unit(Minus(face[1], face[0]));
    directions.push_back(normal);                       // the face sees q end on
    directions.push_back(edge);                         // in the face, along an edge
    directions.push_back(Unit(Cross(normal, edge)));    // in the face, across that edge
    directions.push_back(Unit(Cross(edge, {0.2, 0.9, -0.3})));  // q·t = 0 only
  }
  std::vector<Vector3> probes{{0, 0, 0}};
  for (const Vector3& d : directions)
    for (Real length : {1e-12, 1e-8, 1e-4, 0.02, 0.3, 0.9, 1.7}) probes.push_back(Scaled(length, d));
  return probes;
}

TEST(WindowTransform, MatchesQuadratureOverTheWindow) {
  struct Case {
    std::string name;
    Window w;
  };
  const std::vector<Case> cases{
      {"penrose pentagon 1", Shipped("penrose", 0)},
      {"penrose pentagon 2", Shipped("penrose", 1)},
      {"penrose pentagon 3", Shipped("penrose", 2)},
      {"penrose pentagon 4", Shipped("penrose", 3)},
      {"octagon, zonogon form", Shipped("ammann-beenker", 0)},
      {"octagon, polygon form", WithoutGenerators(Shipped("ammann-beenker", 0))},
      {"triacontahedron, zonohedron form", Shipped("icosahedral", 0)},
      {"triacontahedron, polyhedron form", WithoutGenerators(Shipped("icosahedral", 0))},
      {"thin triangle away from 0", Hull({{0.3, 0.2, 0}, {1.4, 0.5, 0}, {0.35, 0.28, 0}}, 2)},
      {"tetrahedron away from 0", Hull({{0.5, 0.1, 0.2}, {1.3, 0.2, 0.1}, {0.6, 0.9, 0.3}, {0.7, 0.4, 1.2}}, 3)},
      // a cube given with its face centres and edge middles, which are no corners
      {"cube with points inside its faces",
       Hull({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1},
             {0.5, 0.5, 0}, {0.5, 0.5, 1}, {0, 0.5, 0.5}, {0.5, 0, 0}, {1, 0.5, 1}},
            3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Vector3& q : Probes(c.w)) {
      const Complex got = WindowTransform(c.w, q), want = Quadrature(c.w, q);
      EXPECT_LT(std::abs(got - want), 1e-9 * c.w.measure) << "q " << q[0] << " " << q[1] << " " << q[2] << ": " << got
                                                         << " against " << want;
    }
    EXPECT_NEAR(WindowTransform(c.w, {0, 0, 0}).real(), c.w.measure, 1e-12 * c.w.measure);
  }
  EXPECT_NEAR(cases.back().w.measure, 1.0, 1e-12);  // the cube's faces are its squares
}

// The sum over parallelograms / parallelepipeds against the hull's own form,
// far out in q as well, where quadrature would be slow.
TEST(WindowTransform, ZonotopeAgreesWithTheHull) {
  for (const char* name : {"ammann-beenker", "icosahedral"}) {
    SCOPED_TRACE(name);
    const Window zonotope = Shipped(name, 0), hull = WithoutGenerators(zonotope);
    ASSERT_EQ(zonotope.generators.size(), name == std::string("icosahedral") ? 6u : 4u);
    for (int i = 0; i < 200; ++i) {
      const Real length = std::pow(10.0, -6 + 0.04 * i);  // 1e-6 to 1e2
      const Vector3 q = Scaled(length, Unit({std::cos(1.7 * i), std::sin(1.7 * i), std::cos(0.61 * i + 0.3)}));
      EXPECT_LT(std::abs(WindowTransform(zonotope, q) - WindowTransform(hull, q)), 1e-9 * hull.measure) << length;
    }
  }
}

// Discs and balls against a radial quadrature of their Bessel and sine
// integrals: 2π ∫ J₀(kr) r dr and 4π ∫ sin(kr)/(kr) r² dr, k = 2π|q|.
TEST(WindowTransform, DiscsAndBallsMatchRadialQuadrature) {
  const Rule g = GaussLegendre(40);
  for (int dim : {2, 3})
    for (Real radius : {0.45, 1.3}) {
      OccupationDomain domain;
      domain.shape = WindowShape::kSphere;
      domain.radius = radius;
      Window w;
      ASSERT_TRUE(MakeWindow(domain, NamedEmbedding(dim == 2 ? EmbeddingName::kOctagonal : EmbeddingName::kIcosahedral), w).ok());
      EXPECT_NEAR(WindowTransform(w, {0, 0, 0}).real(), w.measure, 1e-14 * w.measure);
      for (Real length : {1e-12, 1e-6, 0.01, 0.1, 0.12, 0.2, 0.7, 2.3}) {
        const Vector3 q = Scaled(length, Unit({0.6, -0.3, 0.5}));
        const Real k = kTwoPi * length * (dim == 2 ? std::hypot(0.6, 0.3) / std::sqrt(0.7) : 1);
        Real want = 0;
        for (std::size_t i = 0; i < g.x.size(); ++i) {
          const Real r = radius * g.x[i];
          want += g.w[i] * radius *
                  (dim == 2 ? kTwoPi * std::cyl_bessel_j(0.0, k * r) * r : 2 * kTwoPi * r * r * (k * r == 0 ? 1 : std::sin(k * r) / (k * r)));
        }
        const Complex got = WindowTransform(w, q);
        EXPECT_NEAR(got.real(), want, 1e-12 * w.measure) << dim << " " << radius << " " << length;
        EXPECT_EQ(got.imag(), 0);
      }
    }
}

// G(−q) is G(q)'s conjugate for every window, and real for one symmetric
// about 0; moving a window by s multiplies G by e^{−2πi q·s}.
TEST(WindowTransform, ConjugateUnderReversalAndPhaseUnderShift) {
  struct Case {
    const char* name;
    Window w;
    bool symmetric;
  };
  const std::vector<Case> cases{{"penrose pentagon", Shipped("penrose", 1), false},
                                {"octagon", Shipped("ammann-beenker", 0), true},
                                {"octagon as a polygon", WithoutGenerators(Shipped("ammann-beenker", 0)), true},
                                {"triacontahedron", Shipped("icosahedral", 0), true},
                                {"triacontahedron as a polyhedron", WithoutGenerators(Shipped("icosahedral", 0)), true}};
  const Vector3 shift{0.23, -0.71, 0.4};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Vector3> moved;
    for (const Vector3& corner : c.w.corners) moved.push_back(Minus(corner, Scaled(-1, shift)));
    const Window shifted = Hull(moved, c.w.dim);
    const Vector3 s = c.w.dim == 2 ? Vector3{shift[0], shift[1], 0} : shift;
    for (const Vector3& q : {Vector3{0.13, 0.4, -0.2}, Vector3{1e-7, -3e-7, 2e-7}, Vector3{-2.1, 0.9, 1.3}}) {
      const Complex g = WindowTransform(c.w, q);
      EXPECT_LT(std::abs(WindowTransform(c.w, Scaled(-1, q)) - std::conj(g)), 1e-12 * c.w.measure);
      if (c.symmetric) {
        EXPECT_LT(std::fabs(g.imag()), 1e-12 * c.w.measure);
      }
      EXPECT_LT(std::abs(WindowTransform(shifted, q) - Wave(q, s) * g), 1e-11 * c.w.measure);
    }
  }
}

// The pattern skips q whose bound is below its threshold, so the bound must
// hold everywhere, the directions of Probes included, and must fall off far
// out or it skips nothing.
TEST(WindowTransform, BoundHoldsAndFallsOff) {
  struct Case {
    std::string name;
    Window w;
    bool falls;  // only polygons are bounded below their measure
  };
  const std::vector<Case> cases{
      {"penrose pentagon 1", Shipped("penrose", 0), true},
      {"penrose pentagon 3", Shipped("penrose", 2), true},
      {"octagon, polygon form", WithoutGenerators(Shipped("ammann-beenker", 0)), true},
      {"thin triangle away from 0", Hull({{0.3, 0.2, 0}, {1.4, 0.5, 0}, {0.35, 0.28, 0}}, 2), true},
      {"octagon, zonogon form", Shipped("ammann-beenker", 0), false},
      {"triacontahedron", Shipped("icosahedral", 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Vector3> qs = Probes(c.w);
    for (int i = 0; i < 300; ++i) {
      const Real length = std::pow(10.0, -3 + 0.015 * i);  // 1e-3 to 3e1
      qs.push_back(Scaled(length, Unit({std::cos(2.3 * i), std::sin(2.3 * i), std::cos(0.77 * i)})));
    }
    for (const Vector3& q : qs) {
      const Real bound = WindowTransformBound(c.w, q);
      EXPECT_LE(std::abs(WindowTransform(c.w, q)), bound * (1 + 1e-9) + 1e-12 * c.w.measure)
          << "q " << q[0] << " " << q[1] << " " << q[2];
      EXPECT_LE(bound, c.w.measure * (1 + 1e-12));
    }
    const Real far = WindowTransformBound(c.w, Scaled(100, Unit({0.37, -0.81, 0.45})));
    if (c.falls) {
      EXPECT_LT(far, 0.05 * c.w.measure);
    } else {
      EXPECT_EQ(far, c.w.measure);
    }
  }
}

}  // namespace
}  // namespace orv

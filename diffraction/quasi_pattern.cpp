#include "diffraction/quasi_pattern.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <complex>
#include <numbers>
#include <thread>
#include <utility>

#include "quasi/hyperspace.h"
#include "quasi/window.h"
#include "quasi/window_transform.h"

namespace orv {

namespace {

constexpr Real kTwoPi = 2 * std::numbers::pi;
constexpr Real kFemtometresPerUnit = 10;  // F for neutrons in 10⁻¹² cm, lengths in fm
// How much the windows' transforms are trusted to die away faster than the
// envelope of a disc or ball of the same measure: the bound on |k⊥| takes
// twice that envelope, so that the reflections along the windows' edge and
// face normals, which fall off slowest, are kept too.
constexpr Real kEnvelopeSafety = 2;
// The most lattice points a pattern looks at (some seconds).
constexpr Real kMaxLookedAt = 5e6;

using Matrix = std::array<std::array<Real, 6>, 6>;

// One domain as the sum needs it.
struct Domain {
  Window window;
  const ScatteringFactor* factor = nullptr;  // nullptr: a point, which scatters 1
  Real occupancy = 1, b = 0;
  Hyper position{};
  Real phase_offset = 0;  // the part of the phase that does not depend on h: none
  bool weight_varies = true;  // with s: an X-ray form factor, or a Debye–Waller factor
  Real weight = 0;            // f occ when it does not
  Vector3 internal_offset{};  // p⊥ + γ⊥, in edges
};

// The model's n-dimensional frame: coords(x) = (x∥, x⊥, x along the rest) in
// edges, for x in lattice components; and its inverse transpose, whose
// rows are the reciprocal basis vectors in the same frame.
struct Frame {
  int n = 0, external = 0, internal = 0, rest = 0;
  Matrix coords{};      // coords[c][j]: component c of basis vector j
  Matrix reciprocal{};  // reciprocal[j][c]: component c of reciprocal basis vector j
  Hyper rest_step{};    // the shortest whole vector along the rest (rest == 1)
  Real rest_length = 0;
};

// Inverts a (n ≤ 6), false when singular.
bool Invert(Matrix a, int n, Matrix& inverse) {
  Matrix r{};
  for (int i = 0; i < n; ++i) r[i][i] = 1;
  for (int c = 0; c < n; ++c) {
    int pivot = c;
    for (int i = c + 1; i < n; ++i)
      if (std::fabs(a[i][c]) > std::fabs(a[pivot][c])) pivot = i;
    if (std::fabs(a[pivot][c]) < 1e-12) return false;
    std::swap(a[pivot], a[c]);
    std::swap(r[pivot], r[c]);
    const Real d = a[c][c];
    for (int j = 0; j < n; ++j) a[c][j] /= d, r[c][j] /= d;
    for (int i = 0; i < n; ++i) {
      if (i == c || a[i][c] == 0) continue;
      const Real f = a[i][c];
      for (int j = 0; j < n; ++j) a[i][j] -= f * a[c][j], r[i][j] -= f * r[c][j];
    }
  }
  inverse = r;
  return true;
}

Refusal MakeFrame(const Hyperspace& space, Frame& f) {
  const QuasiEmbedding& e = space.embedding();
  f.n = e.n, f.external = e.external, f.internal = e.internal, f.rest = space.rest_dimension();
  if (f.rest > 1) return Refuse("an embedding that leaves ", f.rest, " directions unseen has no pattern here");
  for (int j = 0; j < f.n; ++j) {
    Hyper unit{};
    unit[j] = 1;
    const Vector3 ext = space.External(unit), in = space.Internal(unit);
    for (int c = 0; c < f.external; ++c) f.coords[c][j] = ext[c];
    for (int c = 0; c < f.internal; ++c) f.coords[f.external + c][j] = in[c];
    if (f.rest == 1) f.coords[f.external + f.internal][j] = space.RestCoordinate(0, unit);
  }
  Matrix inverse{};
  if (!Invert(f.coords, f.n, inverse)) return Refuse("the embedding's components are not independent");
  for (int j = 0; j < f.n; ++j)
    for (int c = 0; c < f.n; ++c) f.reciprocal[j][c] = inverse[j][c];  // row j of M⁻¹ is column j of M⁻ᵀ
  if (f.rest == 1) {
    Hyper along{};
    Real largest = 0;
    for (int j = 0; j < f.n; ++j) along[j] = f.coords[f.n - 1][j], largest = std::max(largest, std::fabs(along[j]));
    for (int k = 1; k <= 12 && f.rest_length == 0; ++k) {
      bool whole = true;
      for (int j = 0; j < f.n; ++j) whole = whole && std::fabs(along[j] / largest * k - std::round(along[j] / largest * k)) < 1e-9;
      if (!whole) continue;
      for (int j = 0; j < f.n; ++j) f.rest_step[j] = std::round(along[j] / largest * k);
      Real s = 0;
      for (int j = 0; j < f.n; ++j) s += f.rest_step[j] * f.rest_step[j];
      f.rest_length = std::sqrt(s);
    }
    if (f.rest_length == 0) return Refuse("the direction the embedding leaves unseen is not a lattice direction");
  }
  return {};
}

// f(s) of a domain's occupant at s = sin θ/λ (Å⁻¹).
Real ScatteringOf(const Domain& d, Probe probe, Real s) {
  if (!d.factor) return 1;
  if (probe == Probe::kNeutron) return d.factor->neutron_length / kFemtometresPerUnit;
  Real f = d.factor->c;
  for (int i = 0; i < 4; ++i) f += d.factor->a[i] * std::exp(-d.factor->b[i] * s * s);
  return f;
}

// The envelope of |G(q)| / G(0) for a disc or ball of radius r.
Real Envelope(int dim, Real r, Real q) {
  const Real x = kTwoPi * q * r;
  if (x <= 1) return 1;
  const Real e = dim == 2 ? std::sqrt(8 / std::numbers::pi) * std::pow(x, -1.5) : 3 * (1 + x) / (x * x * x);
  return std::min<Real>(1, kEnvelopeSafety * e);
}

// The |k⊥| (inverse edges) past which Σ_d w_d envelope_d stays below `level`.
Real InternalBound(const std::vector<Domain>& domains, const std::vector<Real>& weights, int dim, Real level) {
  auto sum = [&](Real q) {
    Real s = 0;
    for (std::size_t d = 0; d < domains.size(); ++d) {
      const Real measure = domains[d].window.measure;
      const Real r = dim == 2 ? std::sqrt(measure / std::numbers::pi) : std::cbrt(3 * measure / (4 * std::numbers::pi));
      s += weights[d] * Envelope(dim, r, q);
    }
    return s;
  };
  Real lo = 0, hi = 1;
  while (sum(hi) > level && hi < 1e4) hi *= 2;
  for (int i = 0; i < 60; ++i) {
    const Real mid = (lo + hi) / 2;
    (sum(mid) > level ? lo : hi) = mid;
  }
  return hi;
}

// |det a| (n ≤ 6), by elimination with pivoting.
Real DeterminantOf(Matrix a, int n) {
  Real det = 1;
  for (int c = 0; c < n; ++c) {
    int pivot = c;
    for (int i = c + 1; i < n; ++i)
      if (std::fabs(a[i][c]) > std::fabs(a[pivot][c])) pivot = i;
    if (a[pivot][c] == 0) return 0;
    std::swap(a[pivot], a[c]);
    det *= a[c][c];
    for (int i = c + 1; i < n; ++i) {
      const Real f = a[i][c] / a[c][c];
      for (int j = c; j < n; ++j) a[i][j] -= f * a[c][j];
    }
  }
  return std::fabs(det);
}

// Cholesky factor (upper) of g; false when not positive definite.
bool Cholesky(const Matrix& g, int n, Matrix& r) {
  r = {};
  for (int i = 0; i < n; ++i)
    for (int j = i; j < n; ++j) {
      Real s = g[i][j];
      for (int k = 0; k < i; ++k) s -= r[k][i] * r[k][j];
      if (i == j) {
        if (!(s > 0)) return false;
        r[i][i] = std::sqrt(s);
      } else {
        r[i][j] = s / r[i][i];
      }
    }
  return true;
}

// The Fincke–Pohst search for every h with |A h|² ≤ bound, A's Gram factor
// r: h[n − 1] runs over an interval, and each index below over the interval
// its ellipsoid's section leaves at the indices above it.
struct LatticeSearch {
  const Matrix& r;
  int n;
  Real bound;

  // The interval of h[i] given the indices above it and their sum
  // partial_above; false when empty.
  bool Interval(const std::array<int, 6>& h, int i, Real partial_above, Real& centre, int& lo, int& hi) const {
    centre = 0;
    for (int j = i + 1; j < n; ++j) centre -= r[i][j] * h[j];
    centre /= r[i][i];
    const Real room = bound - partial_above;
    if (room < 0) return false;
    const Real half = std::sqrt(room) / r[i][i];
    lo = static_cast<int>(std::ceil(centre - half - 1e-12));
    hi = static_cast<int>(std::floor(centre + half + 1e-12));
    return lo <= hi;
  }

  // Every h with h[n − 1] = top, in ascending order of h[n − 1], …, h[0]
  // read from the last index, handed to visit(h); false when visit asks to stop.
  template <class Visit>
  bool Slab(int top, Visit&& visit) const {
    std::array<int, 6> h{}, hi{};
    std::array<Real, 6> centre{};
    std::array<Real, 7> partial{};  // partial[i]: the sum of the levels i and above
    int i = n - 1, lo = 0;
    if (!Interval(h, i, 0, centre[i], lo, hi[i]) || top < lo || top > hi[i]) return true;
    h[i] = hi[i] = top;
    for (;;) {
      const Real t = r[i][i] * (h[i] - centre[i]);
      partial[i] = partial[i + 1] + t * t;
      if (i == 0) {
        if (!visit(h)) return false;
      } else if (Interval(h, i - 1, partial[i], centre[i - 1], lo, hi[i - 1])) {
        h[--i] = lo;
        continue;
      }
      while (h[i] == hi[i]) {  // the next value, at the lowest level that has one
        h[i] = 0;
        if (++i == n) return true;
      }
      ++h[i];
    }
  }
};

}  // namespace

Refusal ComputeQuasiPattern(const QuasiModel& model, const ScatteringTable& table, Probe probe,
                            QuasiPatternRange range, int max_reflections, QuasiPattern& out) {
  if (!(range.kmax > 0 && range.kmax <= kMaxQuasiPatternK))
    return Refuse("a k range above 0 and at most ", static_cast<int>(kMaxQuasiPatternK), " 1/A");
  if (!(range.imin > 0 && range.imin <= 1)) return Refuse("an intensity minimum above 0 and at most 1");
  Hyperspace space;
  if (Refusal refused = Hyperspace::Make(model.embedding, space)) return refused;
  Frame frame;
  if (Refusal refused = MakeFrame(space, frame)) return refused;
  const Real cell = space.Covolume();
  if (!(cell > 0)) return Refuse("the model's lattice cell is not known");

  // The domains, their windows and scatterers; F(0) and the weights of the bound on |k⊥|.
  std::vector<Domain> domains(model.domains.size());
  std::vector<Real> weights;
  Real f0 = 0, total = 0;
  const Vector3 shift_perp = space.Internal(model.shift);
  for (std::size_t d = 0; d < domains.size(); ++d) {
    const OccupationDomain& od = model.domains[d];
    Domain& dom = domains[d];
    if (Refusal refused = MakeWindow(od, model.embedding, dom.window)) return refused;
    if (od.occupant != "point") {
      dom.factor = table.Find(od.occupant);
      if (!dom.factor) return Refuse("no scattering factor for ", od.occupant);
      if (probe == Probe::kNeutron && !dom.factor->neutron_known)
        return Refuse("no neutron scattering length for ", od.occupant);
    }
    dom.occupancy = od.occupancy;
    dom.b = od.has_b ? od.b : 0;
    dom.position = od.position;
    const Vector3 p_perp = space.Internal(od.position);
    for (int c = 0; c < 3; ++c) dom.internal_offset[c] = p_perp[c] + shift_perp[c];
    const Real w = ScatteringOf(dom, probe, 0) * dom.occupancy * dom.window.measure;
    f0 += w;
    total += std::fabs(w);
    weights.push_back(std::fabs(w));
  }
  if (!(std::fabs(f0) > 1e-12 * total)) return Refuse("the model scatters nothing forward (F(0) = 0)");
  const Real amplitude = std::sqrt(range.imin);
  const Real q = InternalBound(domains, weights, frame.internal, amplitude * std::fabs(f0));
  const Real k_edges = range.kmax * model.edge;  // |k∥| in inverse edges
  const Real rest_gamma = frame.rest == 1 ? space.RestCoordinate(0, model.shift) : 0;
  const Real scale = 1 / (cell * std::pow(model.edge, frame.external));

  // How many lattice points the search looks at: the reciprocal lattice's
  // density (|det M| per unit volume) over the cylinder |k∥| ≤ K, |k⊥| ≤ Q
  // (one step along the rest).
  Real looked = 1;
  for (const auto& [dim, radius] : {std::pair{frame.external, k_edges}, std::pair{frame.internal, q}})
    looked *= dim == 2 ? std::numbers::pi * radius * radius : dim == 3 ? 4 * std::numbers::pi * radius * radius * radius / 3 : 2 * radius;
  looked *= DeterminantOf(frame.coords, frame.n) * (frame.rest == 1 ? frame.rest_length : 1);
  if (!(looked <= kMaxLookedAt))
    return Refuse("some ", static_cast<int64_t>(std::min<Real>(looked, 1e18)), " lattice points to look at; a smaller k range or a larger minimum");

  // |A h|² = |k∥|²/K² + |k⊥|²/Q² (+ the rest over half its step, squared) ≤ 2 (3).
  Matrix a{};
  for (int c = 0; c < frame.n; ++c) {
    // The search's scales at least 1E-3 inverse edges, so that a tiny range keeps
    // the form well conditioned; the exact bounds are checked on each point.
    const Real s = c < frame.external                   ? std::max<Real>(k_edges, 1e-3)
                   : c < frame.external + frame.internal ? std::max<Real>(q, 1e-3)
                                                         : frame.rest_length / 2;
    for (int j = 0; j < frame.n; ++j) a[c][j] = frame.reciprocal[j][c] / s;
  }
  Matrix gram{}, r{};
  for (int i = 0; i < frame.n; ++i)
    for (int j = 0; j < frame.n; ++j)
      for (int c = 0; c < frame.n; ++c) gram[i][j] += a[c][i] * a[c][j];
  if (!Cholesky(gram, frame.n, r)) return Refuse("the reciprocal lattice is degenerate");

  QuasiPattern p;
  p.model = model;
  p.probe = probe;
  p.f0 = f0 * scale;
  p.q_max = q / model.edge;
  const Real imin_f2 = range.imin * f0 * f0;
  const Real amplitude_min = amplitude * std::fabs(f0);  // √imin_f2
  for (Domain& d : domains) {
    d.weight_varies = (d.factor && probe == Probe::kXray) || d.b != 0;
    d.weight = ScatteringOf(d, probe, 0) * d.occupancy;
  }

  // The reflection of h, when it is one: false when h lies outside the
  // range or is too weak. weights: room for the domains' f occ exp(−B s²).
  auto reflection = [&](const std::array<int, 6>& h, QuasiReflection& out_r, std::vector<Real>& weights) {
    Real coords[6] = {};  // the external ones first, which turn away half the points the search finds
    for (int c = 0; c < frame.n; ++c) {
      if (c == frame.external) {
        Real k2 = 0;
        for (int e = 0; e < frame.external; ++e) k2 += coords[e] * coords[e];
        if (k2 > k_edges * k_edges || k2 < 1e-20) return false;
      }
      for (int j = 0; j < frame.n; ++j)
        if (h[j] != 0) coords[c] += h[j] * frame.reciprocal[j][c];
    }
    Real k2 = 0, q2 = 0;
    for (int c = 0; c < frame.external; ++c) k2 += coords[c] * coords[c];
    for (int c = 0; c < frame.internal; ++c) q2 += coords[frame.external + c] * coords[frame.external + c];
    if (q2 > q * q) return false;
    Real rest_h = 0;
    if (frame.rest == 1) {  // one of the equals: the rest coordinate in [−step/2, step/2)
      rest_h = coords[frame.n - 1];
      if (rest_h < -frame.rest_length / 2 - 1e-9 || rest_h >= frame.rest_length / 2 - 1e-9) return false;
    }
    const Vector3 k_perp{coords[frame.external], frame.internal > 1 ? coords[frame.external + 1] : 0,
                         frame.internal > 2 ? coords[frame.external + 2] : 0};
    const Real s = std::sqrt(k2) / model.edge / 2;
    // First a bound on |F| from bounds on the transforms, which needs no
    // sine; its margin is far above the transforms' rounding.
    Real bound = 0, slack = 0;
    for (std::size_t i = 0; i < domains.size(); ++i) {
      const Domain& d = domains[i];
      weights[i] = d.weight_varies ? ScatteringOf(d, probe, s) * d.occupancy * std::exp(-d.b * s * s) : d.weight;
      bound += std::fabs(weights[i]) * WindowTransformBound(d.window, k_perp);
      slack += std::fabs(weights[i]) * d.window.measure;
    }
    if (bound * (1 + 1e-9) + 1e-9 * slack < amplitude_min) return false;
    Real f_re = 0, f_im = 0;
    for (std::size_t i = 0; i < domains.size(); ++i) {
      const Domain& d = domains[i];
      Real hp = 0;
      for (int j = 0; j < frame.n; ++j) hp += h[j] * d.position[j];
      Real turn = hp - rest_h * rest_gamma;
      for (int c = 0; c < 3; ++c) turn -= k_perp[c] * d.internal_offset[c];
      turn -= std::floor(turn);
      const Real weight = weights[i];
      const std::complex<Real> g = WindowTransform(d.window, k_perp);
      const Real c = weight * std::cos(kTwoPi * turn), sn = weight * std::sin(kTwoPi * turn);
      f_re += c * g.real() - sn * g.imag();
      f_im += c * g.imag() + sn * g.real();
    }
    const Real f2 = f_re * f_re + f_im * f_im;
    if (f2 < imin_f2) return false;
    out_r.h = h;
    for (int c = 0; c < frame.external; ++c) out_r.k[c] = coords[c] / model.edge;
    for (int c = 0; c < 3; ++c) out_r.k_perp[c] = k_perp[c] / model.edge;
    out_r.f = std::sqrt(f2) * scale;
    out_r.phase = std::atan2(f_im, f_re);
    out_r.intensity = f2 / (f0 * f0);
    return true;
  };

  // The slabs of the last index, taken in turn by the cores, each into its
  // own list; the lists joined in the slabs' order are what one core would
  // have found, whichever core took which.
  const LatticeSearch search{r, frame.n, frame.rest == 1 ? 3.0 : 2.0};
  std::array<int, 6> none{};
  Real centre = 0;
  int first = 0, last = -1;
  search.Interval(none, frame.n - 1, 0, centre, first, last);
  std::vector<std::vector<QuasiReflection>> slabs(static_cast<std::size_t>(std::max(0, last - first + 1)));
  std::atomic<int> next{0}, found{0};
  std::atomic<bool> too_many{false};
  auto work = [&] {
    QuasiReflection candidate;
    std::vector<Real> weights(domains.size());
    for (int slab; !too_many.load(std::memory_order_relaxed) && (slab = next++) < static_cast<int>(slabs.size());) {
      std::vector<QuasiReflection>& list = slabs[static_cast<std::size_t>(slab)];
      search.Slab(first + slab, [&](const std::array<int, 6>& h) {
        if (!reflection(h, candidate, weights)) return true;
        if (found++ >= max_reflections || too_many.load(std::memory_order_relaxed)) return !(too_many = true);
        list.push_back(candidate);
        return true;
      });
    }
  };
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::thread> threads;
  for (int t = 1; t < std::min({cores, 8, static_cast<int>(slabs.size())}); ++t) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  if (too_many) return Refuse("more than ", max_reflections, " reflections; a smaller k range or a larger minimum");
  std::size_t count = 0;
  for (const std::vector<QuasiReflection>& list : slabs) count += list.size();
  p.reflections.reserve(count);
  for (const std::vector<QuasiReflection>& list : slabs) p.reflections.insert(p.reflections.end(), list.begin(), list.end());
  auto length = [](const Vector3& v) { return v[0] * v[0] + v[1] * v[1] + v[2] * v[2]; };
  std::sort(p.reflections.begin(), p.reflections.end(), [&](const QuasiReflection& x, const QuasiReflection& y) {
    const Real lx = length(x.k), ly = length(y.k);
    if (std::fabs(lx - ly) > 1e-9 * (1 + lx)) return lx < ly;
    return x.h < y.h;
  });
  out = std::move(p);
  return {};
}

std::array<Real, 6> RecordIndices(const QuasiPattern& p, const QuasiReflection& r) {
  std::array<Real, 6> out{};
  switch (p.model.embedding.name) {
    case EmbeddingName::kDecagonal: {  // the record's e_i is the model's e_i less its level: h_i − Σh/5
      const int sum = r.h[0] + r.h[1] + r.h[2] + r.h[3] + r.h[4];
      for (int i = 0; i < 4; ++i) out[i] = static_cast<Real>(5 * r.h[i + 1] - sum) / 5;
      break;
    }
    case EmbeddingName::kOctagonal:
      for (int i = 0; i < 4; ++i) out[i] = r.h[i];
      break;
    default:
      for (int i = 0; i < 6; ++i) out[i] = r.h[i];
  }
  return out;
}

namespace {

int RecordDimension(const QuasiPattern& p) { return p.model.embedding.name == EmbeddingName::kIcosahedral ? 6 : 5; }

// |F| as its file holds it: six decimals, or ten significant digits when large.
Real WrittenF(Real f) {
  if (f < 1e9) return std::nearbyint(f * 1e6) / 1e6;
  char buffer[40];
  Real written = 0;
  std::from_chars(buffer, std::to_chars(buffer, buffer + 40, f, std::chars_format::general, 10).ptr, written);
  return written;
}

char* WriteReal(char* at, Real v, std::chars_format format, int precision) {
  return std::to_chars(at, at + 40, v, format, precision).ptr;
}

}  // namespace

Refusal QuasiPatternFileText(const QuasiPattern& p, std::string_view source, std::string& out) {
  const int matrix = p.model.embedding.name == EmbeddingName::kDecagonal    ? 14
                     : p.model.embedding.name == EmbeddingName::kOctagonal  ? 15
                     : p.model.embedding.name == EmbeddingName::kIcosahedral ? 13
                                                                             : 0;
  if (matrix == 0) return Refuse("a custom embedding matches no lattice of qmatrix.dat");
  const int n = RecordDimension(p);
  std::string text;
  text.reserve(96 * p.reflections.size() + 1024);
  text += "Diffraction pattern of ";
  text += source;
  text += " (" + p.model.title + "), ";
  text += p.probe == Probe::kXray ? "X-rays (F in electrons" : "neutrons (F in 10^-12 cm";
  text += p.model.embedding.external == 2 ? " per A^2),\n" : " per A^3),\n";
  text += "computed by Orvanta from the Fourier transforms of its windows. Each reflection: the ";
  text += std::to_string(n);
  text += " indices of the lattice record and |F|,\nthen kx ky kz and |k_perp| in 1/A, and I/I0 = |F|^2/|F(0)|^2.\n";
  char line[400];
  char* at = WriteReal(line, p.f0, std::chars_format::general, 10);
  text += "F(0) = ";
  text.append(line, at);
  text += "\n[DIMENSION]\n" + std::to_string(n) + "\n[LATTICE PARAMETERS]\n";
  at = WriteReal(line, p.model.edge, std::chars_format::general, 17);
  *at++ = ' ';
  at = WriteReal(at, p.model.edge, std::chars_format::general, 17);
  text.append(line, at);
  text += "\n[MATRIX NUMBER (DIRECT LATTICE)]\n" + std::to_string(matrix) + "\n[DATA]\n";
  for (const QuasiReflection& r : p.reflections) {
    at = line;
    const std::array<Real, 6> h = RecordIndices(p, r);
    for (int i = 0; i < n; ++i) {
      at = std::to_chars(at, at + 40, h[i]).ptr;  // the shortest text that reads back as the index
      *at++ = ' ';
    }
    at = WriteReal(at, WrittenF(r.f), std::chars_format::fixed, 6);
    *at++ = ' ', *at++ = ' ';
    for (Real v : r.k) *at++ = ' ', at = WriteReal(at, v, std::chars_format::fixed, 6);
    *at++ = ' ';
    at = WriteReal(at, std::sqrt(r.k_perp[0] * r.k_perp[0] + r.k_perp[1] * r.k_perp[1] + r.k_perp[2] * r.k_perp[2]),
                   std::chars_format::fixed, 6);
    *at++ = ' ';
    at = WriteReal(at, r.intensity, std::chars_format::general, 6);
    *at++ = '\n';
    text.append(line, at);
  }
  text += "[END]\n";
  out = std::move(text);
  return {};
}

DiffractionPattern AsDiffractionPattern(const QuasiPattern& p) {
  DiffractionPattern out;
  out.dimension = RecordDimension(p);
  out.a = out.c = p.model.edge;
  out.lattice_matrix = p.model.embedding.name == EmbeddingName::kDecagonal   ? 14
                       : p.model.embedding.name == EmbeddingName::kOctagonal ? 15
                                                                             : 13;
  out.lines.resize(p.reflections.size());
  for (std::size_t i = 0; i < p.reflections.size(); ++i) {
    Reflection& line = out.lines[i];
    const std::array<Real, 6> h = RecordIndices(p, p.reflections[i]);
    std::copy(h.begin(), h.end(), line.h);
    line.f = WrittenF(p.reflections[i].f);
    out.hmax = std::max({out.hmax, line.h[0], line.h[1], line.h[2], line.h[3], line.h[4], line.h[5]});
    out.fmin = std::min(out.fmin, line.f);
    out.fmax = std::max(out.fmax, line.f);
  }
  return out;
}

}  // namespace orv

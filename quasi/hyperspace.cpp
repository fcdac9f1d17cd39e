#include "quasi/hyperspace.h"

#include <cmath>

namespace orv {

namespace {

Real Dot(const Hyper& a, const Hyper& b, int n) {
  Real s = 0;
  for (int j = 0; j < n; ++j) s += a[j] * b[j];
  return s;
}

// v less its parts along the first `count` rows of basis (orthonormal).
Hyper Orthogonalised(Hyper v, const std::array<Hyper, 6>& basis, int count, int n) {
  for (int pass = 0; pass < 2; ++pass)  // twice, for rounding
    for (int b = 0; b < count; ++b) {
      const Real d = Dot(v, basis[b], n);
      for (int j = 0; j < n; ++j) v[j] -= d * basis[b][j];
    }
  return v;
}

// The determinant of a k×k matrix (k ≤ 6), by elimination with pivoting.
Real Determinant(std::array<std::array<Real, 6>, 6> a, int k) {
  Real det = 1;
  for (int c = 0; c < k; ++c) {
    int pivot = c;
    for (int r = c + 1; r < k; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    if (a[pivot][c] == 0) return 0;
    if (pivot != c) std::swap(a[pivot], a[c]), det = -det;
    det *= a[c][c];
    for (int r = c + 1; r < k; ++r) {
      const Real f = a[r][c] / a[c][c];
      for (int q = c; q < k; ++q) a[r][q] -= f * a[c][q];
    }
  }
  return det;
}

}  // namespace

Refusal Hyperspace::Make(const QuasiEmbedding& e, Hyperspace& out) {
  Hyperspace h;
  h.e_ = e;
  const int n = e.n, d = e.external + e.internal;
  if (n < 4 || n > 6 || d > n) return Refuse("an embedding of ", n, " vectors with ", d, " components");
  std::array<Hyper, 6> seen{};  // orthonormal basis of the columns
  for (int c = 0; c < d; ++c) {
    for (int j = 0; j < n; ++j)
      h.columns_[c][j] = c < e.external ? e.parallel[j][c] : e.perpendicular[j][c - e.external];
    Hyper v = Orthogonalised(h.columns_[c], seen, c, n);
    const Real length = std::sqrt(Dot(v, v, n));
    if (length < 1e-6) return Refuse("the embedding's components are not independent");
    for (int j = 0; j < n; ++j) seen[c][j] = v[j] / length;
  }
  for (int axis = 0; axis < n && h.rest_count_ < n - d; ++axis) {
    Hyper unit{};
    unit[axis] = 1;
    std::array<Hyper, 6> all = seen;
    for (int r = 0; r < h.rest_count_; ++r) all[d + r] = h.rest_[r];
    Hyper v = Orthogonalised(unit, all, d + h.rest_count_, n);
    const Real length = std::sqrt(Dot(v, v, n));
    if (length < 1e-6) continue;
    for (int j = 0; j < n; ++j) h.rest_[h.rest_count_][j] = v[j] / length;
    ++h.rest_count_;
  }
  out = h;
  return {};
}

Vector3 Hyperspace::External(const Hyper& x) const {
  Vector3 u{};
  for (int j = 0; j < e_.n; ++j)
    for (int k = 0; k < e_.external; ++k) u[k] += x[j] * e_.parallel[j][k];
  return u;
}

Vector3 Hyperspace::Internal(const Hyper& x) const {
  Vector3 u{};
  for (int j = 0; j < e_.n; ++j)
    for (int k = 0; k < e_.internal; ++k) u[k] += x[j] * e_.perpendicular[j][k];
  return u;
}

Real Hyperspace::RestSquared(const Hyper& x) const {
  Real s = 0;
  for (int r = 0; r < rest_count_; ++r) {
    const Real d = Dot(x, rest_[r], e_.n);
    s += d * d;
  }
  return s;
}

Real Hyperspace::RestCoordinate(int r, const Hyper& x) const { return Dot(x, rest_[r], e_.n); }

Hyper Hyperspace::WithoutRest(Hyper x) const { return Orthogonalised(x, rest_, rest_count_, e_.n); }

// sqrt(det(MᵀM)) is the volume of the image of a unit cell of the column
// space; the lattice points in that space have a cell of the length of the
// shortest whole vector along the rest (when the rest is one direction).
Real Hyperspace::Covolume() const {
  const int n = e_.n, d = e_.external + e_.internal;
  std::array<std::array<Real, 6>, 6> gram{};
  for (int a = 0; a < d; ++a)
    for (int b = 0; b < d; ++b) gram[a][b] = Dot(columns_[a], columns_[b], n);
  const Real image = std::sqrt(std::fabs(Determinant(gram, d)));
  if (rest_count_ == 0) return image;
  if (rest_count_ > 1) return 0;
  Real largest = 0;
  for (int j = 0; j < n; ++j) largest = std::max(largest, std::fabs(rest_[0][j]));
  for (int k = 1; k <= 12; ++k) {  // the rest direction times k/largest whole?
    bool whole = true;
    Real length = 0;
    for (int j = 0; j < n; ++j) {
      const Real v = rest_[0][j] / largest * k;
      whole = whole && std::fabs(v - std::round(v)) < 1e-9;
      length += v * v;
    }
    if (whole) return image * std::sqrt(length);
  }
  return 0;
}

}  // namespace orv

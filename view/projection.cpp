#include "view/projection.h"

#include <algorithm>
#include <span>

namespace orv {

namespace {

// Component k (1-based, as the indices are stored) of t; 0 for an index out of range.
Real Component(const Real (&t)[6], int k) { return (k >= 1 && k <= 6) ? t[k - 1] : 0.0; }

// t_i := Σ_j M[j][i] · c_j, each partial sum stored after its term, j ascending.
template <typename Matrix>
void Multiply(std::span<const Real> held, const Matrix& m, int n, Real (&t)[6]) {
  Real c[6] = {};  // the components past the stride are 0
  std::copy_n(held.begin(), std::min<std::size_t>(held.size(), 6), c);
  for (int i = 0; i < 6; ++i) t[i] = 0.0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) t[i] = t[i] + m[j][i] * c[j];
}

void ProjectCrystal(const Lattice& lattice, const Settings& s, VectorStore& store) {
  const Matrix3 m = s.reciprocal ? lattice.reciprocal_basis : lattice.direct_basis;
  for (VectorNode& v : store.vectors) {
    Real t[6];
    Multiply(store.Components(v), m, 3, t);
    v.x = t[0];
    v.y = t[1];
    v.z = t[2];
  }
}

void ProjectQuasicrystal(const Lattice& lattice, const Settings& s, VectorStore& store) {
  const Matrix6 m = s.reciprocal ? lattice.reciprocal_lattice : lattice.direct_lattice;
  const int n = s.dimension;
  const auto& ext = lattice.external_index;
  const auto& in = lattice.internal_index;
  if (n != 5 && n != 6) return;  // no projection formula: the points stay
  for (VectorNode& v : store.vectors) {
    Real t[6];
    Multiply(store.Components(v), m, n, t);
    if (s.external_space) {
      v.x = Component(t, ext[0]);
      v.y = Component(t, ext[1]);
      v.z = Component(t, ext[2]);
    } else if (n == 5) {  // the internal space of five dimensions is a plane, shown at depth 0
      v.x = 0.0;
      v.y = Component(t, in[0]);
      v.z = Component(t, in[1]);
    } else {
      v.x = Component(t, in[0]);
      v.y = Component(t, in[1]);
      v.z = Component(t, in[2]);
    }
  }
}

}  // namespace

void ProjectVectors(const Lattice& lattice, const Settings& s, VectorStore& store) {
  if (s.higher_dimensional) ProjectQuasicrystal(lattice, s, store);
  else ProjectCrystal(lattice, s, store);
}

std::array<Real, 6> TransformedComponents(const Workspace& ws, const VectorNode& v) {
  Real t[6] = {};
  const Settings& s = ws.settings;
  if (!s.higher_dimensional)
    Multiply(ws.store.Components(v), s.reciprocal ? ws.lattice.reciprocal_basis : ws.lattice.direct_basis, 3, t);
  else if (s.dimension == 5 || s.dimension == 6)
    Multiply(ws.store.Components(v), s.reciprocal ? ws.lattice.reciprocal_lattice : ws.lattice.direct_lattice,
             s.dimension, t);
  return {t[0], t[1], t[2], t[3], t[4], t[5]};
}

void ProjectPicture(Workspace& ws) {
  if (ws.store.vectors.empty()) return;
  ProjectVectors(ws.lattice, ws.settings, ws.store);
  ws.view.picture_up_to_date = false;
}

}  // namespace orv

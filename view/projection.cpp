#include "view/projection.h"

namespace orv {

namespace {

// Component k (1-based, as the indices are stored) of t; 0 for an index out of range.
Real Component(const Real (&t)[6], int k) { return (k >= 1 && k <= 6) ? t[k - 1] : 0.0; }

// t_i := Σ_j M[j][i] · c_j, each partial sum stored after its term, j ascending.
template <typename Matrix>
void Multiply(const VectorNode& v, const Matrix& m, int n, Real (&t)[6]) {
  for (int i = 0; i < 6; ++i) t[i] = 0.0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) t[i] = t[i] + m[j][i] * v.c[j];
}

void ProjectCrystal(const Lattice& lattice, const Settings& s, VectorStore& store) {
  const Matrix3 m = s.reciprocal ? lattice.reciprocal_basis : lattice.direct_basis;
  for (VectorNode& v : store.vectors) {
    Multiply(v, m, 3, v.t);
    v.x = v.t[0];
    v.y = v.t[1];
    v.z = v.t[2];
  }
}

void ProjectQuasicrystal(const Lattice& lattice, const Settings& s, VectorStore& store) {
  const Matrix6 m = s.reciprocal ? lattice.reciprocal_lattice : lattice.direct_lattice;
  const int n = s.dimension;
  const auto& ext = lattice.external_index;
  const auto& in = lattice.internal_index;
  for (VectorNode& v : store.vectors) {
    if (n != 5 && n != 6) {  // no projection formula: t is zero, the point stays
      for (Real& t : v.t) t = 0.0;
      continue;
    }
    Multiply(v, m, n, v.t);
    if (s.external_space) {
      v.x = Component(v.t, ext[0]);
      v.y = Component(v.t, ext[1]);
      v.z = Component(v.t, ext[2]);
    } else if (n == 5) {  // the internal space of five dimensions is a plane, shown at depth 0
      v.x = 0.0;
      v.y = Component(v.t, in[0]);
      v.z = Component(v.t, in[1]);
    } else {
      v.x = Component(v.t, in[0]);
      v.y = Component(v.t, in[1]);
      v.z = Component(v.t, in[2]);
    }
  }
}

}  // namespace

void ProjectVectors(const Lattice& lattice, const Settings& s, VectorStore& store) {
  if (s.higher_dimensional) ProjectQuasicrystal(lattice, s, store);
  else ProjectCrystal(lattice, s, store);
}

void ProjectPicture(Workspace& ws) {
  if (ws.store.vectors.empty()) return;
  ProjectVectors(ws.lattice, ws.settings, ws.store);
  ws.view.picture_up_to_date = false;
}

}  // namespace orv

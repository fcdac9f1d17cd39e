#include "lattice/transform.h"

#include "lattice/bases.h"
#include "view/projection.h"

namespace orv {

Refusal TransformVectors(Workspace& ws) {
  Matrix6 t{};
  int m = 0;
  // Lengths 1: "/a" and "c" of a five-dimensional record both stand for 1.
  if (Refusal refusal = BuildLatticeMatrix(ws.matrix_table, ws.settings.transformation_matrix, 1.0, 1.0, t, m))
    return refusal;
  if (m < 1 || m > 6) return Refuse("Transformation matrix has no usable dimension !");
  auto product = [&](const VectorNode& v, Real (&y)[6]) {
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < m; ++j) y[i] = y[i] + t[i][j] * v.c[j];
  };
  // A product that is not finite could not be saved and read back: refused
  // before any vector changes.
  for (const VectorNode& v : ws.store.vectors) {
    Real y[6] = {};
    product(v, y);
    if (!AllFinite(y)) return NotFinite();
  }
  for (VectorNode& v : ws.store.vectors) {
    Real y[6] = {};
    product(v, y);
    for (int k = 0; k < 6; ++k) v.c[k] = y[k];
  }
  ProjectVectors(ws.lattice, ws.settings, ws.store);
  ws.view.picture_up_to_date = false;
  return {};
}

}  // namespace orv

#include "lattice/transform.h"

#include <algorithm>
#include <span>
#include <vector>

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
      for (int j = 0; j < m; ++j) y[i] = y[i] + t[i][j] * ws.store.Component(v, j);
  };
  // A product that is not finite could not be saved and read back: refused
  // before any vector changes.
  for (const VectorNode& v : ws.store.vectors) {
    Real y[6] = {};
    product(v, y);
    if (!AllFinite(y)) return NotFinite();
  }
  // The products replace the components; those past m are 0, so m are held.
  std::vector<Real> products;
  products.reserve(ws.store.vectors.size() * m);
  for (const VectorNode& v : ws.store.vectors) {
    Real y[6] = {};
    product(v, y);
    products.insert(products.end(), y, y + m);
  }
  ws.store.Reshape(m);
  for (std::size_t i = 0; i < ws.store.vectors.size(); ++i) {
    std::span<Real> c = ws.store.Components(ws.store.vectors[i]);
    std::copy_n(products.begin() + i * m, std::min<std::size_t>(m, c.size()), c.begin());
  }
  ProjectVectors(ws.lattice, ws.settings, ws.store);
  ws.view.picture_up_to_date = false;
  return {};
}

}  // namespace orv

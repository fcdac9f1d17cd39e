/*
 * Places vectors by running their lattice components through a Projection, which copies the matrix
 * and indices it needs when constructed. Changes to the lattice or settings therefore show only
 * after projecting again.
 */
#include "view/projection.h"

#include <cmath>

namespace orv {

void ShowPlaneFaceOn(Lattice& lattice, const Settings& s, std::size_t count,
                     const std::function<std::span<const Real>(std::size_t)>& components) {
  if (!s.higher_dimensional || s.dimension != 5 || count == 0) return;
  const int axis = lattice.external_index[2];
  if (axis < 1 || axis > 5) return;
  const Projection place(lattice, s);
  for (std::size_t i = 0; i < count; ++i) {
    const std::array<Real, 6> t = place.Transformed(components(i));
    Real size = 0;
    for (Real c : t) size = std::max(size, std::abs(c));
    // The tolerance grows with the point's own size, and the negated test also gives up on NaN.
    if (!(std::abs(t[axis - 1]) <= 1e-9 * (1 + size))) return;
  }
  // Indices {1, 2, 3} become {3, 1, 2}: the flat component moves to x, the depth.
  lattice.external_index = {axis, lattice.external_index[0], lattice.external_index[1]};
}

void ProjectVectors(const Lattice& lattice, const Settings& s, VectorStore& store) {
  const Projection place(lattice, s);
  for (VectorNode& v : store.vectors) place(v, store.Components(v));
}

std::array<Real, 6> TransformedComponents(const Workspace& ws, const VectorNode& v) {
  return Projection(ws.lattice, ws.settings).Transformed(ws.store.Components(v));
}

void ProjectPicture(Workspace& ws) {
  if (ws.store.vectors.empty()) return;
  ProjectVectors(ws.lattice, ws.settings, ws.store);
  ws.view.picture_up_to_date = false;
}

}  // namespace orv

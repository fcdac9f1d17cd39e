#include "view/projection.h"

namespace orv {

void ProjectVectors(const Lattice& lattice, const Settings& s, VectorStore& store) {
  const Projection place(lattice, s);
  for (VectorNode& v : store.vectors) place(v, store.Components(v));
}

std::array<Real, 6> TransformedComponents(const Workspace& ws, const VectorNode& v) {
  const Settings& s = ws.settings;
  if (s.higher_dimensional && s.dimension != 5 && s.dimension != 6) return {};  // no formula
  return Projection(ws.lattice, s).Transformed(ws.store.Components(v));
}

void ProjectPicture(Workspace& ws) {
  if (ws.store.vectors.empty()) return;
  ProjectVectors(ws.lattice, ws.settings, ws.store);
  ws.view.picture_up_to_date = false;
}

}  // namespace orv

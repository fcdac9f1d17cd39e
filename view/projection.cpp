#include "view/projection.h"

namespace orv {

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

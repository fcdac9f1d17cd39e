/*
 * Finds the vector under a pixel and words the message line for an atom. With a scene, the pixel
 * is tested against each atom's drawn outline and the greatest depth wins; without one, the
 * nearest mapped point is taken. Both read positions left by the last mapping, so they answer for
 * that frame.
 */
#include "view/pick.h"

#include <cstdio>

namespace orv {

namespace {

// Whether the atom as drawn (row by row, AtomRow's spans) covers the pixel.
bool AtomHolds(const SceneAtom& atom, int x, int y) {
  const int dy = y - atom.centre.y;
  if (dy < -AtomHalfHeight(atom) || dy > AtomHalfHeight(atom)) return false;
  int dx1 = 0, dx2 = 0;
  if (!AtomRow(atom, dy, dx1, dx2)) return false;
  const int dx = x - atom.centre.x;
  return dx >= dx1 && dx <= dx2;
}

int PickAtom(const StructureScene& scene, int x, int y) {
  const SceneAtom* front = nullptr;
  for (const SceneAtom& atom : scene.atoms)
    if (AtomHolds(atom, x, y) && (!front || atom.depth > front->depth)) front = &atom;
  return front ? front->number : 0;
}

int PickPoint(const Workspace& ws, int x, int y) {
  // One more than the squared reach, because the comparison below is strict: 4 pixels straight
  // across (16) still picks, while 4 across and 1 down (17) does not.
  int best = 0, best_distance = kPickReach * kPickReach + 1;
  for (const VectorNode& v : ws.store.vectors) {
    // A point behind the eye is stored at screen (0, 0) and would otherwise be picked in that
    // corner.
    if (!v.active || v.behind_eye || (v.x < 0 && !ws.settings.show_rear)) continue;
    const int dx = v.screen_x - x, dy = v.screen_y - y;
    const int distance = dx * dx + dy * dy;
    if (distance < best_distance) best = v.number, best_distance = distance;
  }
  return best;
}

}  // namespace

int PickVectorAt(const Workspace& ws, const StructureScene* scene, int x, int y) {
  return scene ? PickAtom(*scene, x, y) : PickPoint(ws, x, y);
}

std::string DescribeAtom(const Workspace& ws, int number, std::size_t columns) {
  const VectorNode* v = ws.store.FindVector(number);
  const StructureAtom* atom = v ? AtomOfVector(ws, *v) : nullptr;
  if (!atom || atom->site < 0 || static_cast<size_t>(atom->site) >= ws.structure.data.sites.size()) return "";
  const AtomSite& site = ws.structure.data.sites[atom->site];
  char place[64];
  // + 0.0: a coordinate of −0 reads 0.0000.
  std::snprintf(place, sizeof place, " %.4f %.4f %.4f", atom->f[0] + 0.0, atom->f[1] + 0.0, atom->f[2] + 0.0);
  const std::string full = site.label + " " + site.element + place;
  const bool named_by_label = !site.element.empty() && site.label.starts_with(site.element);
  // "Sr1 Sr 1.0000 1.0000 0.0000" takes 27 characters; with 25 columns the 24 without the element
  // are returned.
  return full.size() > columns && named_by_label ? site.label + place : full;
}

}  // namespace orv

// The windows of cut and project: a convex polygon or polyhedron (as the
// half-spaces of its hull) or a disc / ball in internal space, and the one
// rule that decides a point on the boundary.
#pragma once
#include <array>
#include <vector>

#include "model/refusal.h"
#include "quasi/quasi_model.h"

namespace orv {

// Boundary rule: u is inside when u − εt is strictly inside for every small
// enough ε > 0, t being the fixed generic direction below. So a boundary is
// half-open: of two windows that meet along a face, a point on it belongs to
// exactly one. "On the boundary" means within kWindowTolerance (in edges).
constexpr Real kWindowTolerance = 1e-9;
constexpr Vector3 kTieDirection{0.8061, 0.4533, 0.3803};  // normalised where used

struct HalfSpace {
  Vector3 normal{};  // unit, outward
  Real offset = 0;   // inside: normal · u < offset
};

struct Window {
  int dim = 2;                   // 2 or 3
  bool ball = false;
  Real radius = 0;               // ball
  std::vector<HalfSpace> faces;  // convex
  std::vector<Vector3> corners;  // convex: the hull's vertices (a polygon's in order)
  // A polyhedron's: the corners of faces[f], counter-clockwise seen from outside.
  std::vector<std::vector<Vector3>> face_corners;
  // A projected hypercube's: the edge vectors e_j⊥ of the zonotope
  // Σ_j [−½, ½] e_j⊥ it is (empty for other windows).
  std::vector<Vector3> generators;
  // Its tiles, one parallelogram or parallelepiped Σ_{k∈S} [−½, ½] g_k +
  // Σ_{l∉S} ±½ g_l for every dim generators S that span the space; which
  // half of each other generator a tile takes does not depend on q, so they
  // are worked out once here. Empty when no lift told every sign apart (the
  // hull's form serves then).
  struct Tile {
    std::array<int, 3> spans{};  // S (dim of them)
    Real size = 0;               // |det g_S|
    int others = 0;              // how many generators are not in S
    std::array<int, 4> other{};  // them: 2l for +½ g_l, 2l + 1 for −½ g_l
  };
  std::vector<Tile> tiles;
  Real circumradius = 0;         // about 0
  Real measure = 0;              // area or volume, in edges²/edges³

  bool Contains(const Vector3& u) const;
};

// The window of a domain for an embedding: a hypercube needs an embedding
// whose external and internal dimensions add up to n. Refused for too few
// vertices or a hull of no area / volume.
Refusal MakeWindow(const OccupationDomain& domain, const QuasiEmbedding& embedding, Window& out);

// The convex hull of points (the first dim components used), as a window.
Refusal ConvexWindow(const std::vector<Vector3>& points, int dim, Window& out);

}  // namespace orv

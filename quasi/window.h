// The windows of cut and project: a convex polygon or polyhedron (as the
// half-spaces of its hull) or a disc / ball in internal space, and the one
// rule that decides a point on the boundary.
#pragma once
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

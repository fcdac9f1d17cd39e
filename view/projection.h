// Lattice components to the Cartesian coordinates of the picture.
#pragma once
#include <algorithm>
#include <array>
#include <functional>
#include <span>

#include "model/workspace.h"

namespace orv {

// The point of a vector from its lattice components, in the space the flags
// choose (direct or reciprocal, external or internal): t = c · M, then the
// components of t that space shows. Given whole so that a list being built
// can place every node as it is made.
class Projection {
 public:
  Projection(const Lattice& lattice, const Settings& s)
      : higher_dimensional_(s.higher_dimensional),
        n_(s.higher_dimensional ? s.dimension : 3),
        formula_(!higher_dimensional_ || n_ == 5 || n_ == 6),
        external_space_(s.external_space),
        external_(lattice.external_index),
        internal_(lattice.internal_index) {
    if (!higher_dimensional_) {
      const Matrix3& m = s.reciprocal ? lattice.reciprocal_basis : lattice.direct_basis;
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) m_[j][i] = m[j][i];
      if (!s.reciprocal) centre_ = lattice.picture_centre;
    } else {
      m_ = s.reciprocal ? lattice.reciprocal_lattice : lattice.direct_lattice;
    }
  }

  void operator()(VectorNode& v, std::span<const Real> held) const {
    if (!formula_) return;  // no projection formula: the point stays
    const std::array<Real, 6> t = Transformed(held);
    if (!higher_dimensional_ || external_space_) {
      v.x = Pick(t, higher_dimensional_ ? external_[0] : 1) - centre_[0];
      v.y = Pick(t, higher_dimensional_ ? external_[1] : 2) - centre_[1];
      v.z = Pick(t, higher_dimensional_ ? external_[2] : 3) - centre_[2];
    } else if (n_ == 5) {  // the internal space of five dimensions is a plane, shown at depth 0
      v.x = 0.0;
      v.y = Pick(t, internal_[0]);
      v.z = Pick(t, internal_[1]);
    } else {
      v.x = Pick(t, internal_[0]);
      v.y = Pick(t, internal_[1]);
      v.z = Pick(t, internal_[2]);
    }
  }

  // t_i := Σ_j M[j][i] · c_j, each partial sum stored after its term, j
  // ascending; 0 where there is no projection formula.
  std::array<Real, 6> Transformed(std::span<const Real> held) const {
    Real c[6] = {};  // the components past the stride are 0
    std::copy_n(held.begin(), std::min<std::size_t>(held.size(), 6), c);
    std::array<Real, 6> t{};
    if (!formula_) return t;
    for (int i = 0; i < n_; ++i)
      for (int j = 0; j < n_; ++j) t[i] = t[i] + m_[j][i] * c[j];
    return t;
  }

 private:
  // Component k (1-based, as the indices are stored) of t; 0 for an index out of range.
  static Real Pick(const std::array<Real, 6>& t, int k) { return (k >= 1 && k <= 6) ? t[k - 1] : 0.0; }

  bool higher_dimensional_;
  int n_;
  bool formula_;  // a crystal, or a lattice of five or six dimensions
  bool external_space_;
  std::array<int, 3> external_, internal_;
  Matrix6 m_{};
  std::array<Real, 3> centre_{};  // subtracted from a crystal's points in direct space
};

// A five-dimensional picture with no extent along its periodic axis (a plane
// quasicrystal: a tiling's patch, its diffraction pattern) would be seen
// edge-on, as a line: its external space is shown face-on instead, the
// periodic axis towards the viewer (lattice.external_index turned; "Choose
// Components" can choose otherwise). `count` points, point i's components
// components(i).
void ShowPlaneFaceOn(Lattice& lattice, const Settings& s, std::size_t count,
                     const std::function<std::span<const Real>(std::size_t)>& components);

// Every vector's point, as Projection gives it. Undoes any rotation of the picture.
void ProjectVectors(const Lattice& lattice, const Settings& s, VectorStore& store);
// The same on the Workspace's picture, then marked out of date. With no
// vectors nothing changes.
void ProjectPicture(Workspace& ws);
// The transformed components t of one vector of the picture, as the
// projection works them out (0 where it has no formula).
std::array<Real, 6> TransformedComponents(const Workspace& ws, const VectorNode& v);

}  // namespace orv

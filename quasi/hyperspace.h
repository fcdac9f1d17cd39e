// The n-dimensional space of a quasicrystal model split by its embedding:
// external (parallel) space, internal (perpendicular) space and, when these
// two together have fewer than n dimensions, the rest that neither sees (for
// the decagonal embedding of Z^5, the body diagonal: a point's level Σm).
#pragma once
#include "model/refusal.h"
#include "quasi/quasi_model.h"

namespace orv {

class Hyperspace {
 public:
  // Refused when the embedding's columns are not independent (some
  // direction of external or internal space is seen twice).
  static Refusal Make(const QuasiEmbedding& embedding, Hyperspace& out);

  Vector3 External(const Hyper& x) const;  // Σ x_j e_j∥, in edges
  Vector3 Internal(const Hyper& x) const;  // Σ x_j e_j⊥, in edges
  Real RestSquared(const Hyper& x) const;
  Real RestCoordinate(int r, const Hyper& x) const;  // x along rest direction r (0 to rest_dimension() − 1)  // squared length of x's part that neither space sees
  Hyper WithoutRest(Hyper x) const;       // x less its part along the rest
  int rest_dimension() const { return rest_count_; }
  // The volume of the cell of the lattice points that lie in external plus
  // internal space (for a rest: those of one level), in edges^(n − rest);
  // 0 when it is not known (a rest other than one rational direction).
  Real Covolume() const;
  const QuasiEmbedding& embedding() const { return e_; }

 private:
  QuasiEmbedding e_;
  int rest_count_ = 0;
  std::array<Hyper, 6> rest_{};  // orthonormal
  std::array<Hyper, 6> columns_{};  // the embedding's columns, external ones first
};

}  // namespace orv

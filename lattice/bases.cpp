// The crystal bases from the lattice parameters, the lattice matrices of the
// higher-dimensional description from the matrix table, and their reciprocals.
#include "lattice/bases.h"

#include <cmath>
#include <iostream>

#include "lattice/matrix_table.h"

namespace orv {

namespace {

using Extended = long double;

const char* const kSingular = "Lattice matrix is singular !";
const char* const kImpossibleAngles = "Impossible lattice angles !";

}  // namespace

Refusal BuildCrystalBases(const Settings& s, Lattice& lattice) {
  const Extended alpha = s.alpha * kDegree, beta = s.beta * kDegree, gamma = s.gamma * kDegree;
  const Extended sin_alpha = std::sin(alpha), cos_alpha = std::cos(alpha);
  const Extended sin_beta = std::sin(beta), cos_beta = std::cos(beta);
  // Guards the division below; α = 0 is refused here.
  if (sin_alpha == 0) return Refuse(kImpossibleAngles);
  const Extended q = (std::cos(gamma) - cos_alpha * cos_beta) / sin_alpha;
  // With a scaled to length 1, its z component is cos β and its y component q, which makes a·b
  // come out as cos γ; this is what is left for x². For α = β = 90, γ = 120, q is about -0.5 and
  // the square 0.75. For α = β = 30, γ = 90, q is about -1.5 and the square -2, so the angles are
  // refused.
  const Extended square = sin_beta * sin_beta - q * q;
  if (!(square >= 0)) return Refuse(kImpossibleAngles);  // also NaN: no such parallelepiped

  // c along z, b in the y-z plane.
  Matrix3 direct{};
  direct[0] = {static_cast<Real>(s.a * std::sqrt(square)), static_cast<Real>(s.a * q),
               static_cast<Real>(s.a * cos_beta)};
  direct[1] = {0, static_cast<Real>(s.b * sin_alpha), static_cast<Real>(s.b * cos_alpha)};
  direct[2] = {0, 0, s.c};
  Matrix3 inverse;
  // A square of 0 passes the test above but gives a flat cell, as a zero length does; such a basis
  // has no inverse. Nothing is written to lattice before this point.
  if (!Invert3(direct, inverse)) return Refuse(kSingular);
  lattice.direct_basis = direct;
  lattice.picture_centre = {};
  // The transpose makes row i of the reciprocal basis times row j of the direct one 1 for i = j
  // and 0 otherwise, with no factor 2π.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) lattice.reciprocal_basis[i][j] = inverse[j][i];
  return {};
}

Refusal BuildLatticeMatrix(MatrixTable& table, int number, Real a, Real c, Matrix6& d, int& n) {
  MatrixTable next = table;
  if (Refusal refusal = ReadMatrixRecordFile(number, a, c, next)) return refusal;
  // A symbolic record comes with the scale factor already applied.
  const Real factor = next.symbolic ? a : a * next.scale;
  // Starts at zero, so rows and columns past the record's dimension are 0 in d.
  Matrix6 built{};
  for (int i = 0; i < next.dimension; ++i)
    for (int j = 0; j < next.dimension; ++j) built[i][j] = factor * next.values[i][j];
  table = next;
  d = built;
  n = next.dimension;
  return {};
}

Refusal MatrixInversion(MatrixTable& table, int number, int n, Real a, Real c, Matrix6& r) {
  MatrixTable next = table;
  Matrix6 direct;
  int m = 0;
  if (Refusal refusal = BuildLatticeMatrix(next, number, a, c, direct, m)) return refusal;
  // A mismatch is only reported, and the work goes on with the caller's n. SetUpLattice takes n
  // from the same record, so the two agree there.
  if (m != n) {
    const char* line = "Error in MATRIXINVERSION: dimension incorrect !!";
    std::cout << line << std::endl;
    std::cerr << line << std::endl;
  }
  if (n < 1 || n > 6) return Refuse(kSingular);  // nothing of that size to invert

  WorkMatrix work{};
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) work[i][j] = direct[i][j];
  if (!GaussJordan(work, n)) return Refuse(kSingular);
  table = next;
  // Only the n × n block is written; the rest of r keeps its earlier values.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) r[i][j] = work[j][i];
  return {};
}

LatticeSetUp SetUpLattice(const Settings& s, const Lattice& before, const MatrixTable& table) {
  LatticeSetUp out{{}, before, s.dimension, table};
  if (!s.higher_dimensional) {
    out.refusal = BuildCrystalBases(s, out.lattice);
    if (out.refusal) return out;
  } else {
    int n = 0;
    // This first read supplies n, which MatrixInversion needs when it reads the same record again.
    out.refusal = BuildLatticeMatrix(out.table, s.lattice_matrix, s.a, s.c, out.lattice.direct_lattice, n);
    if (out.refusal) return out;
    // Only five and six dimensions have a projection into external and internal space.
    if (n != 5 && n != 6) {
      out.refusal = Refuse("Lattice matrix #", s.lattice_matrix, " must have dimension 5 or 6 !");
      return out;
    }
    out.dimension = n;
    out.refusal = MatrixInversion(out.table, s.lattice_matrix, n, s.a, s.c, out.lattice.reciprocal_lattice);
    if (out.refusal) return out;
  }

  // The indices count from 1, and 0 fills the unused third internal place in five dimensions.
  // Other dimensions keep the indices of the lattice before.
  if (out.dimension == 5) {
    out.lattice.external_index = {1, 2, 5};
    out.lattice.internal_index = {3, 4, 0};
  } else if (out.dimension == 6) {
    out.lattice.external_index = {1, 2, 3};
    out.lattice.internal_index = {4, 5, 6};
  }
  return out;
}

LatticeSetUp SetUpLatticeOfFile(std::string_view name, int dimension, const Settings& s, const Lattice& before,
                                const MatrixTable& table) {
  LatticeSetUp set_up = SetUpLattice(s, before, table);
  // A refusal of the set-up itself comes first, since its dimension means nothing then.
  if (!set_up.refusal && set_up.dimension != dimension)
    set_up.refusal = Refuse(name, ": dimension ", dimension, ", lattice matrix #", s.lattice_matrix, " has ",
                            set_up.dimension, " !");
  return set_up;
}

// Does not look at set_up.refusal, so callers must test it first. The table is moved out and
// set_up is spent afterwards.
void CommitLattice(Workspace& ws, LatticeSetUp&& set_up) {
  ws.lattice = set_up.lattice;
  ws.settings.dimension = set_up.dimension;
  ws.matrix_table = std::move(set_up.table);
}

Refusal SetUpLattice(Workspace& ws) {
  LatticeSetUp set_up = SetUpLattice(ws.settings, ws.lattice, ws.matrix_table);
  if (set_up.refusal) return set_up.refusal;
  CommitLattice(ws, std::move(set_up));
  return {};
}

}  // namespace orv

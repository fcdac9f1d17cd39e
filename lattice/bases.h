// The four basis matrices: crystal bases from a, b, c, α, β, γ, and the
// lattice matrices of a quasicrystal from a record of the matrix table.
// Every function may refuse with the text of a message box; the set-up computes a new Lattice that the caller commits only on success.
#pragma once
#include <string>
#include <string_view>

#include "model/refusal.h"
#include "model/workspace.h"

namespace orv {

constexpr Real kDegree = 0.01745329;  // degrees to radians, as the lattice set-up uses it

// The direct and reciprocal basis 3x3 of s into lattice (untouched on a refusal).
Refusal BuildCrystalBases(const Settings& s, Lattice& lattice);
// D := a × scale × value of record `number`; n := its dimension (3..6).
Refusal BuildLatticeMatrix(MatrixTable& table, int number, Real a, Real c, Matrix6& d, int& n);
// R[0..n−1][0..n−1] := transpose of the inverse of the direct lattice matrix of record `number`.
Refusal MatrixInversion(MatrixTable& table, int number, int n, Real a, Real c, Matrix6& r);
// What the lattice set-up makes of the settings: the lattice (the bases of
// the description, the rest kept from the lattice before, and the component
// indices for dimensions 5 and 6), the description's dimension (the lattice
// matrix's own in higher dimensions) and the table reader's state after it;
// or a refusal, and then nothing else counts.
struct LatticeSetUp {
  Refusal refusal;
  Lattice lattice;
  int dimension = 3;
  MatrixTable table;
};
LatticeSetUp SetUpLattice(const Settings& s, const Lattice& before, const MatrixTable& table);
// The set-up for a file that states its dimension: refused as well when the
// description's dimension is another ("NAME: dimension D, lattice matrix #M has K !").
LatticeSetUp SetUpLatticeOfFile(std::string_view name, int dimension, const Settings& s, const Lattice& before,
                                const MatrixTable& table);
// A successful set-up into the Workspace: lattice, dimension, table state.
void CommitLattice(Workspace& ws, LatticeSetUp&& set_up);
// Sets up the lattice of ws.settings and commits it; on a refusal ws is unchanged.
Refusal SetUpLattice(Workspace& ws);

}  // namespace orv

// The four basis matrices: crystal bases from a, b, c, α, β, γ, and the
// lattice matrices of a quasicrystal from a record of the matrix table.
// Every function returns "" on success or the message box text of a refusal;
// on a refusal the Workspace's matrices keep their previous values.
#pragma once
#include <string>

#include "model/workspace.h"

namespace orv {

constexpr Real kDegree = 0.01745329;  // degrees to radians, as the lattice set-up uses it

std::string BuildCrystalBases(Settings& s);  // direct and reciprocal basis 3x3
// D := a × scale × value of record `number`; n := its dimension (3..6).
std::string BuildLatticeMatrix(MatrixTable& table, int number, Real a, Real c, Matrix6& d, int& n);
// R[0..n−1][0..n−1] := transpose of the inverse of the direct lattice matrix of record `number`.
std::string MatrixInversion(MatrixTable& table, int number, int n, Real a, Real c, Matrix6& r);
// The bases of the current description, and the component indices for dimensions 5 and 6.
std::string SetUpLattice(Workspace& ws);

}  // namespace orv

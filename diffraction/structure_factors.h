// The diffraction pattern of a crystal structure: the structure factor
//   F(hkl) = Σ_j occ_j · f_j(s) · exp(−B_j s²) · exp(2πi (h x_j + k y_j + l z_j))
// over every atom of the unit cell, s = sin θ/λ = 1/(2d); an atom with
// anisotropic displacements has exp(−hᵀβh) instead of exp(−B s²), its β
// turned with the operator that made it. X-rays scatter by
// the atoms' form factors (F in electrons), neutrons by their nuclei's
// scattering lengths (F in 10⁻¹² cm, so that |F|² is in barns).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "diffraction/pattern.h"
#include "model/crystal.h"
#include "model/refusal.h"

namespace orv {

enum class Probe { kXray, kNeutron };

// "3D Diffraction" computes a CIF's pattern to this index order: |h|, |k|, |l| ≤ 8.
constexpr int kCrystalPatternOrder = 8;

// Which reflections: every h k l with |h|, |k|, |l| ≤ hmax (hmax > 0), else
// every one with d ≥ dmin. 0 0 0 is never one.
struct ReflectionRange {
  int hmax = 0;
  Real dmin = 0;
};

struct ComputedReflection {
  int h = 0, k = 0, l = 0;
  Real d = 0;   // Å
  Real f = 0;   // |F|
};

// Reflections in the order of h, then k, then l, each ascending.
struct ComputedPattern {
  CrystalCell cell;
  Probe probe = Probe::kXray;
  std::vector<ComputedReflection> reflections;
  Real fmax = 0;   // the largest |F|
};

// The pattern of data in the range asked. The operators are resolved as for
// the structure's picture (space_group_table is the text of oz.sgr). Refused,
// with out not to be used, when the structure cannot be expanded, an atom's
// element or ion has no entry in the table (no neutron length, for
// neutrons), a site's anisotropic displacements are not positive definite,
// the range is empty or unusable, or it holds more than
// max_reflections reflections.
Refusal ComputeStructurePattern(const CrystalData& data, const ScatteringTable& table,
                                std::string_view space_group_table, Probe probe, ReflectionRange range,
                                const std::string& name, int max_reflections, ComputedPattern& out);

// The pattern as a diffraction file of the program's own, which "3D
// Diffraction" reads: a heading that names the source and the probe, the
// cell, then one reflection a line, "h k l F", with d and |F|² after it for
// the reader's eye (the file reader passes over them).
std::string PatternFileText(const ComputedPattern& p, std::string_view source);

// The pattern as reading its file would give it (F to the last digit).
DiffractionPattern AsDiffractionPattern(const ComputedPattern& p);

}  // namespace orv

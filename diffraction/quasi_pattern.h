// The diffraction pattern of a quasicrystal model, from the Fourier
// transforms of its windows: the reflections are the projections of the
// reciprocal n-dimensional lattice, k∥ = Σ h_j e_j*∥ and k⊥ = Σ h_j e_j*⊥, and
//   F(h) = (1/V) Σ_d f_d(|k∥|) occ_d exp(−B_d s²) exp(2πi h·p_d)
//                 exp(−2πi k⊥·(p_d⊥ + γ⊥)) G_d(k⊥)
// over the occupation domains d at p_d, γ the phason shift and G_d the
// window's transform. The conventions are told in docs/quasicrystal-models.md.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "diffraction/pattern.h"
#include "diffraction/structure_factors.h"
#include "model/crystal.h"
#include "model/refusal.h"
#include "quasi/quasi_model.h"

namespace orv {

constexpr Real kMaxQuasiPatternK = 20;  // Å⁻¹

// Which reflections: |k∥| ≤ kmax (Å⁻¹) and I/I0 ≥ imin.
struct QuasiPatternRange {
  Real kmax = 2;
  Real imin = 1e-4;
};

struct QuasiReflection {
  std::array<int, 6> h{};  // the model's indices, the one of its equals nearest the cut
  Vector3 k{};             // external, Å⁻¹, in the frame of the tiling's XYZ
  Vector3 k_perp{};        // internal, Å⁻¹
  Real f = 0;              // |F|
  Real phase = 0;          // arg F, radians (it depends on the phason shift)
  Real intensity = 0;      // |F|² / |F(0)|²
};

struct QuasiPattern {
  QuasiModel model;
  Probe probe = Probe::kXray;
  Real f0 = 0;       // F(0): electrons (or 10⁻¹² cm) per Å² or Å³ of external space
  Real q_max = 0;    // the |k⊥| (Å⁻¹) past which the windows' transforms have died away below imin
  std::vector<QuasiReflection> reflections;  // by |k∥|, then by the indices
};

// The pattern of a model in the range asked. The table gives the form factors
// (X-rays) or scattering lengths (neutrons) of the domains' elements; a
// "point" scatters 1 for either. Refused (out not to be used) for an element
// the table does not know, a range out of bounds, a model whose embedding
// leaves more than one direction unseen, or more than max_reflections.
Refusal ComputeQuasiPattern(const QuasiModel& model, const ScatteringTable& table, Probe probe,
                            QuasiPatternRange range, int max_reflections, QuasiPattern& out);

// The index of a reflection in the basis of the model's lattice record
// (qmatrix.dat), which "3D Diffraction" projects: fifths for the decagonal
// record, whose four vectors see one level only; the periodic fifth index 0.
std::array<Real, 6> RecordIndices(const QuasiPattern& p, const QuasiReflection& r);

// The pattern as the program's pattern file: a heading, the record's
// dimension, lattice parameters and number, then one reflection a line:
// the record's indices and |F|, then kx ky kz (Å⁻¹), |k⊥| (Å⁻¹) and I/I0
// for other programs (the reader passes over them). Refused for a custom
// embedding, which no record describes.
Refusal QuasiPatternFileText(const QuasiPattern& p, std::string_view source, std::string& out);

// The pattern as reading its file gives it.
DiffractionPattern AsDiffractionPattern(const QuasiPattern& p);

}  // namespace orv

// A crystal structure as a CIF states it (the cell, the symmetry and the
// atom sites of one data block), the per-element table the pictures of
// structures use, and the scattering table their diffraction patterns use.
// Plain records: the CIF reader (files/cif_file) fills the first, the table
// readers (files/element_table, files/scattering_table) the others; the
// structure core (symmetry/crystal_structure) makes a picture, the pattern
// core (diffraction/structure_factors) a list of reflections.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/types.h"

namespace orv {

struct CrystalCell {
  Real a = 0, b = 0, c = 0;              // Å
  Real alpha = 0, beta = 0, gamma = 0;   // degrees
};

// A site's anisotropic displacements as a CIF states them: U^ij in Å²,
// referred to the reciprocal axes a*, b*, c*, so that an atom's
// displacement factor is T(h) = exp(−2π² Σ_ij h_i h_j a*_i a*_j U^ij).
struct AnisotropicU {
  Real u11 = 0, u22 = 0, u33 = 0, u12 = 0, u13 = 0, u23 = 0;
};

// U^ij of B^ij = 8π² U^ij, and of β^ij = 2π² a*_i a*_j U^ij (star: a*, b*,
// c*), each given in the order 11 22 33 12 13 23.
AnisotropicU AnisotropicUOfB(const Real b[6]);
AnisotropicU AnisotropicUOfBeta(const Real beta[6], const Real star[3]);

// U^ij of the image x ↦ Rx + t (R in fractional coordinates) of an atom
// whose tensor is u: (N⁻¹RN) U (N⁻¹RN)ᵀ with N = diag(a*, b*, c*), the basis
// U^ij is referred to (star: a*, b*, c*).
AnisotropicU TurnedU(const AnisotropicU& u, const Real rot[3][3], const Real star[3]);

// Whether the tensor is positive definite (every leading minor positive):
// only then is it a displacement, and an ellipsoid.
bool PositiveDefinite(const AnisotropicU& u);

// a*, b*, c* (Å⁻¹) of a cell; false when the cell gives no lattice.
bool ReciprocalLengths(const CrystalCell& cell, Real star[3]);

struct AtomSite {
  std::string label;        // "Fe2a"
  std::string element;      // "Fe": from the type symbol without its charge, else the label's leading letters
  std::string type_symbol;  // as written ("O2-", "Fe3+"); empty when the file has none
  Real x = 0, y = 0, z = 0; // fractional coordinates
  Real occupancy = 1;       // 1 when not given or unknown
  Real b_iso = 0;           // Å²: B, or 8π² U; 0 when not given or unknown
  std::optional<AnisotropicU> u_aniso;  // the aniso loop's row, unless the site's adp type is Uiso or Biso
};

struct CrystalData {
  std::string block;                 // the data block's name
  CrystalCell cell;
  std::vector<std::string> symops;   // operator texts as written ("-x+1/2, y, z"), centring included; empty: none given
  std::string hall_symbol;           // as written, empty when not given
  std::string hm_symbol;             // Hermann–Mauguin symbol as written ("F m -3 m"), empty when not given
  int it_number = 0;                 // International Tables number, 0 when not given
  std::string formula;               // _chemical_formula_sum as written ("Na Cl"), empty when not given
  std::string name;                  // the mineral name, else the common name; empty when neither is given
  std::vector<AtomSite> sites;       // in the file's order
};

// How an element is drawn, by symbol: its screen colour (0–15), its radii,
// its colour in figures, and its electronegativity.
struct ElementStyle {
  std::string symbol;               // "Fe", as written in the table
  int colour = 15;
  Real covalent_radius = 0;         // Å; 0 for a site whose element the table lacks
  Real vdw_radius = 0;              // Å; 0 when the table gives none
  int32_t figure_rgb = -1;          // 0xRRGGBB; −1 when the table gives none
  Real electronegativity = 0;       // Pauling; 0 when none is given
};

// An atom of a structure's picture: its site in the structure's record, its
// place in the cell and its own displacement.
struct StructureAtom {
  int site = 0;                         // index into CrystalData::sites
  Real f[3] = {};                       // fractional coordinates, as its vector's components
  std::optional<AnisotropicU> u_aniso;  // the site's tensor turned as the image is
  bool repeat = false;                  // the repeat at 1 of an atom at 0, on a far face, edge or corner
};

// The structure a picture was made from: the file's record, and of vector
// number n (from 1) the atom atoms[n − 1]. Empty when the picture is no structure.
struct StructureModel {
  CrystalData data;
  std::vector<StructureAtom> atoms;
  std::vector<ElementStyle> site_element;  // of each site; the defaults when the element table lacks it
  // Four atoms (vector numbers) not in one plane, from whose places the
  // picture's turn is read back; 0 when the structure has no such four.
  int frame_atoms[4] = {};
  bool empty() const { return atoms.empty(); }
};

struct ElementTable {
  std::vector<ElementStyle> elements;
  // The style of an element symbol, in any letter case; nullptr when unknown.
  const ElementStyle* Find(std::string_view symbol) const;
};

// How an element or ion scatters X-rays and neutrons.
struct ScatteringFactor {
  std::string symbol;                // "Si", "Si4+", "O2-", as written in the table
  Real a[4] = {}, b[4] = {}, c = 0;  // f(s) = Σ a_i exp(−b_i s²) + c electrons, s = sin θ/λ in Å⁻¹
  Real neutron_length = 0;           // bound coherent scattering length, fm
  bool neutron_known = false;        // false: the table gives no length
};
struct ScatteringTable {
  std::vector<ScatteringFactor> factors;
  // The entry of a symbol as written, in any letter case; nullptr when unknown.
  const ScatteringFactor* Find(std::string_view symbol) const;
  // The entry of an atom site: its type symbol as an ion in the table's form
  // ("Fe3+", "O2-"; also written "O-2", "Cl-", "Na+1"), else its element;
  // nullptr when neither is known.
  const ScatteringFactor* FindForSite(const AtomSite& site) const;
};

}  // namespace orv

/*
 * Turns the crystal structure a workspace shows into CIF text. StructureCifText works in two
 * halves: it first checks the structure and gathers the atoms to write, each under a label of its
 * own, then appends the header, the cell, the atom loop and, when some atom has a tensor, a second
 * loop of tensors. The refusals all lie in the first half, so a refused call leaves the caller's
 * text as it was. Text values pass through Value for quoting, numbers through AppendFixed or
 * AppendShortest.
 */
#include "files/structure_cif.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <set>

#include "platform/cp437.h"

namespace orv {

namespace {

constexpr Real kDegree = std::numbers::pi / 180;

// A value beginning with one of these would be taken for a data name, a comment, a quoted text or
// other CIF syntax, so it cannot stand bare.
bool SpecialFirst(char c) { return c == '_' || c == '#' || c == '$' || c == '\'' || c == '"' || c == '[' || c == ']' || c == ';'; }

// A text value as CIF 1.1 writes it: bare when it can be, else quoted, else a
// text field. Code page 437 becomes UTF-8.
std::string Value(std::string_view cp437) {
  const std::string text = Cp437ToUtf8(cp437);
  if (text.empty()) return "?";
  // A lone ? or . means unknown or inapplicable in CIF, so the same text as a real value has to be
  // quoted.
  bool bare = !SpecialFirst(text[0]) && text != "?" && text != ".";
  for (char c : text) bare = bare && c != ' ' && c != '\t' && c != '\'' && c != '"';
  if (bare) return text;
  // A quote closes a CIF string where white space follows it: a'b may stand in single quotes, but
  // O2' would end in two of them and takes double ones.
  if (text.find("' ") == std::string::npos && text.back() != '\'') return "'" + text + "'";
  if (text.find("\" ") == std::string::npos && text.back() != '"') return "\"" + text + "\"";
  return "\n;\n" + text + "\n;";
}

// A data block's name: its letters, digits and marks, other characters '_'.
std::string BlockName(std::string_view cp437) {
  std::string name;
  for (char c : cp437) name += (c > ' ' && c < 127) ? c : '_';
  return name.empty() ? "structure" : name;
}

void AppendFixed(std::string& out, Real v, int decimals) {
  char buffer[64];
  // Adding 0.0 turns a negative zero into a plain one. A number too long for the buffer appends
  // nothing.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v + 0.0, std::chars_format::fixed, decimals);
  out.append(buffer, ec == std::errc() ? end : buffer);
}

// The fewest digits that read back as the same double, for values that should not be cut to a set
// number of decimals.
void AppendShortest(std::string& out, Real v) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v + 0.0);
  out.append(buffer, ec == std::errc() ? end : buffer);
}

// U eq = trace(U cart) / 3 = Σ_ij U^ij a*_i a*_j (a_i · a_j) / 3.
Real EquivalentU(const AnisotropicU& u, const CrystalCell& cell, const Real star[3]) {
  const Real length[3] = {cell.a, cell.b, cell.c};
  const Real cosine[3] = {std::cos(cell.alpha * kDegree), std::cos(cell.beta * kDegree), std::cos(cell.gamma * kDegree)};
  const Real m[3][3] = {{u.u11, u.u12, u.u13}, {u.u12, u.u22, u.u23}, {u.u13, u.u23, u.u33}};
  Real sum = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // The index names the axis left out: i = 0, j = 1 gives 2, gamma; i = 1, j = 2 gives 0,
      // alpha.
      const Real between = i == j ? 1 : cosine[3 - i - j];  // the angle between axes i and j
      sum += m[i][j] * star[i] * star[j] * length[i] * length[j] * between;
    }
  return sum / 3;
}

struct Written {
  const StructureAtom* atom;
  std::string label;
};

}  // namespace

bool IsCifName(std::string_view name) {
  if (name.size() < 4) return false;
  name.remove_prefix(name.size() - 4);
  return name[0] == '.' && (name[1] | 0x20) == 'c' && (name[2] | 0x20) == 'i' && (name[3] | 0x20) == 'f';
}

Refusal StructureCifText(const Workspace& ws, std::string& out) {
  if (ws.structure.empty()) return Refuse("Only a crystal structure is saved as a CIF !");
  const CrystalData& data = ws.structure.data;
  Real star[3] = {};
  if (!ReciprocalLengths(data.cell, star)) return Refuse("The cell gives no lattice: not saved as a CIF !");
  std::vector<Written> atoms;
  std::set<std::string> labels;
  std::vector<int> images(data.sites.size(), 0);
  std::vector<const VectorNode*> by_number;
  for (const VectorNode& v : ws.store.vectors)
    if (v.active) by_number.push_back(&v);
  // The suffixes below are dealt out in this order, so it has to be settled before any label is
  // made.
  std::sort(by_number.begin(), by_number.end(),
            [](const VectorNode* a, const VectorNode* b) { return a->number < b->number; });
  for (const VectorNode* node : by_number) {
    const VectorNode& v = *node;
    const StructureAtom* atom = AtomOfVector(ws, v);
    if (!atom) return Refuse("Vector #", v.number, " is no atom of the structure: not saved as a CIF !");
    if (atom->repeat) continue;
    const AtomSite& site = data.sites[atom->site];
    const std::string base = site.label.empty() ? site.element : site.label;
    std::string label = base;
    // The count of the site's images starts the search. With label Si the first image is Si and
    // the second Si_2, or Si_3 if Si_2 is taken already. When another site has used Si before, the
    // first image of this one becomes Si_1.
    for (int k = ++images[atom->site]; labels.count(label); ++k) label = base + "_" + std::to_string(k);
    labels.insert(label);
    atoms.push_back({atom, label});
  }
  if (atoms.empty()) return Refuse("No atoms: not saved as a CIF !");

  out = "#\\#CIF_1.1\n# Written by Orvanta: the structure expanded to space group P 1.\n\n";
  out += "data_" + BlockName(data.block) + "\n";
  if (!data.formula.empty()) out += "_chemical_formula_sum " + Value(data.formula) + "\n";
  if (!data.name.empty()) out += "_chemical_name_common " + Value(data.name) + "\n";
  const char* cell_names[] = {"length_a", "length_b", "length_c", "angle_alpha", "angle_beta", "angle_gamma"};
  const Real cell[] = {data.cell.a, data.cell.b, data.cell.c, data.cell.alpha, data.cell.beta, data.cell.gamma};
  for (int i = 0; i < 6; ++i) {
    out += std::string("_cell_") + cell_names[i] + " ";
    AppendShortest(out, cell[i]);
    out += "\n";
  }
  out += "_space_group_name_H-M_alt 'P 1'\n_space_group_IT_number 1\n";
  out += "loop_\n_space_group_symop_operation_xyz\n'x, y, z'\n\n";
  out += "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
         "_atom_site_fract_z\n_atom_site_occupancy\n_atom_site_U_iso_or_equiv\n_atom_site_adp_type\n";
  bool any_tensor = false;
  for (const Written& w : atoms) {
    const AtomSite& site = data.sites[w.atom->site];
    out += Value(w.label) + " " + Value(site.type_symbol.empty() ? site.element : site.type_symbol);
    for (Real f : w.atom->f) {
      out += " ";
      AppendFixed(out, f, 6);
    }
    out += " ";
    AppendShortest(out, site.occupancy);
    out += " ";
    if (w.atom->u_aniso) {
      AppendFixed(out, EquivalentU(*w.atom->u_aniso, data.cell, star), 6);
      out += " Uani\n";
      any_tensor = true;
    } else if (site.b_iso != 0) {
      // U = B / (8 pi²): a B of 0.5 is written as 0.006333. A B of exactly 0 counts as not given.
      AppendFixed(out, site.b_iso / (8 * std::numbers::pi * std::numbers::pi), 6);
      out += " Uiso\n";
    } else {
      out += "? ?\n";
    }
  }
  // A CIF loop needs at least one row, so without tensors the second loop is left out altogether.
  if (!any_tensor) return {};
  out += "\nloop_\n_atom_site_aniso_label\n_atom_site_aniso_U_11\n_atom_site_aniso_U_22\n_atom_site_aniso_U_33\n"
         "_atom_site_aniso_U_12\n_atom_site_aniso_U_13\n_atom_site_aniso_U_23\n";
  for (const Written& w : atoms) {
    if (!w.atom->u_aniso) continue;
    const AnisotropicU& u = *w.atom->u_aniso;
    // The label goes through Value as in the first loop, so the two rows of an atom match.
    out += Value(w.label);
    for (Real v : {u.u11, u.u22, u.u33, u.u12, u.u13, u.u23}) {
      out += " ";
      AppendFixed(out, v, 7);
    }
    out += "\n";
  }
  return {};
}

}  // namespace orv

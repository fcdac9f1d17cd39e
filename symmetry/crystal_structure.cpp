#include "symmetry/crystal_structure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "lattice/bases.h"
#include "symmetry/space_group_table.h"
#include "vectors/measure.h"
#include "view/projection.h"

namespace orv {

namespace {

constexpr Real kPictureRadius = 0.75 * 388 / 2;  // pixels from the drawing area's centre the cell may reach
constexpr Real kPixelsPerUnit = 20;      // at zoom 1
constexpr std::size_t kMostCandidatePairs = 20000000;  // atom pairs within the bond search's reach

// The operators of a structure and the table record that stands for its group.
struct Symmetry {
  std::vector<SymOp> ops;
  const SpaceGroupRecord* record = nullptr;
};

void AddDistinct(std::vector<SymOp>& list, const SymOp& op) {
  for (const SymOp& known : list)
    if (SameOperator(known, op)) return;
  list.push_back(op);
}

// The record of the group a file names: by Hall symbol, H-M symbol, IT number, in that order.
const SpaceGroupRecord* NamedGroup(const std::vector<SpaceGroupRecord>& records, const CrystalData& data) {
  if (const SpaceGroupRecord* r = FindByHall(records, data.hall_symbol)) return r;
  if (const SpaceGroupRecord* r = FindByHermannMauguin(records, data.hm_symbol)) return r;
  return FindByNumber(records, data.it_number);
}

Refusal ResolveSymmetry(const CrystalData& data, const std::vector<SpaceGroupRecord>& records,
                        const std::string& name, Symmetry& out) {
  if (data.symops.size() > static_cast<std::size_t>(kMaxSymops))
    return Refuse(name, ": more than ", kMaxSymops, " symmetry operators !");
  for (const std::string& text : data.symops) {
    SymOp op;
    if (Refusal refusal = ParseSymop(text, op)) return Refuse(name, ": ", refusal.message(), " !");
    AddDistinct(out.ops, op);
  }
  if (!out.ops.empty()) {
    // The file's own operators; the table's record only names the group and setting.
    out.record = FindByHall(records, data.hall_symbol);
    if (!out.record) out.record = FindByOperators(records, out.ops);
    if (!out.record) out.record = NamedGroup(records, data);
    return {};
  }
  if (data.hall_symbol.empty() && data.hm_symbol.empty() && data.it_number == 0)
    return Refuse(name, ": no symmetry operators and no space group !");
  out.record = NamedGroup(records, data);
  if (!out.record) {
    if (!data.hall_symbol.empty()) return Refuse(name, ": space group '", data.hall_symbol, "' not found !");
    if (!data.hm_symbol.empty()) return Refuse(name, ": space group '", data.hm_symbol, "' not found !");
    return Refuse(name, ": space group ", data.it_number, " not found !");
  }
  if (!RecordOperators(*out.record, out.ops)) return Refuse(name, ": the space-group table is broken !");
  return {};
}

// v into [0, 1); within kSameSite below 1 it becomes the small negative it
// is from 0, so that it merges with an atom at 0 and is repeated at 1.
Real IntoCell(Real v) {
  Real f = v - std::floor(v);
  if (f > 1 - kSameSite) f -= 1;
  return std::fabs(f) < 1e-12 ? 0.0 : f;
}

// The atoms of every site under every operator, merged where they coincide,
// in the order of the sites and then of the operators. Atoms of different
// sites on one position merge too (across_sites), or stay each its own.
Refusal ExpandSites(const CrystalData& data, const std::vector<SymOp>& ops, const std::string& name,
                    int max_vectors, bool across_sites, std::vector<CellAtom>& atoms) {
  // Cells of kSameSite: an atom within kSameSite of another lies in its cell or a neighbour.
  auto cell_of = [](Real f) { return static_cast<int64_t>(std::floor((f + 1) / kSameSite)); };
  auto key = [](int64_t i, int64_t j, int64_t k) { return uint64_t(i) << 42 | uint64_t(j) << 21 | uint64_t(k); };
  std::unordered_map<uint64_t, int> by_cell;
  for (int s = 0; s < static_cast<int>(data.sites.size()); ++s) {
    const AtomSite& site = data.sites[s];
    if (!across_sites) by_cell.clear();
    const Real x[3] = {site.x, site.y, site.z};
    if (!std::isfinite(x[0]) || !std::isfinite(x[1]) || !std::isfinite(x[2]))
      return Refuse(name, ": site ", site.label, " has no position !");
    for (int o = 0; o < static_cast<int>(ops.size()); ++o) {
      const SymOp& op = ops[o];
      CellAtom a{{}, s, o};
      for (int i = 0; i < 3; ++i)
        a.f[i] = IntoCell(op.rot[i][0] * x[0] + op.rot[i][1] * x[1] + op.rot[i][2] * x[2] + op.shift[i]);
      // A coordinate near the largest number can leave the numbers under an operator.
      if (!std::isfinite(a.f[0]) || !std::isfinite(a.f[1]) || !std::isfinite(a.f[2]))
        return Refuse(name, ": site ", site.label, " has no position !");
      const int64_t c[3] = {cell_of(a.f[0]), cell_of(a.f[1]), cell_of(a.f[2])};
      int same = -1;
      for (int64_t i = c[0] - 1; i <= c[0] + 1 && same < 0; ++i)
        for (int64_t j = c[1] - 1; j <= c[1] + 1 && same < 0; ++j)
          for (int64_t k = c[2] - 1; k <= c[2] + 1 && same < 0; ++k) {
            auto found = by_cell.find(key(i, j, k));
            if (found == by_cell.end()) continue;
            const CellAtom& b = atoms[found->second];
            if (std::fabs(a.f[0] - b.f[0]) <= kSameSite && std::fabs(a.f[1] - b.f[1]) <= kSameSite &&
                std::fabs(a.f[2] - b.f[2]) <= kSameSite)
              same = found->second;
          }
      if (same >= 0) {
        // Two elements on one position: the larger occupancy shows.
        if (data.sites[atoms[same].site].occupancy < site.occupancy) atoms[same].site = s;
        continue;
      }
      if (static_cast<int>(atoms.size()) >= max_vectors)
        return Refuse(name, ": too many atoms (more than ", max_vectors, ") !");
      by_cell.emplace(key(c[0], c[1], c[2]), static_cast<int>(atoms.size()));
      atoms.push_back(a);
    }
  }
  return {};
}

// Every atom followed by its repetitions at 1 in each coordinate within kSameSite of 0.
Refusal AddImagesAtOne(const std::vector<CellAtom>& atoms, const std::string& name, int max_vectors,
                       std::vector<CellAtom>& out) {
  for (const CellAtom& a : atoms) {
    int at_zero = 0;
    for (int i = 0; i < 3; ++i)
      if (std::fabs(a.f[i]) <= kSameSite) at_zero |= 1 << i;
    for (int subset = 0; subset < 8; ++subset) {
      if ((subset & at_zero) != subset) continue;
      if (static_cast<int>(out.size()) >= max_vectors)
        return Refuse(name, ": too many atoms (more than ", max_vectors, ") !");
      CellAtom image = a;
      image.repeat = subset != 0;
      for (int i = 0; i < 3; ++i)
        if (subset & (1 << i)) image.f[i] += 1;
      out.push_back(image);
    }
  }
  return {};
}

// The bonds between points 0.4 Å < d ≤ r_i + r_j + 0.45 Å apart (radius < 0: no bonds).
Refusal FindBonds(const std::vector<VectorEntry>& points, const std::vector<Real>& radii, const Settings& s,
                  const Lattice& lattice, const std::string& name, int max_connections, int colour,
                  std::vector<ConnectionNode>& bonds) {
  const Real widest = *std::max_element(radii.begin(), radii.end());
  if (widest < 0) return {};
  VectorStore store;
  store.BuildVectorList(points, 3);
  ProjectVectors(lattice, s, store);
  // One search over the widest reach, then each pair by its own radii.
  const Real reach = 2 * widest + kBondSlack;
  const std::size_t most =
      std::min(kMostCandidatePairs, 8 * static_cast<std::size_t>(std::max(max_connections, 0)) + 10000);
  std::vector<VectorPair> pairs;
  const int count = static_cast<int>(points.size());
  if (!PairsAtDistance(store, count, (kShortestBond + reach) / 2, (reach - kShortestBond) / 2, most, pairs))
    return Refuse(name, ": too many atoms within bonding distance !");
  for (const VectorPair& p : pairs) {
    const Real ri = radii[p.i - 1], rj = radii[p.j - 1];
    if (ri < 0 || rj < 0) continue;
    const VectorNode &a = *store.FindVector(p.i), &b = *store.FindVector(p.j);
    const Real d = PointDistance(a.x, a.y, a.z, b.x, b.y, b.z);
    if (!(d > kShortestBond && d <= ri + rj + kBondSlack)) continue;
    if (static_cast<int>(bonds.size()) >= max_connections)
      return Refuse(name, ": too many bonds (more than ", max_connections, ") !");
    bonds.push_back({p.j, p.i, colour});
  }
  std::sort(bonds.begin(), bonds.end(), [](const ConnectionNode& x, const ConnectionNode& y) {
    return x.v1 != y.v1 ? x.v1 < y.v1 : x.v2 < y.v2;
  });
  return {};
}

// The cell's middle, ½(a + b + c), in Cartesian coordinates.
std::array<Real, 3> CellMiddle(const Matrix3& basis) {
  std::array<Real, 3> middle{};
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 3; ++i) middle[i] += 0.5 * basis[k][i];
  return middle;
}

// The largest zoom at which the cell, turned any way about its middle, stays
// within three quarters of the drawing area's height.
int ZoomToFit(const Matrix3& basis) {
  const std::array<Real, 3> middle = CellMiddle(basis);
  Real reach = 0;
  for (int corner = 0; corner < 8; ++corner) {
    Real p[3] = {-middle[0], -middle[1], -middle[2]};
    for (int k = 0; k < 3; ++k)
      if (corner & (1 << k))
        for (int i = 0; i < 3; ++i) p[i] += basis[k][i];
    reach = std::max(reach, std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
  }
  const Real zoom = std::floor(kPictureRadius / (kPixelsPerUnit * reach));
  return zoom >= 50 ? 50 : zoom >= 1 ? static_cast<int>(zoom) : 1;
}

std::string Title(const CrystalData& data, const SpaceGroupRecord* record) {
  const std::string hm = !data.hm_symbol.empty() ? data.hm_symbol : record ? record->hm : std::string();
  std::string title;
  for (const std::string* part : {&data.formula, &data.name, &hm}) {
    if (part->empty()) continue;
    if (!title.empty()) title += "  ";
    title += *part;
  }
  return title;
}

// Four atoms far from one plane, greedily: the first, the one farthest from
// it, the one farthest from their line, the one farthest from their plane.
// None (all 0) when every atom lies near one plane.
void ChooseFrameAtoms(const std::vector<VectorEntry>& points, const Matrix3& basis, int out[4]) {
  std::vector<std::array<Real, 3>> p(points.size());
  for (std::size_t n = 0; n < points.size(); ++n)
    for (int k = 0; k < 3; ++k)
      for (int i = 0; i < 3; ++i) p[n][i] += points[n].c[k] * basis[k][i];
  auto minus = [](const std::array<Real, 3>& a, const std::array<Real, 3>& b) {
    return std::array<Real, 3>{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  };
  auto cross = [](const std::array<Real, 3>& a, const std::array<Real, 3>& b) {
    return std::array<Real, 3>{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  };
  auto dot = [](const std::array<Real, 3>& a, const std::array<Real, 3>& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  };
  auto farthest = [&](auto&& measure) {
    std::size_t best = 0;
    Real most = -1;
    for (std::size_t n = 0; n < p.size(); ++n)
      if (const Real m = measure(p[n]); m > most) most = m, best = n;
    return std::pair(best, most);
  };
  if (p.size() < 4) return;
  const auto [a1, d1] = farthest([&](const auto& q) { const auto d = minus(q, p[0]); return dot(d, d); });
  const auto e1 = minus(p[a1], p[0]);
  const auto [a2, d2] = farthest([&](const auto& q) { const auto c = cross(minus(q, p[0]), e1); return dot(c, c); });
  const auto normal = cross(e1, minus(p[a2], p[0]));
  const auto [a3, d3] = farthest([&](const auto& q) { return std::fabs(dot(minus(q, p[0]), normal)); });
  // The tetrahedron's volume against the cube of its longest edge: not flat.
  if (!(d3 > 1e-3 * d1 * std::sqrt(d1))) return;
  const int chosen[4] = {1, static_cast<int>(a1) + 1, static_cast<int>(a2) + 1, static_cast<int>(a3) + 1};
  std::copy(chosen, chosen + 4, out);
}

bool UsableCell(const CrystalCell& c) {
  for (Real length : {c.a, c.b, c.c})
    if (!(std::isfinite(length) && length > 0)) return false;
  for (Real angle : {c.alpha, c.beta, c.gamma})
    if (!(angle > 0 && angle < 180)) return false;
  return true;
}

}  // namespace

Refusal BuildCrystalPicture(const Settings& start, const Lattice& lattice, const CrystalData& data,
                            const ElementTable& elements, std::string_view space_group_table,
                            const std::string& name, int max_vectors, int max_connections, CrystalPicture& out) {
  Settings s = start;
  s.dimension = 3;
  s.a = data.cell.a, s.b = data.cell.b, s.c = data.cell.c;
  s.alpha = data.cell.alpha, s.beta = data.cell.beta, s.gamma = data.cell.gamma;
  s.higher_dimensional = false;
  s.reciprocal = false;
  Lattice bases = lattice;
  if (!UsableCell(data.cell) || BuildCrystalBases(s, bases)) return Refuse(name, ": the cell gives no lattice !");

  const std::vector<SpaceGroupRecord> records = ReadSpaceGroupRecords(space_group_table);
  Symmetry symmetry;
  if (Refusal refusal = ResolveSymmetry(data, records, name, symmetry)) return refusal;
  if (data.sites.empty()) return Refuse(name, ": no atom sites !");

  std::vector<CellAtom> merged, atoms;
  if (Refusal refusal = ExpandSites(data, symmetry.ops, name, max_vectors, true, merged)) return refusal;
  if (Refusal refusal = AddImagesAtOne(merged, name, max_vectors, atoms)) return refusal;

  UseSolidView(s);  // atoms and bonds, as a polyhedron's vertices and edges
  s.zoom = ZoomToFit(bases.direct_basis);
  bases.picture_centre = CellMiddle(bases.direct_basis);  // the picture turns about the cell's middle
  s.space_group = symmetry.record ? symmetry.record->group : std::max(1, std::min(data.it_number, 230));
  s.space_group_setting = symmetry.record ? symmetry.record->setting : 1;
  if (!symmetry.record && FindByNumber(records, s.space_group) == nullptr) s.space_group = 1;

  std::vector<VectorEntry> points(atoms.size());
  std::vector<Real> radii(atoms.size(), -1);
  for (std::size_t n = 0; n < atoms.size(); ++n) {
    for (int i = 0; i < 3; ++i) points[n].c[i] = atoms[n].f[i];
    const ElementStyle* style = elements.Find(data.sites[atoms[n].site].element);
    points[n].colour = style ? style->colour : 15;
    if (style) radii[n] = style->covalent_radius;
  }
  std::vector<ConnectionNode> bonds;
  if (!points.empty())
    if (Refusal refusal = FindBonds(points, radii, s, bases, name, max_connections, ContrastColour(s.paper_colour),
                                    bonds))
      return refusal;

  Real star[3] = {};
  ReciprocalLengths(data.cell, star);  // the cell is usable: checked above
  out.structure.data = data;
  for (const AtomSite& site : data.sites) {
    const ElementStyle* style = elements.Find(site.element);
    out.structure.site_element.push_back(style ? *style : ElementStyle{site.element});
  }
  ChooseFrameAtoms(points, bases.direct_basis, out.structure.frame_atoms);
  out.structure.atoms.resize(atoms.size());
  for (std::size_t n = 0; n < atoms.size(); ++n) {
    StructureAtom& atom = out.structure.atoms[n];
    atom.site = atoms[n].site;
    for (int i = 0; i < 3; ++i) atom.f[i] = points[n].c[i];
    atom.repeat = atoms[n].repeat;
    if (const std::optional<AnisotropicU>& u = data.sites[atom.site].u_aniso)
      atom.u_aniso = TurnedU(*u, symmetry.ops[atoms[n].op].rot, star);
  }
  out.settings = s;
  out.lattice = bases;
  out.points = std::move(points);
  out.bonds = std::move(bonds);
  out.title = Title(data, symmetry.record);
  return {};
}

Refusal UnitCellContents(const CrystalData& data, std::string_view space_group_table, const std::string& name,
                         int max_atoms, UnitCell& out) {
  if (!UsableCell(data.cell)) return Refuse(name, ": the cell gives no lattice !");
  Symmetry symmetry;
  if (Refusal refusal = ResolveSymmetry(data, ReadSpaceGroupRecords(space_group_table), name, symmetry))
    return refusal;
  if (data.sites.empty()) return Refuse(name, ": no atom sites !");
  out.atoms.clear();
  out.ops = symmetry.ops;
  return ExpandSites(data, symmetry.ops, name, max_atoms, false, out.atoms);
}

void CommitCrystalPicture(Workspace& ws, CrystalPicture&& picture, const std::string& name) {
  ws.settings = picture.settings;
  ws.lattice = picture.lattice;
  ws.store.Clear();
  ws.store.BuildVectorList(picture.points, 3);
  ws.store.BuildConnectionList(picture.bonds);
  ws.structure = std::move(picture.structure);
  ws.files.current_data_name = name;
  ws.files.vector_file_name = name;
  ProjectVectors(ws.lattice, ws.settings, ws.store);
  ws.view.picture_up_to_date = false;
  ws.view.single_colour_connections = false;
}

}  // namespace orv

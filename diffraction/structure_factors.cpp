#include "diffraction/structure_factors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <numbers>
#include <thread>
#include <tuple>

#include "model/numbers.h"
#include "symmetry/crystal_structure.h"

namespace orv {

namespace {

constexpr Real kTwoPi = 2 * std::numbers::pi;
constexpr Real kFemtometresPerUnit = 10;  // F for neutrons in 10⁻¹² cm, lengths in fm
constexpr std::size_t kReflectionsPerThread = 20000;  // fewer are not worth a second core

// Atoms that scatter alike: one table entry and one B, or one entry and each
// atom its own anisotropic displacement. The atoms of group g are
// first..first+count-1 of the atom arrays.
struct Group {
  const ScatteringFactor* factor = nullptr;
  bool anisotropic = false;
  Real b_iso = 0;
  int first = 0, count = 0;
  int entry = 0;      // the index of factor among Scatterers::entries
  int damping = -1;   // the term of exp(−B s²); -1 when B = 0 or anisotropic
};

// The unit cell's atoms by group, with what every reflection needs of them.
// Terms are the exponentials exp(−β s²) a reflection needs: for X-rays the
// four Gaussians of each entry (terms 4e..4e+3 of entry e), then exp(−B s²)
// of each group with a B.
struct Scatterers {
  std::vector<Group> groups;
  std::vector<const ScatteringFactor*> entries;  // the table entries of the groups, each once
  std::vector<Real> betas;                       // of each term, Å²
  std::vector<Real> x, y, z, occupancy;
  std::vector<Real> step_re, step_im;  // exp(2πi z): from l to l + 1
  // The anisotropic atoms: their indices, and of atom j (6j..6j+5) the
  // β11 β22 β33 β12 β13 β23 of its displacement factor exp(−hᵀβh), its own
  // image's; exp(−2β33), by which the factor's ratio from l to l + 1 changes.
  std::vector<int> anisotropic;
  std::vector<Real> beta, curve;
};

// The exponent hᵀβh of an anisotropic atom's displacement factor.
Real DisplacementExponent(const Real* b, Real h, Real k, Real l) {
  return b[0] * h * h + b[1] * k * k + b[2] * l * l + 2 * (b[3] * h * k + b[4] * h * l + b[5] * k * l);
}

// β = 2π² N U' N (N = diag(a*, b*, c*)) of a site's image, U' its turned
// tensor: the image of an atom under x ↦ Rx + t scatters reflection h as
// the atom scatters Rᵀh, so its β is R β Rᵀ, which is 2π² N U' N.
void ImageBeta(const AnisotropicU& u, const Real star[3], const SymOp& op, Real* out) {
  constexpr Real kTwoPi2 = 2 * std::numbers::pi * std::numbers::pi;
  const AnisotropicU t = TurnedU(u, op.rot, star);
  const Real result[6] = {kTwoPi2 * star[0] * star[0] * t.u11, kTwoPi2 * star[1] * star[1] * t.u22,
                          kTwoPi2 * star[2] * star[2] * t.u33, kTwoPi2 * star[0] * star[1] * t.u12,
                          kTwoPi2 * star[0] * star[2] * t.u13, kTwoPi2 * star[1] * star[2] * t.u23};
  std::copy(result, result + 6, out);
}

// A run of reflections h k l0 .. h k l1 (l1 ≥ l0), the first at out[first].
struct Row {
  int h, k, l0, l1;
  std::size_t first;
};

// The reciprocal metric: 1/d² = hᵀ G* h.
struct ReciprocalMetric {
  Real g[3][3];
  Real Q(Real h, Real k, Real l) const {
    return g[0][0] * h * h + g[1][1] * k * k + g[2][2] * l * l + 2 * (g[0][1] * h * k + g[0][2] * h * l + g[1][2] * k * l);
  }
};

bool ReciprocalOf(const CrystalCell& c, ReciprocalMetric& out) {
  const Real deg = std::numbers::pi / 180;
  const Real ca = std::cos(c.alpha * deg), cb = std::cos(c.beta * deg), cg = std::cos(c.gamma * deg);
  const Real m[3][3] = {{c.a * c.a, c.a * c.b * cg, c.a * c.c * cb},
                        {c.a * c.b * cg, c.b * c.b, c.b * c.c * ca},
                        {c.a * c.c * cb, c.b * c.c * ca, c.c * c.c}};
  const Real det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                   m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                   m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  if (!(det > 0) || !std::isfinite(det)) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
      out.g[i][j] = (m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1]) / det;
    }
  return true;
}

std::string Quoted(const AtomSite& site) {
  return site.type_symbol.empty() ? site.element : site.type_symbol;
}

Refusal GatherScatterers(const CrystalData& data, const UnitCell& cell, const ScatteringTable& table,
                         Probe probe, const std::string& name, Scatterers& out) {
  // One group per (entry, B), and one per entry for the anisotropic sites,
  // in the order the sites first name them.
  std::vector<int> group_of_site(data.sites.size(), -1);
  std::map<std::tuple<const ScatteringFactor*, bool, Real>, int> group_of;
  for (std::size_t s = 0; s < data.sites.size(); ++s) {
    const AtomSite& site = data.sites[s];
    const ScatteringFactor* factor = table.FindForSite(site);
    if (!factor) return Refuse(name, ": no scattering factor for ", Quoted(site), " (site ", site.label, ") !");
    if (probe == Probe::kNeutron && !factor->neutron_known)
      return Refuse(name, ": no neutron scattering length for ", factor->symbol, " (site ", site.label, ") !");
    const bool anisotropic = site.u_aniso.has_value();
    if (anisotropic && !PositiveDefinite(*site.u_aniso))
      return Refuse(name, ": site ", site.label, ": anisotropic displacements not positive definite !");
    const Real b = anisotropic ? 0 : site.b_iso;
    const auto [known, added] =
        group_of.emplace(std::tuple(factor, anisotropic, b), static_cast<int>(out.groups.size()));
    if (added) out.groups.push_back({factor, anisotropic, b});
    group_of_site[s] = known->second;
  }
  Real star[3] = {};
  if (!ReciprocalLengths(data.cell, star)) return Refuse(name, ": the cell gives no lattice !");
  const std::vector<CellAtom>& atoms = cell.atoms;
  for (Group& g : out.groups) {
    const auto known = std::find(out.entries.begin(), out.entries.end(), g.factor);
    g.entry = static_cast<int>(known - out.entries.begin());
    if (known == out.entries.end()) out.entries.push_back(g.factor);
  }
  if (probe == Probe::kXray)
    for (const ScatteringFactor* f : out.entries) out.betas.insert(out.betas.end(), f->b, f->b + 4);
  for (Group& g : out.groups)
    if (!g.anisotropic && g.b_iso != 0) {
      g.damping = static_cast<int>(out.betas.size());
      out.betas.push_back(g.b_iso);
    }
  for (const CellAtom& a : atoms) ++out.groups[group_of_site[a.site]].count;
  std::vector<int> next(out.groups.size());
  for (std::size_t g = 0, first = 0; g < out.groups.size(); first += out.groups[g++].count)
    next[g] = out.groups[g].first = static_cast<int>(first);
  const std::size_t n = atoms.size();
  for (std::vector<Real>* v : {&out.x, &out.y, &out.z, &out.occupancy, &out.step_re, &out.step_im, &out.curve})
    v->resize(n);
  out.beta.resize(6 * n);
  for (const CellAtom& a : atoms) {
    const int i = next[group_of_site[a.site]]++;
    out.x[i] = a.f[0], out.y[i] = a.f[1], out.z[i] = a.f[2];
    const AtomSite& site = data.sites[a.site];
    out.occupancy[i] = site.occupancy;
    out.step_re[i] = std::cos(kTwoPi * a.f[2]);
    out.step_im[i] = std::sin(kTwoPi * a.f[2]);
    if (!site.u_aniso) continue;
    ImageBeta(*site.u_aniso, star, cell.ops[a.op], &out.beta[6 * i]);
    out.curve[i] = std::exp(-2 * out.beta[6 * i + 2]);
    out.anisotropic.push_back(i);
  }
  std::sort(out.anisotropic.begin(), out.anisotropic.end());
  return {};
}

// The l of row h k whose 1/d² is at most q_max: [l0, l1], false when none.
bool LRange(const ReciprocalMetric& m, int h, int k, Real q_max, int limit, int& l0, int& l1) {
  const Real c = m.g[2][2], b = m.g[0][2] * h + m.g[1][2] * k, a = m.Q(h, k, 0);
  const Real disc = b * b - c * (a - q_max);
  if (disc < 0) return false;
  const Real root = std::sqrt(disc);
  l0 = static_cast<int>(std::max<Real>(-limit, std::ceil((-b - root) / c - 1e-9)));
  l1 = static_cast<int>(std::min<Real>(limit, std::floor((-b + root) / c + 1e-9)));
  // The rounding above may take in an l just outside; the exact test decides.
  while (l0 <= l1 && m.Q(h, k, l0) > q_max) ++l0;
  while (l1 >= l0 && m.Q(h, k, l1) > q_max) --l1;
  return l0 <= l1;
}

// Adds row h k l0..l1 without 0 0 0.
void AddRow(std::vector<Row>& rows, std::size_t& count, int h, int k, int l0, int l1) {
  if (h == 0 && k == 0 && l0 <= 0 && l1 >= 0) {
    if (l0 < 0) AddRow(rows, count, h, k, l0, -1);
    if (l1 > 0) AddRow(rows, count, h, k, 1, l1);
    return;
  }
  rows.push_back({h, k, l0, l1, count});
  count += static_cast<std::size_t>(l1 - l0 + 1);
}

Refusal PlanRows(const CrystalCell& cell, const ReciprocalMetric& m, ReflectionRange range, const std::string& name,
                 int max_reflections, std::vector<Row>& rows, std::size_t& count) {
  const auto too_many = [&] { return Refuse(name, ": too many reflections (at most ", max_reflections, ") !"); };
  count = 0;
  if (range.hmax > 0) {
    const Real side = 2.0 * range.hmax + 1;
    if (side * side * side - 1 > max_reflections) return too_many();
    for (int h = -range.hmax; h <= range.hmax; ++h)
      for (int k = -range.hmax; k <= range.hmax; ++k) AddRow(rows, count, h, k, -range.hmax, range.hmax);
    return {};
  }
  if (!(range.dmin > 0) || !std::isfinite(range.dmin)) return Refuse(name, ": no reflections !");
  const Real q_max = 1 / (range.dmin * range.dmin);
  // The sphere of radius 1/dmin holds about its volume over that of the reciprocal cell.
  const Real volume = 1 / std::sqrt(m.g[0][0] * (m.g[1][1] * m.g[2][2] - m.g[1][2] * m.g[1][2]) -
                                    m.g[0][1] * (m.g[0][1] * m.g[2][2] - m.g[1][2] * m.g[0][2]) +
                                    m.g[0][2] * (m.g[0][1] * m.g[1][2] - m.g[1][1] * m.g[0][2]));
  const Real expected = 4 * std::numbers::pi / 3 * volume * q_max * std::sqrt(q_max);
  const Real h_limit = cell.a / range.dmin, k_limit = cell.b / range.dmin, l_limit = cell.c / range.dmin;
  if (!(expected <= 2.0 * max_reflections + 1000) || !((2 * h_limit + 1) * (2 * k_limit + 1) <= 16.0 * max_reflections + 1000))
    return too_many();
  const int hmax = static_cast<int>(h_limit) + 1, kmax = static_cast<int>(k_limit) + 1;
  const int lmax = static_cast<int>(std::min<Real>(l_limit + 1, 1e9));
  for (int h = -hmax; h <= hmax; ++h)
    for (int k = -kmax; k <= kmax; ++k) {
      int l0 = 0, l1 = 0;
      if (!LRange(m, h, k, q_max, lmax, l0, l1)) continue;
      AddRow(rows, count, h, k, l0, l1);
      if (count > static_cast<std::size_t>(max_reflections)) return too_many();
    }
  if (count == 0) return Refuse(name, ": no reflections with d of at least ", RealToTextBare(range.dmin, 0, 4), " A !");
  return {};
}

// A worker's scratch arrays, sized once.
struct RowScratch {
  std::vector<Real> cur_re, cur_im;  // each atom's occ · exp(2πi h·x) at the current l
  std::vector<Real> terms;           // terms[t · length + (l − l0)]: exp(−β_t s²) along the row
  std::vector<Real> entry_factor;    // f(s) of each entry at the current l
  // Of each anisotropic atom (by atom index): its displacement factor at the
  // current l, and the factor's ratio from l to l + 1.
  std::vector<Real> damp, ratio;
  std::vector<int> direct;           // anisotropic atoms whose factor is computed at each l
};

// Beyond this exponent a displacement factor is too near the smallest
// number for the ratios between its neighbours to be exact.
constexpr Real kLargestRecurrentExponent = 600;

// The displacement factors of the anisotropic atoms at the row's first l and
// their ratios onwards: along the row the exponent is a parabola in l, as for
// the Gaussians. An atom whose factor underflows at either end of the row
// has it computed at each l instead.
void StartDisplacements(const Scatterers& sc, const Row& row, RowScratch& w) {
  w.direct.clear();
  const Real h = row.h, k = row.k, l0 = row.l0;
  for (int j : sc.anisotropic) {
    const Real* b = &sc.beta[6 * static_cast<std::size_t>(j)];
    const Real first = DisplacementExponent(b, h, k, l0);
    w.damp[j] = std::exp(-first);
    w.ratio[j] = std::exp(-(b[2] * (2 * l0 + 1) + 2 * (b[4] * h + b[5] * k)));
    if (std::max(first, DisplacementExponent(b, h, k, row.l1)) > kLargestRecurrentExponent) {
      w.direct.push_back(j);
      w.ratio[j] = 1;
    }
  }
}

// The displacement factors from l to l + 1.
void StepDisplacements(const Scatterers& sc, const Row& row, int next_l, RowScratch& w) {
  for (int j : sc.anisotropic) {
    w.damp[j] *= w.ratio[j];
    w.ratio[j] *= sc.curve[j];
  }
  for (int j : w.direct)
    w.damp[j] = std::exp(-DisplacementExponent(&sc.beta[6 * static_cast<std::size_t>(j)], row.h, row.k, next_l));
}

// exp(−β s²) of every term at every l of the row. Along the row s² is a
// parabola in l, so each exponential follows from its neighbour by a factor
// that itself changes by a constant factor: two products a step instead of an
// exponential. Both sweeps start at the l nearest the parabola's lowest
// point, where the values are largest, and run outwards.
void FillTerms(const Row& row, const ReciprocalMetric& m, const std::vector<Real>& betas, std::vector<Real>& terms) {
  const int length = row.l1 - row.l0 + 1;
  terms.resize(betas.size() * static_cast<std::size_t>(length));
  // Q(l) = a + 2 b l + c l², s² = Q / 4.
  const Real c = m.g[2][2], b = m.g[0][2] * row.h + m.g[1][2] * row.k;
  const int lowest = static_cast<int>(std::clamp<Real>(std::nearbyint(-b / c), row.l0, row.l1));
  const Real s2 = m.Q(row.h, row.k, lowest) / 4;
  const Real up = (2 * b + c * (2 * lowest + 1)) / 4, down = (-2 * b - c * (2 * lowest - 1)) / 4, second = c / 2;
  for (std::size_t t = 0; t < betas.size(); ++t) {
    Real* v = terms.data() + t * length - row.l0;
    const Real beta = betas[t], curve = std::exp(-beta * second);
    v[lowest] = std::exp(-beta * s2);
    Real ratio = std::exp(-beta * up);
    for (int l = lowest + 1; l <= row.l1; ++l, ratio *= curve) v[l] = v[l - 1] * ratio;
    ratio = std::exp(-beta * down);
    for (int l = lowest - 1; l >= row.l0; --l, ratio *= curve) v[l] = v[l + 1] * ratio;
  }
}

// The reflections of rows [begin, end): the phases of each atom by their
// sine and cosine at the row's first l, then by one rotation for each step
// in l; the form factors and displacements by FillTerms.
void ComputeRows(const Scatterers& sc, const ReciprocalMetric& m, Probe probe, const Row* begin, const Row* end,
                 ComputedReflection* out) {
  const std::size_t n = sc.x.size();
  RowScratch w;
  w.cur_re.resize(n);
  w.cur_im.resize(n);
  w.entry_factor.resize(sc.entries.size());
  w.damp.resize(n);
  w.ratio.resize(n);
  for (const Row* row = begin; row != end; ++row) {
    for (std::size_t j = 0; j < n; ++j) {
      Real t = row->h * sc.x[j] + row->k * sc.y[j] + row->l0 * sc.z[j];
      t -= std::nearbyint(t);
      w.cur_re[j] = sc.occupancy[j] * std::cos(kTwoPi * t);
      w.cur_im[j] = sc.occupancy[j] * std::sin(kTwoPi * t);
    }
    FillTerms(*row, m, sc.betas, w.terms);
    StartDisplacements(sc, *row, w);
    const std::size_t length = static_cast<std::size_t>(row->l1 - row->l0 + 1);
    for (std::size_t i = 0; i < length; ++i) {
      // Term t of this reflection is w.terms[t * length + i].
      for (std::size_t e = 0; e < sc.entries.size(); ++e) {
        const ScatteringFactor& f = *sc.entries[e];
        if (probe == Probe::kNeutron) {
          w.entry_factor[e] = f.neutron_length / kFemtometresPerUnit;
          continue;
        }
        Real sum = f.c;
        for (std::size_t k = 0; k < 4; ++k) sum += f.a[k] * w.terms[(4 * e + k) * length + i];
        w.entry_factor[e] = sum;
      }
      Real f_re = 0, f_im = 0;
      for (const Group& g : sc.groups) {
        Real sum_re = 0, sum_im = 0;
        if (g.anisotropic) {
          for (int j = g.first; j < g.first + g.count; ++j) {
            sum_re += w.cur_re[j] * w.damp[j];
            sum_im += w.cur_im[j] * w.damp[j];
          }
        } else {
          for (int j = g.first; j < g.first + g.count; ++j) {
            sum_re += w.cur_re[j];
            sum_im += w.cur_im[j];
          }
        }
        Real factor = w.entry_factor[g.entry];
        if (g.damping >= 0) factor *= w.terms[static_cast<std::size_t>(g.damping) * length + i];
        f_re += factor * sum_re;
        f_im += factor * sum_im;
      }
      for (std::size_t j = 0; j < n; ++j) {
        const Real re = w.cur_re[j] * sc.step_re[j] - w.cur_im[j] * sc.step_im[j];
        w.cur_im[j] = w.cur_re[j] * sc.step_im[j] + w.cur_im[j] * sc.step_re[j];
        w.cur_re[j] = re;
      }
      const int l = row->l0 + static_cast<int>(i);
      StepDisplacements(sc, *row, l + 1, w);
      ComputedReflection& r = out[row->first + i];
      r.h = row->h, r.k = row->k, r.l = l;
      r.d = 1 / std::sqrt(m.Q(row->h, row->k, l));
      r.f = std::sqrt(f_re * f_re + f_im * f_im);
    }
  }
}

// Rows split among the cores by their reflections; each worker writes its own part of out.
void ComputeAllRows(const Scatterers& sc, const ReciprocalMetric& m, Probe probe, const std::vector<Row>& rows,
                    std::size_t count, ComputedReflection* out) {
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t workers = std::clamp<std::size_t>(count / kReflectionsPerThread, 1, std::min<std::size_t>(cores, 8));
  std::vector<std::thread> threads;
  const Row* begin = rows.data();
  for (std::size_t w = 1; w <= workers; ++w) {
    const std::size_t until = count * w / workers;
    const Row* end = w == workers ? rows.data() + rows.size()
                                  : std::partition_point(begin, rows.data() + rows.size(),
                                                         [&](const Row& r) { return r.first < until; });
    if (w == workers) ComputeRows(sc, m, probe, begin, end, out);
    else threads.emplace_back(ComputeRows, std::cref(sc), std::cref(m), probe, begin, end, out);
    begin = end;
  }
  for (std::thread& t : threads) t.join();
}

}  // namespace

Refusal ComputeStructurePattern(const CrystalData& data, const ScatteringTable& table,
                                std::string_view space_group_table, Probe probe, ReflectionRange range,
                                const std::string& name, int max_reflections, ComputedPattern& out) {
  UnitCell cell;
  if (Refusal refusal = UnitCellContents(data, space_group_table, name, kMaxVectorNumber, cell)) return refusal;
  ReciprocalMetric metric;
  if (!ReciprocalOf(data.cell, metric)) return Refuse(name, ": the cell gives no lattice !");
  Scatterers scatterers;
  if (Refusal refusal = GatherScatterers(data, cell, table, probe, name, scatterers)) return refusal;
  std::vector<Row> rows;
  std::size_t count = 0;
  if (Refusal refusal = PlanRows(data.cell, metric, range, name, max_reflections, rows, count)) return refusal;

  out = ComputedPattern{};
  out.cell = data.cell;
  out.probe = probe;
  out.reflections.resize(count);
  ComputeAllRows(scatterers, metric, probe, rows, count, out.reflections.data());
  for (const ComputedReflection& r : out.reflections) {
    if (!std::isfinite(r.f)) return Refuse(name, ": structure factor of ", r.h, " ", r.k, " ", r.l, " out of range !");
    out.fmax = std::max(out.fmax, r.f);
  }
  return {};
}

namespace {

// Numbers of the pattern file. F has six decimals; so does the picture made
// from memory, the same number to the last bit (the whole number of
// millionths over 10^6, as reading the text gives). Beyond kFixedBelow a
// number is written with 10 significant digits instead.
constexpr Real kFixedBelow = 1e9;
constexpr int kFDecimals = 6, kDDecimals = 5, kF2Decimals = 5;
constexpr Real kPowersOfTen[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};

char* WriteGeneral(char* at, Real x) { return std::to_chars(at, at + 32, x, std::chars_format::general, 10).ptr; }

// x ≥ 0 with the given decimals, written from the whole number x · 10^decimals
// (far faster than the library's fixed format).
template <int decimals>
char* WriteFixed(char* at, Real x) {
  if (!(x < kFixedBelow)) return WriteGeneral(at, x);
  constexpr long long unit = static_cast<long long>(kPowersOfTen[decimals]);
  const long long scaled = static_cast<long long>(std::nearbyint(x * kPowersOfTen[decimals]));
  at = std::to_chars(at, at + 24, scaled / unit).ptr;
  *at++ = '.';
  long long rest = scaled % unit;
  for (int i = decimals - 1; i >= 0; --i, rest /= 10) at[i] = static_cast<char>('0' + rest % 10);
  return at + decimals;
}

// F as its file holds it.
Real WrittenF(Real f) {
  if (f < kFixedBelow) return std::nearbyint(f * kPowersOfTen[kFDecimals]) / kPowersOfTen[kFDecimals];
  char buffer[40];
  Real written = 0;
  std::from_chars(buffer, WriteGeneral(buffer, f), written);
  return written;
}

char* WriteReflection(char* at, const ComputedReflection& r) {
  for (int index : {r.h, r.k, r.l}) {
    at = std::to_chars(at, at + 12, index).ptr;
    *at++ = ' ';
  }
  at = WriteFixed<kFDecimals>(at, r.f);
  at = std::copy_n("   ", 3, at);
  at = WriteFixed<kDDecimals>(at, r.d);
  *at++ = ' ';
  at = WriteFixed<kF2Decimals>(at, r.f * r.f);
  *at++ = '\n';
  return at;
}

// The lines of reflections [begin, end).
void WriteReflections(const ComputedReflection* begin, const ComputedReflection* end, std::string& out) {
  out.reserve(out.size() + 48 * static_cast<std::size_t>(end - begin));
  char line[160];
  for (const ComputedReflection* r = begin; r != end; ++r) out.append(line, WriteReflection(line, *r));
}

// Appends the lines of every reflection to text, the second half written on
// another core when there are many.
void AppendReflectionLines(const std::vector<ComputedReflection>& reflections, std::string& text) {
  const ComputedReflection* begin = reflections.data();
  const ComputedReflection* end = begin + reflections.size();
  if (reflections.size() < kReflectionsPerThread || std::thread::hardware_concurrency() < 2) {
    WriteReflections(begin, end, text);
    return;
  }
  const ComputedReflection* middle = begin + reflections.size() / 2;
  std::string second;
  std::thread other(WriteReflections, middle, end, std::ref(second));
  WriteReflections(begin, middle, text);
  other.join();
  text += second;
}

}  // namespace

std::string PatternFileText(const ComputedPattern& p, std::string_view source) {
  const bool xray = p.probe == Probe::kXray;
  std::string text;
  text.reserve(48 * p.reflections.size() + 512);
  text += "Diffraction pattern of ";
  text += source;
  text += xray ? ", X-rays (F in electrons),\n" : ", neutrons (F in 10^-12 cm, |F|^2 in barn),\n";
  text += "computed by Orvanta. Each reflection: h k l F, then d in A and |F|^2.\n";
  text += "[DIMENSION]\n3\n[LATTICE PARAMETERS]\n";
  char line[160];
  char* at = line;
  const CrystalCell& c = p.cell;
  for (Real v : {c.a, c.b, c.c, c.alpha, c.beta, c.gamma}) {
    at = std::to_chars(at, at + 32, v).ptr;  // the shortest text that reads back as v
    *at++ = ' ';
  }
  at[-1] = '\n';
  text.append(line, at);
  text += "[DATA]\n";
  AppendReflectionLines(p.reflections, text);
  text += "[END]\n";
  return text;
}

DiffractionPattern AsDiffractionPattern(const ComputedPattern& p) {
  DiffractionPattern out;
  out.dimension = 3;
  out.a = p.cell.a, out.b = p.cell.b, out.c = p.cell.c;
  out.alpha = p.cell.alpha, out.beta = p.cell.beta, out.gamma = p.cell.gamma;
  out.lines.resize(p.reflections.size());
  for (std::size_t i = 0; i < p.reflections.size(); ++i) {
    const ComputedReflection& r = p.reflections[i];
    Reflection& line = out.lines[i];
    line.h[0] = r.h, line.h[1] = r.k, line.h[2] = r.l;
    line.f = WrittenF(r.f);  // so that the picture is the same from memory and from its file
    out.hmax = std::max<Real>({out.hmax, line.h[0], line.h[1], line.h[2]});
    out.fmin = std::min(out.fmin, line.f);
    out.fmax = std::max(out.fmax, line.f);
  }
  return out;
}

}  // namespace orv

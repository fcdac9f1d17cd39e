// Diffraction patterns computed from crystal structures: the scattering table
// and how a site finds its entry, structure factors against a direct sum
// written here (form factors, B, occupancies, mixed sites, both cores), the
// extinctions of centred cells, screw axes and glides, the reflection ranges,
// the refusals, and the pattern file that "3D Diffraction" reads back.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "diffraction/pattern.h"
#include "diffraction/structure_factors.h"
#include "files/cif_file.h"
#include "files/scattering_table.h"
#include "model/text_scanner.h"

namespace orv {
namespace {

std::string Shipped(const std::string& file) {
  std::optional<std::string> text = ReadWholeFile(std::string(ORVANTA_SOURCE_DIR) + "/data/" + file);
  // EXPECT, not ASSERT, because a fatal assertion cannot be used in a function that returns a
  // value. A file that cannot be read therefore gives an empty text, and the test runs on with the
  // failure already recorded.
  EXPECT_TRUE(text.has_value()) << file;
  return text.value_or("");
}

const std::string& Groups() {
  static const std::string text = Shipped("oz.sgr");
  return text;
}

const ScatteringTable& Table() {
  // Parsed on first use and never changed afterwards, so the pointers that Find and FindForSite
  // hand out, and the symbol texts behind them, can be kept for the rest of the run. The direct
  // sums below rely on this.
  static const ScatteringTable table = [] {
    ScatteringTable t;
    EXPECT_TRUE(ReadScatteringTable(Shipped("scattering.dat"), "scattering.dat", t).ok());
    return t;
  }();
  return table;
}

CrystalData Sample(const std::string& file) {
  CrystalData data;
  EXPECT_TRUE(ReadCif(Shipped("VECTOR/" + file), file, data).ok()) << file;
  return data;
}

AtomSite Site(const char* label, const char* element, const char* type, Real x, Real y, Real z, Real occupancy = 1,
              Real b_iso = 0) {
  // The last member, the anisotropic tensor, starts empty: a site made here is isotropic with the
  // given b_iso until a test sets u_aniso.
  return {label, element, type, x, y, z, occupancy, b_iso, {}};
}

// The range takes one of two forms: {n, 0} asks for the indices from -n to n on each axis, {0, d}
// for the reflections with a spacing of at least d. The limit of 5000000 is far above what the
// tests here ask for, so a refusal means a real failure; it is recorded, and the pattern is
// returned all the same.
ComputedPattern Compute(const CrystalData& data, ReflectionRange range, Probe probe = Probe::kXray) {
  ComputedPattern p;
  const Refusal refusal = ComputeStructurePattern(data, Table(), Groups(), probe, range, "t.cif", 5000000, p);
  EXPECT_EQ(refusal.message(), "");
  return p;
}

using Hkl = std::tuple<int, int, int>;
std::map<Hkl, ComputedReflection> ByIndex(const ComputedPattern& p) {
  // A reflection listed twice would be stored once, so comparing the size of this map with the
  // length of the list shows up duplicates.
  std::map<Hkl, ComputedReflection> out;
  for (const ComputedReflection& r : p.reflections) out[{r.h, r.k, r.l}] = r;
  return out;
}

// f(s) of the table's entry, s = 1/(2d).
Real FormFactor(const char* symbol, Real d) {
  const ScatteringFactor* f = Table().Find(symbol);
  EXPECT_NE(f, nullptr) << symbol;
  // With s = 1/(2d), s² is 1/(4d²). A spacing of 1e9 makes it about 2.5e-19, each exponential
  // becomes 1, and the sum is that of the four a and c: the value at zero angle.
  const Real s2 = 1 / (4 * d * d);
  Real sum = f->c;
  for (int i = 0; i < 4; ++i) sum += f->a[i] * std::exp(-f->b[i] * s2);
  return sum;
}

TEST(ScatteringTable, ShippedTableHoldsElementsIonsAndNeutronLengths) {
  const ScatteringTable& t = Table();
  EXPECT_GT(t.factors.size(), 200u);
  const ScatteringFactor* si = t.Find("Si");
  ASSERT_NE(si, nullptr);
  EXPECT_EQ(si->a[0], 6.2915);  // International Tables Vol. C, Table 6.1.1.4
  EXPECT_EQ(si->b[1], 32.3337);
  EXPECT_EQ(si->c, 1.1407);
  EXPECT_TRUE(si->neutron_known);
  EXPECT_EQ(si->neutron_length, 4.1491);  // Sears (1992), fm
  // Sums of the coefficients: f(0) is the electron count, less for a cation.
  EXPECT_NEAR(FormFactor("Si", 1e9), 14, 0.01);
  EXPECT_NEAR(FormFactor("Si4+", 1e9), 10, 0.01);
  EXPECT_NEAR(FormFactor("O2-", 1e9), 10, 0.01);
  EXPECT_NEAR(FormFactor("D", 1e9), 1, 0.01);
  EXPECT_EQ(t.Find("D")->neutron_length, 6.671);
  EXPECT_EQ(t.Find("Si4+")->neutron_length, 4.1491);  // the nucleus scatters
  EXPECT_FALSE(t.Find("Pu")->neutron_known);
}

TEST(ScatteringTable, SitesFindTheirIonElseTheirElement) {
  const struct {
    const char* type;
    const char* element;
    const char* found;  // nullptr: none
  } cases[] = {
      {"Fe3+", "Fe", "Fe3+"}, {"O2-", "O", "O2-"},  {"O-2", "O", "O2-"},  {"Cl-", "Cl", "Cl1-"},
      {"Na+1", "Na", "Na1+"}, {"FE3+", "Fe", "Fe3+"}, {"Oh", "O", "O"},    {"O1", "O", "O"},
      {"Fe5+", "Fe", "Fe"},   {"", "Si", "Si"},     {"Si4+", "Si", "Si4+"}, {"Xx", "Xx", nullptr},
  };
  // The charge is matched in either order of sign and digit, with a missing digit read as 1 and
  // without regard to case: "O-2" finds O2- and "Cl-" finds Cl1-. A type with no entry of its own,
  // such as "Fe5+" or "Oh", falls back to the site's element, as does an empty one. If the element
  // has no entry either, the result is null.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const ScatteringFactor* f = Table().FindForSite(Site("A1", c.element, c.type, 0, 0, 0));
    if (!c.found) {
      EXPECT_EQ(f, nullptr);
      continue;
    }
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->symbol, c.found);
  }
}

TEST(ScatteringTable, RefusesABrokenTableAndKeepsTheOld) {
  // The text starts with a blank so that it can follow a symbol directly; a tenth number then
  // completes a line. The last case below has Windows line ends and repeats Si as "si", which
  // counts as the same symbol.
  const std::string nine = " 1 2 3 4 5 6 7 8 9";
  const std::pair<std::string, std::string> cases[] = {
      {"# only a heading\n\n", "t.dat: no elements !"},
      {"Si" + nine + "\n", "t.dat: line 1: not a symbol, nine coefficients and a length !"},
      {"Si 1 2 3 4 5 6 7 8 4.1\n", "t.dat: line 1: not a symbol, nine coefficients and a length !"},
      {"Si" + nine + " 4.1 5\n", "t.dat: line 1: not a symbol, nine coefficients and a length !"},
      {"Si" + nine + " ??\n", "t.dat: line 1: not a symbol, nine coefficients and a length !"},
      {"Abc" + nine + " 1\n", "t.dat: line 1: no element or ion symbol !"},
      {"Si+4" + nine + " 1\n", "t.dat: line 1: no element or ion symbol !"},
      {"Si" + nine + " 1e300\n", "t.dat: line 1: a coefficient beyond 10000 !"},
      {"Si 1 2 3 4 5 6 7 8 nan 1\n", "t.dat: line 1: not a symbol, nine coefficients and a length !"},
      {"Si" + nine + " 1\r\nsi" + nine + " ?\r\n", "t.dat: line 2: si again !"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    // A table that already holds one entry, X. The reader must leave it as it was on each refusal,
    // even when the first line of the text was good and the second was not.
    ScatteringTable table{{{"X"}}};
    EXPECT_EQ(ReadScatteringTable(text, "t.dat", table).message(), message);
    ASSERT_EQ(table.factors.size(), 1u);
    EXPECT_EQ(table.factors[0].symbol, "X");
  }
}

// Rock salt: F(111) = 4 (f_Na − f_Cl), F(200) = 4 (f_Na + f_Cl); the mixed
// reflections of the F-centred cell are absent. Neutrons: 4 (b_Na − b_Cl).
TEST(StructureFactors, RockSaltAsWorkedOutByHand) {
  const ComputedPattern x = Compute(Sample("rocksalt.cif"), {4, 0});
  const std::map<Hkl, ComputedReflection> by = ByIndex(x);
  // Spacings of a cubic cell, a / √(h² + k² + l²): about 3.256 for 111 and 2.820 for 200. The form
  // factors must be taken at these same spacings, since they fall off with the angle.
  const Real d111 = 5.6402 / std::sqrt(3.0), d200 = 5.6402 / 2;
  EXPECT_NEAR(by.at({1, 1, 1}).d, d111, 1e-12);
  EXPECT_NEAR(by.at({1, 1, 1}).f, 4 * std::fabs(FormFactor("Na", d111) - FormFactor("Cl", d111)), 1e-9);
  EXPECT_NEAR(by.at({-2, 0, 0}).f, 4 * (FormFactor("Na", d200) + FormFactor("Cl", d200)), 1e-9);
  // Indices of mixed parity. Absent reflections stay in the list with an amplitude near 0; if they
  // were left out, at() would throw here.
  for (const Hkl& absent : {Hkl{1, 0, 0}, Hkl{1, 1, 0}, Hkl{2, 1, 0}, Hkl{-3, 2, 2}})
    EXPECT_LT(by.at(absent).f, 1e-6 * x.fmax);
  const ComputedPattern n = Compute(Sample("rocksalt.cif"), {1, 0}, Probe::kNeutron);
  // Lengths in fm are divided by 10, which gives units of 1E-12 cm: 4 · 5.947 / 10 = 2.3788. The
  // difference is taken the other way round from the X-ray one to keep it positive, as an
  // amplitude has no sign.
  EXPECT_NEAR(ByIndex(n).at({1, 1, 1}).f, 4 * (9.577 - 3.63) / 10, 1e-9);  // b_Cl − b_Na
}

// Every reflection a centring, a screw axis or a glide plane extinguishes
// comes out below 1E-6 of the strongest; the others of the same zones do not
// all vanish.
TEST(StructureFactors, SystematicAbsencesVanish) {
  CrystalData iron;  // α-Fe, I m -3 m
  iron.cell = {2.8665, 2.8665, 2.8665, 90, 90, 90};
  iron.hm_symbol = "I m -3 m";
  iron.sites = {Site("Fe1", "Fe", "Fe", 0, 0, 0)};
  // absent is the extinction rule and zone the set of reflections it is applied to. For the 3_2
  // axis the zone is 00l: with l from -8 to 8, the twelve values not divisible by 3 must vanish,
  // while ±3 and ±6 may be present.
  const struct {
    const char* what;
    CrystalData data;
    bool (*absent)(int h, int k, int l);
    bool (*zone)(int h, int k, int l);
  } cases[] = {
      {"I centring", iron, [](int h, int k, int l) { return (h + k + l) % 2 != 0; },
       [](int, int, int) { return true; }},
      {"2_1 along b", Sample("zirconia.cif"), [](int, int k, int) { return k % 2 != 0; },
       [](int h, int, int l) { return h == 0 && l == 0; }},
      {"c glide", Sample("zirconia.cif"), [](int, int, int l) { return l % 2 != 0; },
       [](int, int k, int) { return k == 0; }},
      {"3_2 along c", Sample("quartz.cif"), [](int, int, int l) { return l % 3 != 0; },
       [](int h, int k, int) { return h == 0 && k == 0; }},
      {"4_2 and n glide", Sample("rutile.cif"), [](int h, int, int) { return h % 2 != 0; },
       [](int, int k, int l) { return k == 0 && l == 0; }},
      {"F centring of diamond", Sample("diamond.cif"), [](int h, int k, int l) { return (h + k) % 2 != 0 || (k + l) % 2 != 0; },
       [](int, int, int) { return true; }},
      {"d glide of diamond", Sample("diamond.cif"), [](int h, int k, int l) { return (h + k + l) % 4 != 0; },
       [](int h, int, int) { return h == 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ComputedPattern p = Compute(c.data, {8, 0});
    // Both counts must end above 0. Without the first, a zone that matched nothing would pass;
    // without the second, so would a pattern in which the whole zone is zero.
    int absences = 0, present = 0;
    for (const ComputedReflection& r : p.reflections) {
      if (!c.zone(r.h, r.k, r.l)) continue;
      const bool absent = c.absent(r.h, r.k, r.l);
      if (absent) {
        EXPECT_LT(r.f, 1e-6 * p.fmax) << r.h << " " << r.k << " " << r.l;
      }
      absences += absent;
      // An allowed reflection may still be weak because its atoms happen to cancel, so a weak one
      // is not a failure; it just does not count as present.
      present += !absent && r.f > 1e-3 * p.fmax;
    }
    EXPECT_GT(absences, 0);
    EXPECT_GT(present, 0);
  }
}

// A triclinic cell of three sites, two of them sharing a position (a mixed
// site of occupancies 0.3 and 0.7), with B and ions, against the sum over its
// atoms written out here; enough reflections that both cores take a part.
TEST(StructureFactors, AgreeWithTheDirectSumOverTheAtoms) {
  CrystalData data;
  data.cell = {5.1, 6.3, 7.2, 81, 97, 104};
  data.hm_symbol = "P -1";
  // Fe1 and Mg1 sit on the same point with occupancies that add up to 1. Their B values differ, so
  // the two cannot be merged into one average scatterer: each needs its own damping.
  data.sites = {Site("Fe1", "Fe", "Fe3+", 0.1, 0.2, 0.3, 0.3, 0.8),
                Site("Mg1", "Mg", "Mg", 0.1, 0.2, 0.3, 0.7, 0.5),
                Site("O1", "O", "O2-", 0.41, 0.13, 0.77, 1, 1.2)};
  const ComputedPattern p = Compute(data, {0, 0.28});
  ASSERT_GT(p.reflections.size(), 40000u);
  const ComputedPattern n = Compute(data, {0, 0.28}, Probe::kNeutron);
  // The range depends on the cell and not on the probe, so both patterns list the same reflections
  // in the same order. The loop below uses one index for both and needs this.
  ASSERT_EQ(n.reflections.size(), p.reflections.size());

  // The atoms: each site and its image under the inversion.
  struct Atom { const char* symbol; Real x[3]; Real occupancy, b; };
  std::vector<Atom> atoms;
  for (const AtomSite& s : data.sites) {
    // Points into the shared table, which outlives the atoms vector.
    const char* symbol = Table().FindForSite(s)->symbol.c_str();
    atoms.push_back({symbol, {s.x, s.y, s.z}, s.occupancy, s.b_iso});
    atoms.push_back({symbol, {-s.x, -s.y, -s.z}, s.occupancy, s.b_iso});
  }
  // A sample is enough, as the direct sum is slow: more than 40000 reflections in steps of 997
  // give at least 41 checks, spread from the start of the list to its end.
  for (std::size_t i = 0; i < p.reflections.size(); i += 997) {
    const ComputedReflection& r = p.reflections[i];
    SCOPED_TRACE(::testing::Message() << r.h << " " << r.k << " " << r.l);
    std::complex<Real> fx, fn;
    const Real s2 = 1 / (4 * r.d * r.d);
    for (const Atom& a : atoms) {
      const Real phase = 2 * std::numbers::pi * (r.h * a.x[0] + r.k * a.x[1] + r.l * a.x[2]);
      // Occupancy, damping exp(-B s²) and phase are the same for both probes. They differ in the
      // weight alone: the form factor at this spacing for X-rays, a constant length for neutrons.
      const std::complex<Real> e = a.occupancy * std::exp(-a.b * s2) * std::polar(1.0, phase);
      fx += FormFactor(a.symbol, r.d) * e;
      fn += Table().Find(a.symbol)->neutron_length / 10 * e;
    }
    // The tolerance is relative to the strongest reflection, because a weak one is a small
    // difference of large terms and has no such accuracy relative to itself.
    EXPECT_NEAR(r.f, std::abs(fx), 1e-9 * p.fmax);
    EXPECT_NEAR(n.reflections[i].f, std::abs(fn), 1e-9 * n.fmax);
  }
}

// Anisotropic sites in general position of P 1 21/c 1, against a sum over
// the atoms worked in Cartesian axes: each image's tensor U_cart turned by
// the operator's Cartesian rotation, T = exp(−2π² qᵀ U_cart q) with q the
// reflection's Cartesian reciprocal vector. One site is long along c*, so
// that its factor underflows at the ends of most rows and comes back amid
// them.
TEST(StructureFactors, AnisotropicSitesAgreeWithTheSumInCartesianAxes) {
  CrystalData data;
  data.cell = {7.12, 9.31, 6.24, 90, 104.5, 90};
  data.symops = {"x,y,z", "-x,y+1/2,-z+1/2", "-x,-y,-z", "x,-y+1/2,z+1/2"};
  data.sites = {Site("Cu1", "Cu", "Cu2+", 0.1234, 0.0789, 0.2345), Site("O1", "O", "", 0.223, 0.4102, 0.6021),
                Site("S1", "S", "", 0.3712, 0.2811, 0.119, 0.5, 1.1), Site("C1", "C", "", 0.551, 0.3605, 0.8032)};
  data.sites[0].u_aniso = AnisotropicU{0.012, 0.018, 0.015, 0.003, 0.004, -0.002};
  data.sites[1].u_aniso = AnisotropicU{0.031, 0.015, 0.028, 0.007, -0.005, 0.008};
  // The U33 of 4.0 drives the underflow. Along 00l the exponent is 2π² · 4 · (l c*)² with c* about
  // 0.1655, so roughly 2.16 l²: 625 at l = 17 and 781 at l = 19, where exp(-x) is already zero in
  // double precision. A spacing of 0.3 lets l reach 20.
  data.sites[3].u_aniso = AnisotropicU{0.018, 0.025, 4.0, 0.005, 0.007, 0.004};
  const ComputedPattern p = Compute(data, {0, 0.3});
  const ComputedPattern n = Compute(data, {0, 0.3}, Probe::kNeutron);
  ASSERT_GT(p.reflections.size(), 20000u);

  // The cell's axes as the columns of A; A⁻ᵀ takes h to q.
  const Real deg = std::numbers::pi / 180, beta = data.cell.beta * deg;
  // a lies along x, b along y and c in the xz plane. This holds because alpha and gamma are 90;
  // another cell would need the general matrix.
  const Real a[3][3] = {{data.cell.a, 0, data.cell.c * std::cos(beta)},
                        {0, data.cell.b, 0},
                        {0, 0, data.cell.c * std::sin(beta)}};
  // Written out for this triangular shape: the one entry off the diagonal undoes the x part of c.
  // It has to change together with a.
  const Real inverse[3][3] = {
      {1 / a[0][0], 0, -a[0][2] / (a[0][0] * a[2][2])}, {0, 1 / a[1][1], 0}, {0, 0, 1 / a[2][2]}};
  Real star[3];
  // The lengths of these rows are the reciprocal edges a*, b* and c*; for c* that is 1 / (c sin
  // β).
  for (int i = 0; i < 3; ++i) star[i] = std::hypot(inverse[i][0], inverse[i][1], inverse[i][2]);  // rows of A⁻¹
  using M = std::array<std::array<Real, 3>, 3>;
  auto product = [](const M& x, const M& y) {
    M z{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) z[i][j] += x[i][k] * y[k][j];
    return z;
  };
  auto transposed = [](const M& x) {
    M z{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) z[i][j] = x[j][i];
    return z;
  };
  M to_cart{}, from_cart{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) to_cart[i][j] = a[i][j], from_cart[i][j] = inverse[i][j];
  // The operators' rotations and shifts, as written above.
  const Real rotations[4][3] = {{1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, 1}};
  const Real shifts[4][3] = {{0, 0, 0}, {0, 0.5, 0.5}, {0, 0, 0}, {0, 0.5, 0.5}};
  struct Atom {
    const ScatteringFactor* factor;
    Real x[3];
    Real occupancy, b;
    bool anisotropic;
    M u_cart;
  };
  std::vector<Atom> atoms;
  for (const AtomSite& s : data.sites) {
    M u_cart{};
    if (s.u_aniso) {
      const AnisotropicU& u = *s.u_aniso;
      const M cif = {{{u.u11, u.u12, u.u13}, {u.u12, u.u22, u.u23}, {u.u13, u.u23, u.u33}}};
      M scaled{};  // N U N, N = diag(a*, b*, c*)
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) scaled[i][j] = star[i] * star[j] * cif[i][j];
      // The CIF tensor refers to axes scaled by the reciprocal lengths. Scaling by N removes that,
      // and A (N U N) Aᵀ then expresses it in Cartesian axes.
      u_cart = product(product(to_cart, scaled), transposed(to_cart));
    }
    for (int o = 0; o < 4; ++o) {
      M r{};
      for (int i = 0; i < 3; ++i) r[i][i] = rotations[o][i];
      // A R A⁻¹ is the same rotation in Cartesian axes. The tensor is turned by it on both sides,
      // R U Rᵀ: the screw axis and the glide plane flip the signs of the xy and yz terms, while
      // the inversion changes nothing. Using the untwisted tensor for each image would give wrong
      // amplitudes for general reflections.
      const M r_cart = product(product(to_cart, r), from_cart);
      Atom atom{Table().FindForSite(s), {}, s.occupancy, s.b_iso, s.u_aniso.has_value(),
                product(product(r_cart, u_cart), transposed(r_cart))};
      const Real x[3] = {s.x, s.y, s.z};
      for (int i = 0; i < 3; ++i) atom.x[i] = rotations[o][i] * x[i] + shifts[o][i];
      atoms.push_back(atom);
    }
  }
  int underflowing = 0;
  for (std::size_t i = 0; i < p.reflections.size(); i += 101) {
    const ComputedReflection& r = p.reflections[i];
    SCOPED_TRACE(::testing::Message() << r.h << " " << r.k << " " << r.l);
    const Real h[3] = {Real(r.h), Real(r.k), Real(r.l)};
    Real q[3] = {};
    // The indices of inverse are swapped because q is the transposed inverse times h.
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 3; ++k) q[c] += inverse[k][c] * h[k];
    std::complex<Real> fx, fn;
    const Real s2 = 1 / (4 * r.d * r.d);
    for (const Atom& atom : atoms) {
      Real exponent = atom.b * s2;
      if (atom.anisotropic) {
        // A tensor replaces the isotropic B; the two are not added together.
        exponent = 0;
        const Real two_pi2 = 2 * std::numbers::pi * std::numbers::pi;
        for (int c = 0; c < 3; ++c)
          for (int k = 0; k < 3; ++k) exponent += two_pi2 * q[c] * atom.u_cart[c][k] * q[k];
        // Counts atoms, not reflections, so the four images of C1 can add up to four for one
        // reflection. The check after the loop makes sure that the sample really reaches the
        // region where the factor vanishes.
        underflowing += exponent > 600;
      }
      const Real phase = 2 * std::numbers::pi * (h[0] * atom.x[0] + h[1] * atom.x[1] + h[2] * atom.x[2]);
      const std::complex<Real> e = atom.occupancy * std::exp(-exponent) * std::polar(1.0, phase);
      fx += FormFactor(atom.factor->symbol.c_str(), r.d) * e;
      fn += atom.factor->neutron_length / 10 * e;
    }
    EXPECT_NEAR(r.f, std::abs(fx), 1e-9 * p.fmax);
    EXPECT_NEAR(n.reflections[i].f, std::abs(fn), 1e-9 * n.fmax);
  }
  EXPECT_GT(underflowing, 100);
}

TEST(StructureFactors, RangesHoldEveryReflectionOnceInOrder) {
  const CrystalData kyanite = Sample("kyanite.cif");  // triclinic: no axis is special
  const ComputedPattern cube = Compute(kyanite, {3, 0});
  ASSERT_EQ(cube.reflections.size(), 7u * 7 * 7 - 1);
  for (std::size_t i = 1; i < cube.reflections.size(); ++i) {
    const ComputedReflection &a = cube.reflections[i - 1], &b = cube.reflections[i];
    // Strictly less, so this proves the order by h, then k, then l, and also that no reflection
    // comes twice.
    EXPECT_LT(std::tie(a.h, a.k, a.l), std::tie(b.h, b.k, b.l));
  }
  EXPECT_EQ(ByIndex(cube).count({0, 0, 0}), 0u);

  // d ≥ dmin: the same reflections as a search through a box around the sphere.
  const Real dmin = 0.7;
  const ComputedPattern sphere = Compute(kyanite, {0, dmin});
  const std::map<Hkl, ComputedReflection> found = ByIndex(sphere);
  EXPECT_EQ(found.size(), sphere.reflections.size());
  // An index cannot exceed its cell edge divided by the spacing, so a box of ±20 encloses the
  // sphere of 0.7 as long as no edge is longer than 14. The filter then uses the spacings that the
  // box itself reports.
  const ComputedPattern box = Compute(kyanite, {20, 0});
  std::set<Hkl> expected;
  for (const ComputedReflection& r : box.reflections)
    if (r.d >= dmin) expected.insert({r.h, r.k, r.l});
  ASSERT_GT(expected.size(), 1000u);
  // Equal sizes together with each expected index being found mean that the two sets are the same;
  // either check alone would miss extra or missing reflections.
  EXPECT_EQ(found.size(), expected.size());
  for (const Hkl& hkl : expected) EXPECT_EQ(found.count(hkl), 1u);
  for (const ComputedReflection& r : sphere.reflections) EXPECT_GE(r.d, dmin);
}

TEST(StructureFactors, RefusesWhatItCannotCompute) {
  CrystalData good = Sample("rocksalt.cif");
  CrystalData unknown = good;
  // The label stays Na1, which is why the message names Xx at site Na1.
  unknown.sites[0].element = unknown.sites[0].type_symbol = "Xx";
  CrystalData plutonium = good;
  plutonium.sites[0] = Site("Pu1", "Pu", "Pu", 0, 0, 0);
  CrystalData flat = good, negative = good;  // displacements that are no ellipsoid
  // U11 · U22 − U12² = 0.0001 − 0.0001 = 0, so the ellipsoid is flat in one direction. The other
  // tensor has a negative U33. Zero is refused as well as negative.
  flat.sites[1].u_aniso = AnisotropicU{0.01, 0.01, 0.01, 0.01, 0, 0};
  negative.sites[0].u_aniso = AnisotropicU{0.01, 0.01, -0.001, 0, 0, 0};
  // most is the largest count allowed. Indices up to 8 give 17³ − 1 = 4912 reflections, one more
  // than the 4911 of the third case. The spacing of 1e-300 must be refused as too many instead of
  // overflowing the count, and 6 lies above the largest spacing of this cell, 5.6402.
  const struct {
    const CrystalData* data;
    Probe probe;
    ReflectionRange range;
    int most;
    const char* message;
  } cases[] = {
      {&unknown, Probe::kXray, {8, 0}, 5000, "t.cif: no scattering factor for Xx (site Na1) !"},
      {&plutonium, Probe::kNeutron, {8, 0}, 5000, "t.cif: no neutron scattering length for Pu (site Pu1) !"},
      {&good, Probe::kXray, {8, 0}, 4911, "t.cif: too many reflections (at most 4911) !"},
      {&good, Probe::kXray, {0, 0.3}, 5000, "t.cif: too many reflections (at most 5000) !"},
      {&good, Probe::kXray, {0, 1e-300}, 5000, "t.cif: too many reflections (at most 5000) !"},
      {&good, Probe::kXray, {0, 6}, 5000, "t.cif: no reflections with d of at least 6.0000 A !"},
      {&good, Probe::kXray, {0, -1}, 5000, "t.cif: no reflections !"},
      {&flat, Probe::kXray, {2, 0}, 5000, "t.cif: site Cl1: anisotropic displacements not positive definite !"},
      {&negative, Probe::kNeutron, {2, 0}, 5000, "t.cif: site Na1: anisotropic displacements not positive definite !"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ComputedPattern out;
    EXPECT_EQ(ComputeStructurePattern(*c.data, Table(), Groups(), c.probe, c.range, "t.cif", c.most, out).message(),
              c.message);
  }
  ComputedPattern out;  // Pu scatters X-rays
  EXPECT_TRUE(ComputeStructurePattern(plutonium, Table(), Groups(), Probe::kXray, {2, 0}, "t.cif", 5000, out).ok());
}

// The file "3D Diffraction" reads back is the pattern the screen shows from memory.
TEST(StructureFactors, PatternFileReadsBackAsTheComputedPattern) {
  for (Probe probe : {Probe::kXray, Probe::kNeutron}) {
    const ComputedPattern p = Compute(Sample("quartz.cif"), {0, 0.9}, probe);
    const std::string text = PatternFileText(p, "quartz.cif");
    DiffractionPattern read;
    ASSERT_EQ(ReadDiffractionPattern(text, "quartz.hkl", read).message(), "");
    // The conversion in memory has to give the same numbers as writing the text and reading it
    // back, so the comparisons below are exact, including the limits hmax, fmin and fmax.
    const DiffractionPattern memory = AsDiffractionPattern(p);
    EXPECT_EQ(read.dimension, 3);
    EXPECT_EQ(std::tie(read.a, read.b, read.c, read.alpha, read.beta, read.gamma),
              std::tie(memory.a, memory.b, memory.c, memory.alpha, memory.beta, memory.gamma));
    EXPECT_EQ(read.a, 4.916);
    EXPECT_EQ(std::tie(read.hmax, read.fmin, read.fmax), std::tie(memory.hmax, memory.fmin, memory.fmax));
    ASSERT_EQ(read.lines.size(), p.reflections.size());
    for (std::size_t i = 0; i < read.lines.size(); ++i) {
      for (int k = 0; k < 6; ++k) ASSERT_EQ(read.lines[i].h[k], memory.lines[i].h[k]);
      ASSERT_EQ(read.lines[i].f, memory.lines[i].f);
      // Rounding to six decimals moves a value by at most half a unit of the last one, 5e-7; the
      // extra digits leave room for floating-point error.
      ASSERT_NEAR(read.lines[i].f, p.reflections[i].f, 5.000001e-7);  // six decimals
    }
  }
}

}  // namespace
}  // namespace orv

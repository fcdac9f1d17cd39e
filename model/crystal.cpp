/*
 * Converts the displacement tensors of atom sites between conventions, turns them with a symmetry
 * operation, and finds scattering factors and element styles by symbol. ReciprocalLengths comes
 * first: the lengths it fills in are divisors in AnisotropicUOfBeta and TurnedU, so its result has
 * to be true before they are used. The lookups walk their table in order, ignoring letter case,
 * and return pointers into it that last only while its vector is unchanged.
 */
#include "model/crystal.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace orv {

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// A charge written after an element symbol, in the table's form: "2-" of
// "O2-" and of "O-2", "1-" of "Cl-", "3+" of "Fe+3"; "" when the rest is
// no charge (nothing, "h" of "Oh", "1" of "O1").
std::string ChargeOf(std::string_view rest) {
  int digit = 0;
  char sign = 0;
  for (char ch : rest) {
    if (ch >= '1' && ch <= '9' && digit == 0) digit = ch - '0';
    else if ((ch == '+' || ch == '-') && sign == 0) sign = ch;
    else return "";
  }
  if (sign == 0) return "";
  // A sign alone means one charge, so "-" gives "1-"; the digit goes first whichever way round it
  // was written. A second digit or sign, or a 0, has already returned "".
  return std::string(1, static_cast<char>('0' + (digit == 0 ? 1 : digit))) + sign;
}

}  // namespace

AnisotropicU AnisotropicUOfB(const Real b[6]) {
  const Real to_u = 1 / (8 * std::numbers::pi * std::numbers::pi);
  return {b[0] * to_u, b[1] * to_u, b[2] * to_u, b[3] * to_u, b[4] * to_u, b[5] * to_u};
}

AnisotropicU AnisotropicUOfBeta(const Real beta[6], const Real star[3]) {
  const Real two_pi2 = 2 * std::numbers::pi * std::numbers::pi;
  return {beta[0] / (two_pi2 * star[0] * star[0]), beta[1] / (two_pi2 * star[1] * star[1]),
          beta[2] / (two_pi2 * star[2] * star[2]), beta[3] / (two_pi2 * star[0] * star[1]),
          beta[4] / (two_pi2 * star[0] * star[2]), beta[5] / (two_pi2 * star[1] * star[2])};
}

AnisotropicU TurnedU(const AnisotropicU& u, const Real rot[3][3], const Real star[3]) {
  const Real m[3][3] = {{u.u11, u.u12, u.u13}, {u.u12, u.u22, u.u23}, {u.u13, u.u23, u.u33}};
  Real turn[3][3], turned[3][3] = {};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) turn[i][j] = rot[i][j] * star[j] / star[i];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 3; ++q) turned[i][j] += turn[i][p] * m[p][q] * turn[j][q];
  // The product of a symmetric tensor stays symmetric, so the upper six elements hold it all.
  return {turned[0][0], turned[1][1], turned[2][2], turned[0][1], turned[0][2], turned[1][2]};
}

bool PositiveDefinite(const AnisotropicU& u) {
  const Real minor2 = u.u11 * u.u22 - u.u12 * u.u12;
  const Real det = u.u11 * (u.u22 * u.u33 - u.u23 * u.u23) - u.u12 * (u.u12 * u.u33 - u.u23 * u.u13) +
                   u.u13 * (u.u12 * u.u23 - u.u22 * u.u13);
  // A NaN fails the comparisons; isfinite also turns away an infinite determinant.
  return u.u11 > 0 && minor2 > 0 && det > 0 && std::isfinite(det);
}

bool ReciprocalLengths(const CrystalCell& cell, Real star[3]) {
  const Real deg = std::numbers::pi / 180;
  const Real ca = std::cos(cell.alpha * deg), cb = std::cos(cell.beta * deg), cg = std::cos(cell.gamma * deg);
  const Real sa = std::sin(cell.alpha * deg), sb = std::sin(cell.beta * deg), sg = std::sin(cell.gamma * deg);
  // V / (abc)
  const Real v = std::sqrt(std::max<Real>(0, 1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg));
  star[0] = sa / (cell.a * v);
  star[1] = sb / (cell.b * v);
  star[2] = sg / (cell.c * v);
  return v > 0 && std::isfinite(star[0]) && std::isfinite(star[1]) && std::isfinite(star[2]) && star[0] > 0 &&
         star[1] > 0 && star[2] > 0;
}

const ScatteringFactor* ScatteringTable::Find(std::string_view symbol) const {
  for (const ScatteringFactor& f : factors)
    if (SameLetters(f.symbol, symbol)) return &f;
  return nullptr;
}

const ScatteringFactor* ScatteringTable::FindForSite(const AtomSite& site) const {
  std::string_view type = site.type_symbol;
  if (type.size() > site.element.size() && SameLetters(type.substr(0, site.element.size()), site.element)) {
    // Type "Fe+3" of element "Fe" leaves "+3", which becomes "3+", so "Fe3+" is looked up. An ion
    // the table lacks falls through to the plain element.
    const std::string charge = ChargeOf(type.substr(site.element.size()));
    if (!charge.empty())
      if (const ScatteringFactor* ion = Find(site.element + charge)) return ion;
  }
  return Find(site.element);
}

const ElementStyle* ElementTable::Find(std::string_view symbol) const {
  for (const ElementStyle& e : elements)
    if (SameLetters(e.symbol, symbol)) return &e;
  return nullptr;
}

}  // namespace orv

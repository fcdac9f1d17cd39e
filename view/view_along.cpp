/*
 * Parses a typed direction or plane and turns the whole picture to face it. ViewAlong builds three
 * perpendicular unit vectors from the cell's basis, has ProjectPicture place the points afresh,
 * then replaces each point's coordinates by its components along the three. The refusals all come
 * before ProjectPicture, so a refused call leaves the workspace as it was.
 */
#include "view/view_along.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "view/projection.h"

namespace orv {

namespace {

using Vec = std::array<Real, 3>;

Real Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// Written as !(length > …) so that NaN fails too; on failure v keeps its value.
bool Normalise(Vec& v) {
  const Real length = std::sqrt(Dot(v, v));
  if (!(length > 1e-12) || !std::isfinite(length)) return false;
  for (Real& c : v) c /= length;
  return true;
}

// The three numbers of "1 1 0" or, without blanks, of single digits with signs ("1-10").
bool ReadIndices(std::string_view text, Vec& out) {
  int count = 0;
  // A blank or comma anywhere makes every number a whole word, so "10 0 1" is 10, 0, 1; without
  // one, "1-10" splits into 1, -1, 0.
  const bool blanks = text.find_first_of(" ,") != std::string_view::npos;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ' || text[at] == ',') {
      ++at;
      continue;
    }
    if (count == 3) return false;
    std::size_t end = at + (text[at] == '-' || text[at] == '+' ? 1 : 0);
    if (blanks) {
      while (end < text.size() && text[end] != ' ' && text[end] != ',') ++end;
    } else {
      ++end;  // one digit
    }
    // A sign with no digit after it, as in "11-", puts end past the text.
    if (end > text.size()) return false;
    std::string_view word = text.substr(at, end - at);
    // from_chars takes a minus but no plus.
    if (!word.empty() && word[0] == '+') word.remove_prefix(1);
    Real value = 0;
    const auto [next, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up, and from_chars also reads "inf" and "nan", hence the finite
    // test.
    if (ec != std::errc() || next != word.data() + word.size() || !std::isfinite(value)) return false;
    out[count++] = value;
    at = end;
  }
  return count == 3;
}

}  // namespace

bool ParseViewDirection(std::string_view text, ViewDirection& out) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.size() == 1) {
    const char axis = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    if (axis < 'a' || axis > 'c') return false;
    out = {};
    out.index[axis - 'a'] = 1;
    return true;
  }
  // Filled apart from `out`, which changes only on success.
  ViewDirection d;
  if (text.size() >= 2 && ((text.front() == '(' && text.back() == ')') || (text.front() == '[' && text.back() == ']'))) {
    d.plane = text.front() == '(';
    text = text.substr(1, text.size() - 2);
  }
  if (!ReadIndices(text, d.index)) return false;
  if (d.index[0] == 0 && d.index[1] == 0 && d.index[2] == 0) return false;
  out = d;
  return true;
}

Refusal ViewAlong(Workspace& ws, const ViewDirection& d) {
  if (ws.settings.higher_dimensional) return Refuse("Only in crystal mode !");
  // The direction in Cartesian coordinates: u a + v b + w c, or h a* + k b* + l c*.
  const Matrix3& basis = d.plane ? ws.lattice.reciprocal_basis : ws.lattice.direct_basis;
  Vec toward{};
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 3; ++i) toward[i] += d.index[k] * basis[k][i];
  if (!Normalise(toward)) return Refuse("No such direction !");
  // Up: the cell axis most across the direction, without its part along it.
  Vec up{};
  Real best = -1;
  // The margin lets ties go to the earlier axis: along c of a cubic cell c scores 0, b scores 1
  // and a, no larger, leaves b up.
  for (int axis : {2, 1, 0}) {
    Vec a{ws.lattice.direct_basis[axis][0], ws.lattice.direct_basis[axis][1], ws.lattice.direct_basis[axis][2]};
    if (!Normalise(a)) continue;
    const Real along = Dot(a, toward);
    Vec across{a[0] - along * toward[0], a[1] - along * toward[1], a[2] - along * toward[2]};
    const Real size = Dot(across, across);
    if (size > best + 1e-9) best = size, up = across;
  }
  if (!Normalise(up)) return Refuse("No such direction !");
  const Vec right = Cross(up, toward);  // x toward the viewer, y right, z up: y = z × x
  ProjectPicture(ws);
  for (VectorNode& v : ws.store.vectors) {
    // A copy, since v.x is overwritten before the other two products are taken.
    const Vec p{v.x, v.y, v.z};
    v.x = Dot(p, toward);
    v.y = Dot(p, right);
    v.z = Dot(p, up);
  }
  ws.view.picture_up_to_date = false;
  return {};
}

}  // namespace orv

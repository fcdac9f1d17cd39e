// A structure's figure: atoms, sticks, cell, legend and axis cross in points,
// from the places the viewer last gave the atoms.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "print/figure_scene.h"
#include "platform/graphics.h"
#include "view/structure_scene.h"

namespace orv {

namespace {

constexpr Real kWireDot = 1.5;      // points: an atom of the wire picture
constexpr Real kWireWidth = 1.0;    // points: a bond of the wire picture
constexpr Real kEllipsoidStick = 0.06;  // Å: a stick's half width between ellipsoids
constexpr Real kCellWidth = 0.75;   // points
constexpr Real kLabelSize = 10;     // points: the cell's letters

// The eigenvalues and unit eigenvectors (columns of v) of a symmetric 3 × 3
// matrix, by Jacobi rotations.
void SymmetricEigen(const Real in[3][3], Real value[3], Real v[3][3]) {
  // Works on a copy, so the input stays untouched; v starts as the identity and collects every
  // rotation.
  Real a[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a[i][j] = in[i][j], v[i][j] = i == j;
  for (int sweep = 0; sweep < 50; ++sweep) {
    const Real off = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
    // The limit is relative to the diagonal, so it suits tensors of any scale. The separate test
    // for zero stops a matrix whose diagonal is zero too, where the comparison would be 0 < 0.
    if (off < 1e-30 * (std::fabs(a[0][0]) + std::fabs(a[1][1]) + std::fabs(a[2][2])) || off == 0) break;
    for (int p = 0; p < 2; ++p)
      for (int q = p + 1; q < 3; ++q) {
        if (a[p][q] == 0) continue;
        // Picks the rotation that zeroes a[p][q]. t is the tangent of the smaller of the two
        // possible angles, at most 45 degrees, which keeps the sweeps converging. For diagonal
        // entries 2 and 2 with 1 between them, theta is 0, t is 1, and the diagonal becomes 1 and
        // 3. The skip above avoids dividing by zero.
        const Real theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
        const Real t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const Real c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (int k = 0; k < 3; ++k) {  // a := a·J, then Jᵀ·a; v := v·J
          const Real akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq, a[k][q] = s * akp + c * akq;
        }
        for (int k = 0; k < 3; ++k) {
          const Real apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk, a[q][k] = s * apk + c * aqk;
        }
        for (int k = 0; k < 3; ++k) {
          const Real vkp = v[k][p], vkq = v[k][q];
          v[k][p] = c * vkp - s * vkq, v[k][q] = s * vkp + c * vkq;
        }
      }
  }
  // The values come out unsorted; value[i] belongs to column i of v.
  for (int i = 0; i < 3; ++i) value[i] = a[i][i];
}

// The frame turned by `turn` radians about the vertical axis (z): x toward
// the viewer and y to the right turn, z stays.
StructureFrame TurnedFrame(StructureFrame f, Real turn) {
  // Columns of m and the origin t get the same rotation that StructureFigureScene applies to the
  // atoms, so cell and ellipsoids stay aligned with them. At 90 degrees a point in front, (1, 0),
  // moves to the right, (0, 1).
  const Real c = std::cos(turn), s = std::sin(turn);
  for (int j = 0; j < 3; ++j) {
    const Real x = f.m[0][j], y = f.m[1][j];
    f.m[0][j] = c * x - s * y, f.m[1][j] = s * x + c * y;
  }
  const Real x = f.t[0], y = f.t[1];
  f.t[0] = c * x - s * y, f.t[1] = s * x + c * y;
  return f;
}

// The 50 % ellipsoid of covariance c (Å², frame axes) as the figure draws
// it, k points an Å: its outline and, for a tensor of its own (principal),
// its three principal ellipses' front halves.
void SetEllipsoid(FigureAtom& atom, const Real c[3][3], Real k, bool principal) {
  // The outline: the projected covariance, in the figure's axes (x = y, y = −z).
  const Real sxx = c[1][1], syy = c[2][2], sxy = -c[1][2];
  // mean ± half are the eigenvalues of the 2 × 2 projection. With sxx 0.04, syy 0.01 and sxy 0
  // they are 0.04 and 0.01, so rx is twice ry and the angle is 0.
  const Real mean = (sxx + syy) / 2, half = std::hypot((sxx - syy) / 2, sxy);
  // Written as a negated comparison so that NaN is turned away too; the radii set by the caller
  // then remain.
  if (!(mean - half > 0)) return;  // flat or not a covariance: the ball stays
  atom.shape.rx = kHalfProbability * std::sqrt(mean + half) * k;
  atom.shape.ry = kHalfProbability * std::sqrt(mean - half) * k;
  atom.shape.angle = 0.5 * std::atan2(2 * sxy, sxx - syy) * 180 / std::numbers::pi;
  if (!principal) return;
  Real value[3], v[3][3];
  SymmetricEigen(c, value, v);
  Real axis[3][3];  // axis[n]: the n-th principal semi-axis, frame axes
  for (int n = 0; n < 3; ++n) {
    // Leaves before any arc is added: the outline is kept, but no partial set of principal
    // ellipses appears.
    if (!(value[n] > 0)) return;
    for (int i = 0; i < 3; ++i) axis[n][i] = kHalfProbability * std::sqrt(value[n]) * v[i][n];
  }
  for (int p = 0; p < 3; ++p) {
    const Real* u = axis[p];
    const Real* w = axis[(p + 1) % 3];
    // The ellipse through semi-axes u and w is cos t·u + sin t·w; only its projection, (y, −z) in
    // points, is stored.
    PrincipalArc arc{u[1] * k, -u[2] * k, w[1] * k, -w[2] * k, 0};
    // The depth is a cosine that peaks at atan2(w₀, u₀), so the front half spans a quarter turn to
    // either side. With u₀ = 1 and w₀ = 0 it runs from −π/2 to π/2.
    arc.t0 = std::atan2(w[0], u[0]) - std::numbers::pi / 2;  // depth cos t·u₀ + sin t·w₀ ≥ 0 from here
    atom.principal.push_back(arc);
  }
}

std::string AtomTitle(const AtomSite& site, const Real f[3]) {
  char coordinates[64];
  // snprintf cuts the text at the buffer's size instead of running past it, whatever the
  // coordinates are.
  std::snprintf(coordinates, sizeof coordinates, " %.4f %.4f %.4f", f[0], f[1], f[2]);
  return site.label + " " + site.element + coordinates;
}

void AddCell(const StructureFrame& frame, Real k, int32_t ink, FigureScene& scene) {
  Real corner[8][2];
  // Bit j of n tells whether the corner lies at the far end of cell axis j: corner 5, binary 101,
  // is the origin plus a plus c.
  for (int n = 0; n < 8; ++n) {
    Real p[3];
    for (int i = 0; i < 3; ++i) {
      p[i] = frame.t[i];
      for (int j = 0; j < 3; ++j) p[i] += frame.m[i][j] * ((n >> j) & 1);
    }
    corner[n][0] = p[1] * k, corner[n][1] = -p[2] * k;
  }
  // Each edge starts at the corner without bit j and ends at the one with it, so the twelve edges
  // come out once each.
  for (int n = 0; n < 8; ++n)
    for (int j = 0; j < 3; ++j)
      if (!((n >> j) & 1))
        scene.cell.push_back({corner[n][0], corner[n][1], corner[n | (1 << j)][0], corner[n | (1 << j)][1],
                              kCellWidth, ink, false});
  for (int j = 0; j < 3; ++j) {
    const Real dx = corner[1 << j][0] - corner[0][0], dy = corner[1 << j][1] - corner[0][1];
    const Real length = std::hypot(dx, dy);
    // An axis pointing straight at the viewer has no projected direction; its letter then goes
    // straight up, as y grows downward here.
    const Real ux = length > 0 ? dx / length : 0, uy = length > 0 ? dy / length : -1;
    // The letter's middle a little beyond the edge's end.
    const Real mx = corner[1 << j][0] + 9 * ux, my = corner[1 << j][1] + 9 * uy;
    // Shifts from the letter's middle to the left end of its baseline: 2.8 points left and 3.5
    // down at size 10.
    scene.cell_labels.push_back({mx - 0.28 * kLabelSize, my + 0.35 * kLabelSize, std::string(1, char('a' + j)), ink,
                                 kLabelSize});
  }
  for (int j = 0; j < 3; ++j) {
    const Real length = std::sqrt(frame.m[0][j] * frame.m[0][j] + frame.m[1][j] * frame.m[1][j] +
                                  frame.m[2][j] * frame.m[2][j]);
    // A degenerate axis leaves the axis cross hidden, since shown is set only after all three
    // directions; edges and letters already added stay.
    if (!(length > 0)) return;
    // Divided by the length in space, not on the page, so an axis leaning toward the viewer is
    // drawn shorter.
    scene.axes.direction[j] = {frame.m[1][j] / length, -frame.m[2][j] / length};
  }
  scene.axes.shown = true;
}

}  // namespace

int32_t FigureColourOf(const ElementStyle& element) {
  // A negative figure_rgb means no colour of its own; the mask then keeps the palette index within
  // 0 to 15.
  if (element.figure_rgb >= 0) return element.figure_rgb;
  return static_cast<int32_t>(kVgaPalette[element.colour & 15]);
}

// Collects atoms first, then the sticks that refer to them, then sorts both by depth and adds
// legend and cell. Without a frame the atoms are still placed from the stored vectors, but
// ellipsoids and cell are left out.
FigureScene StructureFigureScene(const Workspace& ws, StructureStyle style, Real eye_turn) {
  FigureScene scene;
  if (ws.structure.empty()) return scene;
  scene.wire = style == StructureStyle::kWire;
  const Real k = kPointsPerUnit * ws.settings.zoom;
  const Real turn = eye_turn * std::numbers::pi / 180, c = std::cos(turn), s = std::sin(turn);
  std::optional<StructureFrame> frame = CurrentStructureFrame(ws);
  if (frame) *frame = TurnedFrame(*frame, turn);
  // Maps a vector's number to its index in scene.atoms, with −1 for one not drawn. The extra
  // element makes the highest number itself a valid index.
  std::vector<int> atom_of_number(static_cast<std::size_t>(ws.store.HighestNumber()) + 1, -1);
  std::vector<bool> element_drawn(ws.structure.site_element.size(), false);
  for (const VectorNode& v : ws.store.vectors) {
    const StructureAtom* atom = v.active ? AtomOfVector(ws, v) : nullptr;
    if (!atom) continue;
    const AtomSite& site = ws.structure.data.sites[atom->site];
    const ElementStyle& element = ws.structure.site_element[atom->site];
    FigureAtom a;
    a.depth = c * v.x - s * v.y;
    a.shape.x = (s * v.x + c * v.y) * k;
    a.shape.y = -v.z * k;
    a.rgb = FigureColourOf(element);
    a.element = site.element;
    a.title = AtomTitle(site, atom->f);
    // The ellipsoid style starts from the ball radius as well, which is what remains when there is
    // no usable covariance.
    const Real radius = scene.wire ? kWireDot
                        : style == StructureStyle::kSpacefill
                            ? AtomRadius(ws, atom->site, style) * k
                            : AtomRadius(ws, atom->site, StructureStyle::kBalls) * k;
    a.shape.rx = a.shape.ry = radius;
    Real covariance[3][3];
    if (style == StructureStyle::kEllipsoids && frame && AtomCovariance(ws, *atom, *frame, covariance))
      SetEllipsoid(a, covariance, k, atom->u_aniso.has_value());
    atom_of_number[v.number] = static_cast<int>(scene.atoms.size());
    scene.atoms.push_back(std::move(a));
    element_drawn[atom->site] = true;
  }
  if (ws.settings.show_connections && style != StructureStyle::kSpacefill) {
    const Real width = scene.wire                               ? kWireWidth
                       : style == StructureStyle::kEllipsoids ? 2 * kEllipsoidStick * k
                                                               : 2 * kStickRadius * k;
    for (const ConnectionNode& bond : ws.store.connections) {
      const int ends[2] = {bond.v1, bond.v2};
      int atoms[2];
      // Numbers outside the table count as not drawn, so a bond with such an end is skipped rather
      // than read out of bounds.
      for (int e = 0; e < 2; ++e)
        atoms[e] = ends[e] > 0 && ends[e] < static_cast<int>(atom_of_number.size()) ? atom_of_number[ends[e]] : -1;
      if (atoms[0] < 0 || atoms[1] < 0) continue;
      const FigureAtom &p = scene.atoms[atoms[0]], &q = scene.atoms[atoms[1]];
      // A bond becomes two halves meeting at the midpoint, each with its own atom's colour and
      // depth: ends at x 10 and 30 give 10 to 20 and 20 to 30.
      const Real mx = (p.shape.x + q.shape.x) / 2, my = (p.shape.y + q.shape.y) / 2;
      for (const FigureAtom* own : {&p, &q})
        scene.sticks.push_back({own->shape.x, own->shape.y, mx, my, width, own->rgb, own->depth});
    }
  }
  // Greater depth is nearer the viewer. The sort must wait until the sticks are built, because
  // atom_of_number holds positions in the unsorted list; stable sorting keeps equal depths in
  // their stored order.
  const auto far_first = [](const auto& p, const auto& q) { return p.depth < q.depth; };
  std::stable_sort(scene.atoms.begin(), scene.atoms.end(), far_first);
  std::stable_sort(scene.sticks.begin(), scene.sticks.end(), far_first);
  for (std::size_t n = 0; n < element_drawn.size(); ++n) {
    if (!element_drawn[n]) continue;
    const std::string& symbol = ws.structure.data.sites[n].element;
    // One entry per element symbol, in site order, with the colour of the first drawn site of that
    // element.
    if (std::none_of(scene.legend.begin(), scene.legend.end(),
                     [&](const LegendEntry& e) { return e.element == symbol; }))
      scene.legend.push_back({symbol, FigureColourOf(ws.structure.site_element[n])});
  }
  if (frame && ws.view.show_cell) AddCell(*frame, k, scene.ink, scene);
  return scene;
}

void FigureBounds::Add(Real x, Real y, Real r) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  // The first finite point replaces the box's initial values; the min and max below then change
  // nothing for it.
  if (empty) x1 = x - r, x2 = x + r, y1 = y - r, y2 = y + r, empty = false;
  x1 = std::min(x1, x - r), x2 = std::max(x2, x + r);
  y1 = std::min(y1, y - r), y2 = std::max(y2, y + r);
}

FigureBounds BoundsOf(const FigureScene& scene) {
  FigureBounds b;
  for (const FigureAtom& a : scene.atoms) {
    const Real t = a.shape.angle * std::numbers::pi / 180;
    // Half extents of a rotated ellipse along the page axes: rx 2, ry 1 at 90 degrees gives hx 1
    // and hy 2.
    const Real hx = std::hypot(a.shape.rx * std::cos(t), a.shape.ry * std::sin(t));
    const Real hy = std::hypot(a.shape.rx * std::sin(t), a.shape.ry * std::cos(t));
    b.Add(a.shape.x - hx, a.shape.y - hy);
    b.Add(a.shape.x + hx, a.shape.y + hy);
  }
  for (const FigureStick& s : scene.sticks) b.Add(s.x1, s.y1, s.width / 2), b.Add(s.x2, s.y2, s.width / 2);
  for (const auto* lines : {&scene.cell, &scene.lines})
    for (const FigureLine& l : *lines) b.Add(l.x1, l.y1, l.width / 2), b.Add(l.x2, l.y2, l.width / 2);
  for (const auto* texts : {&scene.cell_labels, &scene.texts})
    for (const FigureText& t : *texts) {
      // The text's box is estimated without font metrics: three bytes at size 10 count as 18
      // points wide, 7.5 above the baseline and 2.5 below.
      b.Add(t.x, t.y - 0.75 * t.size);
      b.Add(t.x + 0.6 * t.size * static_cast<Real>(t.text.size()), t.y + 0.25 * t.size);
    }
  for (const FigureCircle& c : scene.circles) b.Add(c.x, c.y, c.r + c.width / 2);
  return b;
}

}  // namespace orv

/*
 * Turns the vector list into a depth-sorted list of atoms and half bonds, with the cell's edges
 * and letters beside it. Centres come from the screen positions stored in the nodes, so the
 * vectors must be rotated and mapped for the same eye before BuildStructureScene runs. Atom
 * outlines are quadratic forms in pixel offsets: SetDisc and SetEllipse write them, AtomRow and
 * AtomHalfHeight read them back as pixel spans. The cell and the ellipsoids also need the frame
 * that CurrentStructureFrame recovers from four atoms of the picture.
 */
#include "view/structure_scene.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "model/matrix.h"

namespace orv {

namespace {

// A disc of radius r pixels.
void SetDisc(SceneAtom& atom, Real r) {
  // The lower bound also keeps the division defined for radius 0, which AtomRadius gives for
  // wires. Pixels with a dx² + 2 b dx dy + c dy² ≤ 1 belong to the atom.
  r = std::max<Real>(r, kSmallestAtom);
  atom.a = atom.c = 1 / (r * r);
  atom.b = 0;
}

// The ellipse of the Cartesian covariance c (x depth, y right, z up) seen
// along x: the 50 % ellipsoid's outline, k pixels a unit. A degenerate one
// is left as it was.
void SetEllipse(SceneAtom& atom, const Real c[3][3], Real k) {
  // The negated test rejects NaN as well as a flat outline; the disc set earlier by the caller
  // then remains.
  const Real det = c[1][1] * c[2][2] - c[1][2] * c[1][2];
  if (!(det > 0) || !std::isfinite(det)) return;
  const Real scale = det * k * k * kHalfProbability * kHalfProbability;
  // (y, z) = (dx, −dy) / k
  atom.a = c[2][2] / scale;
  // The inverse matrix has −c[1][2] here, but screen rows run downward while z runs up, which
  // turns the sign again.
  atom.b = c[1][2] / scale;
  atom.c = c[1][1] / scale;
  // Never smaller than kSmallestAtom across: the form's largest eigenvalue at most 1 / r².
  const Real mean = (atom.a + atom.c) / 2, half = std::hypot((atom.a - atom.c) / 2, atom.b);
  const Real largest = mean + half, most = 1.0 / (kSmallestAtom * kSmallestAtom);
  // All three coefficients shrink by one factor, so the ellipse grows without changing its
  // proportions or tilt.
  if (largest > most) {
    atom.a *= most / largest;
    atom.b *= most / largest;
    atom.c *= most / largest;
  }
}

// Maps the eight cell corners through the frame and adds edges and axis letters. Bit k of a
// corner's number says whether axis k is added: corner 5 (binary 101) is the origin plus a plus c.
void AddCell(const Workspace& ws, const StructureFrame& frame, int eye, StructureScene& scene) {
  ScreenPoint corner[8];
  for (int n = 0; n < 8; ++n) {
    Real p[3];
    for (int i = 0; i < 3; ++i) {
      p[i] = frame.t[i];
      for (int k = 0; k < 3; ++k) p[i] += frame.m[i][k] * ((n >> k) & 1);
    }
    // A corner at or behind the eye has no perspective image; the mono position stands in so that
    // its edges still have an end.
    if (eye == 0 || !StereoPoint(ws, p[0], p[1], p[2], eye, corner[n])) corner[n] = MonoPoint(ws, p[0], p[1], p[2]);
  }
  // An edge starts only where bit k is clear, so each of the 12 edges is added once.
  for (int n = 0; n < 8; ++n)
    for (int k = 0; k < 3; ++k)
      if (!((n >> k) & 1)) scene.cell.push_back({corner[n], corner[n | (1 << k)], scene.rim});
  // Each letter a little beyond the far end of its edge from the origin.
  for (int k = 0; k < 3; ++k) {
    const ScreenPoint from = corner[0], to = corner[1 << k];
    const Real dx = to.x - from.x, dy = to.y - from.y, length = std::hypot(dx, dy);
    // An axis seen end-on has no direction on the screen; its letter goes straight up.
    const Real ux = length > 0 ? dx / length : 0, uy = length > 0 ? dy / length : -1;
    // An edge from (100, 100) to (200, 100) puts its letter at (204, 96).
    const int x = static_cast<int>(std::lround(to.x + 8 * ux - 4)), y = static_cast<int>(std::lround(to.y + 8 * uy - 4));
    scene.labels.push_back({{static_cast<int16_t>(x), static_cast<int16_t>(y)}, static_cast<char>('a' + k)});
  }
}

}  // namespace

const char* StructureStyleName(StructureStyle style) {
  switch (style) {
    case StructureStyle::kWire: return "wire";
    case StructureStyle::kBalls: return "balls";
    case StructureStyle::kSpacefill: return "spacefill";
    case StructureStyle::kEllipsoids: return "ellipsoids";
  }
  // Reached only for a value outside the enumeration.
  return "balls";
}

std::optional<StructureStyle> StructureStyleOfName(std::string_view name) {
  for (StructureStyle style :
       {StructureStyle::kWire, StructureStyle::kBalls, StructureStyle::kSpacefill, StructureStyle::kEllipsoids}) {
    const std::string_view own = StructureStyleName(style);
    // Sizes are compared first because std::equal reads as many characters of name as own has.
    // Only the given name is lowered, the own names being lower case already.
    if (own.size() == name.size() &&
        std::equal(own.begin(), own.end(), name.begin(), [](char p, char q) { return p == std::tolower(q); }))
      return style;
  }
  return std::nullopt;
}

// The radius in Cartesian units, not pixels; site must be a valid index, as it is not checked
// here. Wires and ellipsoids give 0, which is why BuildStructureScene asks for the ball radius
// when it draws ellipsoids.
Real AtomRadius(const Workspace& ws, int site, StructureStyle style) {
  const ElementStyle& element = ws.structure.site_element[site];
  const Real covalent = element.covalent_radius > 0 ? element.covalent_radius : 1.0;
  if (style == StructureStyle::kBalls) return kBallScale * covalent;
  if (style == StructureStyle::kSpacefill)
    return element.vdw_radius > 0 ? element.vdw_radius : kVdwOverCovalent * covalent;
  return 0;
}

// Recovers the map x = m · f + t from fractional to current Cartesian coordinates, using four
// reference atoms. Since it reads the points as they now stand, it follows every rotation of the
// picture without a record of the angles. There is no frame if one of the four is no longer an
// atom of the picture.
std::optional<StructureFrame> CurrentStructureFrame(const Workspace& ws) {
  if (ws.structure.empty() || ws.structure.frame_atoms[0] == 0) return std::nullopt;
  Real x[4][3], f[4][3];
  for (int n = 0; n < 4; ++n) {
    const VectorNode* v = ws.store.FindVector(ws.structure.frame_atoms[n]);
    const StructureAtom* atom = v ? AtomOfVector(ws, *v) : nullptr;
    if (!atom) return std::nullopt;
    x[n][0] = v->x, x[n][1] = v->y, x[n][2] = v->z;
    std::copy(atom->f, atom->f + 3, f[n]);
  }
  // Columns n − 1 of df and dx: the three edges from the first atom.
  Matrix3 df{}, inverse{};
  Real dx[3][3];
  for (int i = 0; i < 3; ++i)
    for (int n = 1; n < 4; ++n) df[i][n - 1] = f[n][i] - f[0][i], dx[i][n - 1] = x[n][i] - x[0][i];
  // Four atoms in one plane span no volume and cannot fix the map.
  if (std::fabs(Determinant3(df)) < 1e-12 || !Invert3(df, inverse)) return std::nullopt;
  StructureFrame frame;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) frame.m[i][j] += dx[i][k] * inverse[k][j];
    // The shift makes the first atom land on its own point: with f = (0.5, 0, 0), x = (2, 0, 0)
    // and m four times the identity, t is 0.
    frame.t[i] = x[0][i];
    for (int j = 0; j < 3; ++j) frame.t[i] -= frame.m[i][j] * f[0][j];
  }
  return frame;
}

// Gives the atom's displacement covariance in the picture's Cartesian axes, or false when it has
// no usable displacement data. Without a tensor, B / 8π² fills the diagonal: a B of 0.79 gives
// about 0.01.
bool AtomCovariance(const Workspace& ws, const StructureAtom& atom, const StructureFrame& frame, Real out[3][3]) {
  const AtomSite& site = ws.structure.data.sites[atom.site];
  if (!atom.u_aniso) {
    if (!(site.b_iso > 0)) return false;
    const Real u = site.b_iso / (8 * std::numbers::pi * std::numbers::pi);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) out[i][j] = i == j ? u : 0;
    return true;
  }
  Real star[3];
  if (!ReciprocalLengths(ws.structure.data.cell, star)) return false;
  const AnisotropicU& u = *atom.u_aniso;
  const Real m[3][3] = {{u.u11, u.u12, u.u13}, {u.u12, u.u22, u.u23}, {u.u13, u.u23, u.u33}};
  Real nun[3][3], mn[3][3] = {};
  // The tensor is scaled by the reciprocal lengths on both sides, then carried over by the frame
  // as m · N U N · mᵀ, so the ellipsoid turns with the picture.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) nun[i][j] = star[i] * m[i][j] * star[j];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int p = 0; p < 3; ++p) mn[i][j] += frame.m[i][p] * nun[p][j];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      out[i][j] = 0;
      for (int p = 0; p < 3; ++p) out[i][j] += mn[i][p] * frame.m[j][p];
    }
  return true;
}

namespace {

// The drawing area's pixels, relative to its corner.
constexpr int kAreaWidth = 515, kAreaHeight = 388;

// Compares the outline's bounding box with the drawing area. For a disc of radius r, a = c = 1/r²,
// so c / det is r² and the half width is r. A form without a positive determinant has no such box
// and counts as not outside.
bool AtomOutside(const SceneAtom& atom) {
  const Real det = atom.a * atom.c - atom.b * atom.b;
  if (!(det > 0)) return false;
  const Real half_width = std::sqrt(atom.c / det), half_height = std::sqrt(atom.a / det);
  return atom.centre.x + half_width < 0 || atom.centre.x - half_width >= kAreaWidth ||
         atom.centre.y + half_height < 0 || atom.centre.y - half_height >= kAreaHeight;
}

// True only when both ends lie beyond the same side, so a line that merely passes a corner of the
// area may still be kept.
bool LineOutside(ScreenPoint p, ScreenPoint q) {
  return (p.x < 0 && q.x < 0) || (p.x >= kAreaWidth && q.x >= kAreaWidth) || (p.y < 0 && q.y < 0) ||
         (p.y >= kAreaHeight && q.y >= kAreaHeight);
}

}  // namespace

void BuildStructureScene(const Workspace& ws, StructureScene& scene, int eye) {
  scene.atoms.clear();
  scene.bonds.clear();
  scene.cell.clear();
  scene.labels.clear();
  scene.order.clear();
  if (ws.structure.empty()) return;
  scene.rim = ContrastColour(ws.settings.paper_colour);
  const Real k = 20.0 * ws.settings.zoom;
  const std::optional<StructureFrame> frame = CurrentStructureFrame(ws);
  const StructureStyle style = ws.view.structure_style;
  const bool ellipsoids = style == StructureStyle::kEllipsoids;
  // The table is indexed by vector number, hence one entry more than the highest; −1 stays for
  // numbers that are unused or belong to inactive vectors.
  scene.atom_of_number.assign(static_cast<std::size_t>(ws.store.HighestNumber()) + 1, -1);
  for (const VectorNode& v : ws.store.vectors) {
    if (!v.active) continue;
    SceneAtom a;
    a.centre = {v.screen_x, v.screen_y};
    a.colour = v.colour;
    a.number = v.number;
    a.depth = v.x;
    // Vectors that are no atoms of the structure keep this smallest disc.
    SetDisc(a, kSmallestAtom);
    if (const StructureAtom* atom = AtomOfVector(ws, v)) {
      SetDisc(a, AtomRadius(ws, atom->site, ellipsoids ? StructureStyle::kBalls : style) * k);
      Real c[3][3];
      if (ellipsoids && frame && AtomCovariance(ws, *atom, *frame, c)) SetEllipse(a, c, k);
    }
    const int index = static_cast<int>(scene.atoms.size());
    scene.atom_of_number[v.number] = index;
    scene.atoms.push_back(a);
    // An atom outside the area is left out of the drawing order only: it stays in atoms and in the
    // number table, because a bond to it may still cross the area.
    if (!AtomOutside(a)) scene.order.push_back({SceneItem::Kind::kAtom, index, v.x});
  }
  // Space filling hides every bond inside its atoms.
  if (ws.settings.show_connections && style != StructureStyle::kSpacefill)
    for (const ConnectionNode& c : ws.store.connections) {
      const int ends[2] = {c.v1, c.v2};
      int atoms[2];
      for (int e = 0; e < 2; ++e)
        atoms[e] = ends[e] > 0 && ends[e] < static_cast<int>(scene.atom_of_number.size())
                       ? scene.atom_of_number[ends[e]]
                       : -1;
      // A bond is dropped when either end is missing or inactive.
      if (atoms[0] < 0 || atoms[1] < 0) continue;
      const ScreenPoint p = scene.atoms[atoms[0]].centre, q = scene.atoms[atoms[1]].centre;
      if (LineOutside(p, q)) continue;
      const ScreenPoint middle{static_cast<int16_t>((p.x + q.x) / 2), static_cast<int16_t>((p.y + q.y) / 2)};
      for (int e = 0; e < 2; ++e) {
        const SceneAtom& own = scene.atoms[atoms[e]];
        // Each half takes the colour and depth of its own atom, so the halves of one bond can sort
        // far apart.
        scene.order.push_back({SceneItem::Kind::kBond, static_cast<int>(scene.bonds.size()), own.depth});
        scene.bonds.push_back({own.centre, middle, own.colour});
      }
    }
  // Far to near; a bond's half just before its own atom, so that the atom
  // covers its end; ties in the order the lists were made.
  std::sort(scene.order.begin(), scene.order.end(), [](const SceneItem& p, const SceneItem& q) {
    if (p.depth != q.depth) return p.depth < q.depth;
    if (p.kind != q.kind) return p.kind == SceneItem::Kind::kBond;
    return p.index < q.index;
  });
  if (ws.view.show_cell && frame) AddCell(ws, *frame, eye, scene);
}

StructureScene BuildStructureScene(const Workspace& ws) {
  StructureScene scene;
  BuildStructureScene(ws, scene);
  return scene;
}

// Solves the outline's quadratic for the row dy and gives the first and last covered offsets from
// the centre. The result is false when the row misses the outline or no whole pixel falls between
// the roots.
bool AtomRow(const SceneAtom& atom, int dy, int& dx1, int& dx2) {
  // a dx² + 2 b dy dx + (c dy² − 1) ≤ 0
  const Real disc = atom.b * atom.b * dy * dy - atom.a * (atom.c * dy * dy - 1);
  if (disc < 0 || !(atom.a > 0)) return false;
  const Real root = std::sqrt(disc);
  // The small slack keeps edge pixels that rounding would lose: a root of 2.9999999999 still gives
  // 3.
  dx1 = static_cast<int>(std::ceil((-atom.b * dy - root) / atom.a - 1e-9));
  dx2 = static_cast<int>(std::floor((-atom.b * dy + root) / atom.a + 1e-9));
  return dx1 <= dx2;
}

// The number of rows the outline reaches above or below its centre. The cap of 2000 is applied
// before the conversion to int and bounds the rows of a hugely zoomed atom.
int AtomHalfHeight(const SceneAtom& atom) {
  const Real det = atom.a * atom.c - atom.b * atom.b;
  if (!(det > 0)) return 0;
  return static_cast<int>(std::min<Real>(std::floor(std::sqrt(atom.a / det)), 2000));
}

}  // namespace orv

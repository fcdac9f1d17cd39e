// A crystal structure's picture as a scene: what to draw, far to near, in
// the drawing area's pixels (as the mono view maps the points). Atoms are
// filled ellipses (a disc is one with equal axes) with a rim, bonds two
// halves each in its atom's colour, the cell twelve edges with "a", "b" and
// "c" at the far ends of the three from its origin. Draws nothing; the
// viewer draws the scene with the graphics device.
#pragma once
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "model/workspace.h"
#include "view/picture.h"

namespace orv {

constexpr Real kBallScale = 0.4;       // a ball's radius: this many covalent radii
constexpr Real kVdwOverCovalent = 1.6;  // space filling without a van der Waals radius: this many covalent radii
constexpr Real kHalfProbability = 1.5382;  // the 50 % ellipsoid's radius in standard deviations
constexpr int kSmallestAtom = 2;       // pixels: an atom is never drawn smaller

// A style's name, as the batch commands' --style and the messages write it:
// "wire", "balls", "spacefill", "ellipsoids".
const char* StructureStyleName(StructureStyle style);
// The style of a name, in any letter case; none for another word.
std::optional<StructureStyle> StructureStyleOfName(std::string_view name);

// The radius of an atom of a site drawn in a style (balls: kBallScale
// covalent radii, spacefill: the van der Waals radius), in Å; 0 for wire
// and ellipsoids, whose atoms are no spheres of the element.
Real AtomRadius(const Workspace& ws, int site, StructureStyle style);

// The turn and place of the structure in the picture: a point of fractional
// coordinates f is at m·f + t (Cartesian, as the viewer rotated it).
struct StructureFrame {
  Real m[3][3] = {};
  Real t[3] = {};
};
// Read back from the places of the structure's four frame atoms; none when
// the picture is no structure or they are gone or moved.
std::optional<StructureFrame> CurrentStructureFrame(const Workspace& ws);

// The Cartesian covariance of an atom in the frame's axes (x toward the
// viewer, y right, z up): M N U N Mᵀ for a tensor, U·1 for U iso; false for neither.
bool AtomCovariance(const Workspace& ws, const StructureAtom& atom, const StructureFrame& frame, Real out[3][3]);

// An atom: the points (dx, dy) from its centre with a dx² + 2b dx dy + c dy² ≤ 1.
struct SceneAtom {
  ScreenPoint centre;
  Real a = 0, b = 0, c = 0;
  int colour = 15;
  int number = 0;  // its vector's
  Real depth = 0;  // toward the viewer
};
struct SceneLine {
  ScreenPoint from, to;
  int colour = 15;
};
struct SceneLabel {
  ScreenPoint at;  // upper left corner of the 8 × 8 letter
  char letter = 'a';
};

struct SceneItem {
  enum class Kind { kAtom, kBond } kind;
  int index;   // into atoms or bonds
  Real depth;  // toward the viewer
};

struct StructureScene {
  std::vector<SceneAtom> atoms;
  std::vector<SceneLine> bonds;   // halves, each in its atom's colour
  std::vector<SceneLine> cell;    // drawn first, under the atoms
  std::vector<SceneLabel> labels; // drawn last
  std::vector<SceneItem> order;   // atoms and bonds far to near
  int rim = 15;                   // the paper's contrast colour
  bool thick_bonds = true;
  std::vector<int> atom_of_number;  // scratch: the atom of each vector number, −1 for none
};

// The scene of ws's structure in its style (balls or ellipsoids), as the
// last mono frame placed its points, into `scene` (its lists reused, so that
// a turning picture allocates nothing from frame to frame). Atoms and bonds
// wholly outside the drawing area are left out. Empty when the picture is
// no structure. In stereo, `eye` is the eye offset whose points the last
// frame placed (the cell's corners are mapped for it); 0 for the mono view.
void BuildStructureScene(const Workspace& ws, StructureScene& scene, int eye = 0);
StructureScene BuildStructureScene(const Workspace& ws);

// The span of row dy of an atom (dx from dx1 to dx2); false when the row misses it.
bool AtomRow(const SceneAtom& atom, int dy, int& dx1, int& dx2);
// How many rows above and below its centre an atom reaches.
int AtomHalfHeight(const SceneAtom& atom);

}  // namespace orv

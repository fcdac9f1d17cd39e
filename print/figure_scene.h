// A picture as a figure for a paper: what to draw, in points with y running
// down, before the figure is cropped and laid out. A structure's figure has
// atoms, sticks, the cell, a legend of its elements and an axis cross; any
// other picture is lines, circles and texts in the screen's look. Draws
// nothing: the figure writers (picture_figure.h) draw it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/workspace.h"

namespace orv {

constexpr Real kPointsPerUnit = 20;  // at zoom 1, as the screen's pixels: a structure's Å
constexpr Real kStickRadius = 0.12;  // Å, a stick's half width in balls and sticks

// An ellipse: centre, semi-axes and the angle (degrees, clockwise from the
// x axis as y runs down) of its first axis. A disc has rx = ry.
struct FigureEllipse {
  Real x = 0, y = 0, rx = 0, ry = 0, angle = 0;
};

// One of an ellipsoid's principal ellipses, seen from the front: the points
// centre + cos t·u + sin t·v for t from t0 to t0 + π (the half toward the viewer).
struct PrincipalArc {
  Real ux = 0, uy = 0, vx = 0, vy = 0, t0 = 0;
};

struct FigureAtom {
  FigureEllipse shape;
  int32_t rgb = 0xFFFFFF;
  std::string element;                   // the legend's symbol
  std::string title;                     // "O1 O 0.5000 0.0000 0.2500"
  std::vector<PrincipalArc> principal;   // ellipsoids only: three arcs
  Real depth = 0;                        // toward the viewer
};

// Half a bond, from its atom's centre to the middle, in its atom's colour.
struct FigureStick {
  Real x1 = 0, y1 = 0, x2 = 0, y2 = 0, width = 0;
  int32_t rgb = 0xFFFFFF;
  Real depth = 0;
};

struct FigureLine {
  Real x1 = 0, y1 = 0, x2 = 0, y2 = 0, width = 1;
  int32_t rgb = 0;
  bool dashed = false;
};

struct FigureText {
  Real x = 0, y = 0;  // the left end of the baseline
  std::string text;   // UTF-8
  int32_t rgb = 0;
  Real size = 8;
};

struct FigureCircle {
  Real x = 0, y = 0, r = 0, width = 1;
  int32_t rgb = 0;
};

struct LegendEntry {
  std::string element;
  int32_t rgb = 0;
};

// Where the three cell axes point in the picture: unit vectors (x right, y down).
struct AxisCross {
  std::array<Real, 2> direction[3] = {};
  bool shown = false;
};

struct FigureScene {
  // A structure: the atoms and sticks far to near, each list on its own.
  std::vector<FigureAtom> atoms;
  std::vector<FigureStick> sticks;
  std::vector<FigureLine> cell;         // twelve edges
  std::vector<FigureText> cell_labels;  // "a", "b", "c"
  std::vector<LegendEntry> legend;      // each element drawn, in the order of the sites
  AxisCross axes;
  bool wire = false;                    // sticks are thin lines, atoms points
  // Any other picture: the screen's marks.
  std::vector<FigureLine> lines;
  std::vector<FigureCircle> circles;
  std::vector<FigureText> texts;
  int32_t paper = 0xFFFFFF;             // the background a figure is drawn on
  int32_t ink = 0;                      // the cell's and the legend's lettering
  bool empty() const { return atoms.empty() && sticks.empty() && lines.empty() && circles.empty() && texts.empty(); }
};

// The extent of everything drawn, in points.
struct FigureBounds {
  Real x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool empty = true;
  void Add(Real x, Real y, Real r = 0);
};
FigureBounds BoundsOf(const FigureScene& scene);

// The figure of ws's structure in `style`, as the viewer last placed its
// atoms (after any turn), turned by eye_turn degrees about the vertical axis
// (one eye of a stereo pair; 0 for a single picture). Empty when the picture
// is no structure.
FigureScene StructureFigureScene(const Workspace& ws, StructureStyle style, Real eye_turn = 0);

// The colour a figure gives an element: the table's figure colour, else its screen colour's.
int32_t FigureColourOf(const ElementStyle& element);

}  // namespace orv

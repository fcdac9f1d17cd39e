// Which vector the user points at in the drawing area, and what the message
// line says of an atom. Draws nothing: the shell hands in the position (in
// the drawing area's pixels) and the scene of the frame on the screen.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/workspace.h"
#include "view/structure_scene.h"

namespace orv {

// How far from a vector's point (pixels, in x and y together) a click still
// picks it, where vectors are drawn as points.
constexpr int kPickReach = 4;

// The number of the vector drawn at (x, y), 0 for none. With a scene: the
// frontmost atom whose drawn shape holds the pixel. Without one (a picture
// that is no structure, or drawn as lines): the nearest shown vector point
// within kPickReach pixels.
int PickVectorAt(const Workspace& ws, const StructureScene* scene, int x, int y);

// Vector `number` as an atom of the structure: its site's label, its element
// and its fractional coordinates to four decimals ("O1 O 0.5000 0.0000
// 0.2500"); "" when that vector is no atom of a structure. Longer than
// `columns`, the element is left out where the label begins with it
// ("Sr1 1.0000 1.0000 0.0000"), so that the coordinates stay whole.
std::string DescribeAtom(const Workspace& ws, int number, std::size_t columns = SIZE_MAX);

}  // namespace orv

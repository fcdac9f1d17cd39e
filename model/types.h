// The program's number type, a vector's components and the limits every
// layer keeps: declared once, at the bottom of the house.
#pragma once
#include <array>

namespace orv {

using Real = double;

// The components of one vector, up to six dimensions (unused ones are 0).
using Components = std::array<Real, 6>;

// The most vectors (and reflections) a picture holds. A command that would go
// beyond it is refused before anything changes. About 150 bytes a vector.
constexpr int kMaxVectorNumber = 1000000;
// The most connections a picture holds (about 12 bytes each, twice that
// while a list is rebuilt); a command that would pass it is refused. Every
// redraw draws each of them: two million long lines take about a second.
constexpr int kMaxConnectionNumber = 2000000;

// The operator table: at most 120 entries (operators and their inversions),
// each text at most 20 characters.
constexpr int kMaxOperators = 120;
constexpr int kOperatorNameLength = 20;

}  // namespace orv

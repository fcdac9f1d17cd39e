// Work lines: the text lines that list commands write and rebuild from, kept
// in memory. A vector line holds the components c1..cD, each followed by one
// blank, then the colour; a connection line "v1 v2 colour"; an edge line "a b".
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/store.h"

namespace orv {

// How a component is written. The reader does not care which form a line uses.
enum class NumberForm {
  kFixed,      // width 4, 2 decimals: copies of present vectors
  kFull,       // exponent notation 23 wide, reads back the same Real: new and merged vectors
  kSymmetry,   // width 6, 4 decimals: the symmetry operations
};

struct Edge {
  int a = 0, b = 0;
};

std::string ComponentText(Real v, NumberForm form);                              // one component, no blank
std::string VectorLine(const VectorEntry& e, int dimension, NumberForm form);   // with CR LF
std::string ConnectionLine(int v1, int v2, int colour);                         // with CR LF
std::string EdgeLine(int a, int b);                                             // with CR LF
// The same lines added to out.
void AppendVectorLine(std::string& out, const VectorEntry& e, int dimension, NumberForm form);
void AppendConnectionLine(std::string& out, int v1, int v2, int colour);

// Reads count vector lines (count < 0: until the numbers run out): D Reals, the
// colour (low byte kept), rest of line skipped. Nothing when a number is missing or bad.
std::optional<std::vector<VectorEntry>> ReadVectorLines(std::string_view text, int dimension, int count = -1);
std::optional<std::vector<ConnectionNode>> ReadConnectionLines(std::string_view text, int count = -1);
std::optional<std::vector<Edge>> ReadEdgeLines(std::string_view text, int count = -1);

// Keeps the first of every group of vectors that agree within 0.01 in each of
// the first `dimension` components; the order of the kept ones stays.
void MergeDuplicates(std::vector<VectorEntry>& v, int dimension);
// Drops repeats of an edge in either direction, and a degenerate edge (p, p)
// once a kept edge ends at p; the first stays in its direction.
void MergeEdges(std::vector<Edge>& edges);
// The boundary edges of a face: p1-p2, ..., pn-p1 (a single corner gives p1-p1).
void FaceEdges(std::span<const int> corners, std::vector<Edge>& out);

}  // namespace orv

// Work lines: the text lines that list commands write and rebuild from, kept
// in memory. A vector line holds the components c1..cD, each followed by one
// blank, then the colour; a connection line "v1 v2 colour"; an edge line "a b".
// Also the free-format number reader the file readers share.
#pragma once
#include <cstddef>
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

// Free-format numbers over a text: blanks and line ends between numbers alike,
// exponents accepted. Never reads past the end.
class TextScanner {
 public:
  explicit TextScanner(std::string_view text, std::size_t pos = 0) : text_(text), pos_(pos) {}
  bool ReadInt(int& v);        // false (position kept) when no integer comes next
  bool ReadReal(Real& v);      // false (position kept) when no number comes next
  void SkipLine();             // to the start of the next line
  std::string_view ReadLine(); // the rest of the line without its end, then skips it
  bool OnlyBlanksLeft() const;  // no further number or word in the text
  std::size_t pos() const { return pos_; }

 private:
  bool NextToken(std::string_view& token);  // skips blanks; the word up to the next blank

  std::string_view text_;
  std::size_t pos_;
};

// Where the line after the first line containing header starts (only the first
// 255 characters of a line count), searching from the top; npos when none.
// *line_number, when asked for, gets the header line's number (from 1).
std::size_t FindSection(std::string_view text, std::string_view header, int* line_number = nullptr);

// The whole file as bytes; nothing when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& host_path);

}  // namespace orv

#include "files/work_lines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <unordered_set>

#include "model/numbers.h"
#include "model/text_scanner.h"
#include "platform/memory.h"

namespace orv {

namespace {

void AppendComponent(std::string& out, Real v, NumberForm form) {
  switch (form) {
    case NumberForm::kFixed: AppendFixed(out, v, 4, 2); return;
    case NumberForm::kSymmetry: AppendFixed(out, v, 6, 4); return;
    case NumberForm::kFull: break;
  }
  char buf[64];  // 17 significant digits read back the same double
  const int length = std::snprintf(buf, sizeof buf, "%23.16E", v);
  out.append(buf, static_cast<std::size_t>(length));
}

}  // namespace

std::string ComponentText(Real v, NumberForm form) {
  std::string text;
  AppendComponent(text, v, form);
  return text;
}

// A line is put together here and added to out in one piece.
void AppendVectorLine(std::string& out, const VectorEntry& e, int dimension, NumberForm form) {
  char line[6 * 33 + 16];
  std::size_t n = 0;
  for (int k = 0; k < dimension && k < 6; ++k) {
    int length = 0;
    if (form == NumberForm::kFixed) length = FastFixed(line + n, e.c[k], 4, 2);
    if (form == NumberForm::kSymmetry) length = FastFixed(line + n, e.c[k], 6, 4);
    if (length == 0) {  // the general case
      out.append(line, n);
      n = 0;
      AppendComponent(out, e.c[k], form);
    }
    n += static_cast<std::size_t>(length);
    line[n++] = ' ';
  }
  n = static_cast<std::size_t>(std::to_chars(line + n, line + sizeof line - 2, e.colour).ptr - line);
  line[n++] = '\r';
  line[n++] = '\n';
  out.append(line, n);
}

std::string VectorLine(const VectorEntry& e, int dimension, NumberForm form) {
  std::string line;
  AppendVectorLine(line, e, dimension, form);
  return line;
}

void AppendConnectionLine(std::string& out, int v1, int v2, int colour) {
  char line[3 * 12 + 2];
  char* at = std::to_chars(line, line + 11, v1).ptr;
  *at++ = ' ';
  at = std::to_chars(at, at + 11, v2).ptr;
  *at++ = ' ';
  at = std::to_chars(at, at + 11, colour).ptr;
  *at++ = '\r';
  *at++ = '\n';
  out.append(line, static_cast<std::size_t>(at - line));
}

std::string ConnectionLine(int v1, int v2, int colour) {
  std::string line;
  AppendConnectionLine(line, v1, v2, colour);
  return line;
}

std::string EdgeLine(int a, int b) { return std::to_string(a) + ' ' + std::to_string(b) + "\r\n"; }

// ---- reading lines back ----

std::optional<std::vector<VectorEntry>> ReadVectorLines(std::string_view text, int dimension, int count) {
  TextScanner in(text);
  std::vector<VectorEntry> out;
  for (int n = 0; count < 0 || n < count; ++n) {
    VectorEntry e;
    for (int k = 0; k < dimension && k < 6; ++k) {
      if (in.ReadReal(e.c[k])) continue;
      if (count < 0 && k == 0 && in.OnlyBlanksLeft()) return out;  // the lines ran out
      return std::nullopt;
    }
    if (!in.ReadInt(e.colour)) return std::nullopt;
    e.colour &= 0xFF;
    in.SkipLine();
    out.push_back(e);
  }
  return out;
}

std::optional<std::vector<ConnectionNode>> ReadConnectionLines(std::string_view text, int count) {
  TextScanner in(text);
  std::vector<ConnectionNode> out;
  for (int n = 0; count < 0 || n < count; ++n) {
    ConnectionNode c;
    if (!in.ReadInt(c.v1)) {
      if (count < 0 && in.OnlyBlanksLeft()) return out;
      return std::nullopt;
    }
    if (!in.ReadInt(c.v2) || !in.ReadInt(c.colour)) return std::nullopt;
    c.colour &= 0xFF;
    in.SkipLine();
    out.push_back(c);
  }
  return out;
}

std::optional<std::vector<Edge>> ReadEdgeLines(std::string_view text, int count) {
  TextScanner in(text);
  std::vector<Edge> out;
  for (int n = 0; count < 0 || n < count; ++n) {
    Edge e;
    if (!in.ReadInt(e.a)) {
      if (count < 0 && in.OnlyBlanksLeft()) return out;
      return std::nullopt;
    }
    if (!in.ReadInt(e.b)) return std::nullopt;
    in.SkipLine();
    out.push_back(e);
  }
  return out;
}

// ---- duplicates ----

namespace {

constexpr Real kSameVector = 0.01;  // components within this count as equal
constexpr Real kCell = 0.1;         // grid cell: a neighbour within 0.01 lies in this cell or the next
constexpr Real kNearEdge = 0.101;   // 0.01 / kCell, and a little for rounding in the cell position
constexpr Real kPhase = 0.37;       // keeps multiples of 0.05 and 0.25 off the cell walls
constexpr Real kFarOut = 1e12;      // cell fractions mean nothing this far out: look both ways
constexpr Real kClamp = 1e15;

bool SameVector(const VectorEntry& a, const VectorEntry& b, int dimension) {
  for (int k = 0; k < dimension; ++k)
    if (!(std::fabs(a.c[k] - b.c[k]) <= kSameVector)) return false;
  return true;
}

// A hash table from cell keys to chains of kept vectors, eight bytes a slot so
// that a million vectors' table stays small: the upper half of a key's mix
// tells cells apart in a slot, the lower half places it. Different cells that
// share a tag only make chains longer: every candidate is compared exactly.
class CellTable {
 public:
  explicit CellTable(std::size_t n) {
    std::size_t size = 16;
    while (size < 2 * n) size *= 2;
    ReserveLarge(slots_, size);  // a million vectors' table: 16 MB
    slots_.resize(size);
    mask_ = size - 1;
  }
  int& Head(uint64_t key) {  // -1 when the cell holds nothing yet
    const uint64_t mix = Mix(key);
    std::size_t i = mix & mask_;
    while (slots_[i].head != -1 && slots_[i].tag != Tag(mix)) i = (i + 1) & mask_;
    slots_[i].tag = Tag(mix);
    return slots_[i].head;
  }
  int Find(uint64_t key) const {
    const uint64_t mix = Mix(key);
    for (std::size_t i = mix & mask_; slots_[i].head != -1; i = (i + 1) & mask_)
      if (slots_[i].tag == Tag(mix)) return slots_[i].head;
    return -1;
  }
  // Where key's probe starts, for the caller to ask for from memory ahead of
  // it. The prefetch stays with the caller: the compiler may drop a call to a
  // function that only prefetches, taking it for one without effect.
  const void* FirstSlot(uint64_t key) const { return &slots_[Mix(key) & mask_]; }

 private:
  struct Slot {
    uint32_t tag = 0;
    int32_t head = -1;
  };
  static uint64_t Mix(uint64_t k) {
    k ^= k >> 31;
    k *= 0xBF58476D1CE4E5B9ull;
    k ^= k >> 29;
    return k;
  }
  static uint32_t Tag(uint64_t mix) { return static_cast<uint32_t>(mix >> 32); }
  std::vector<Slot> slots_;
  std::size_t mask_;
};

uint64_t CellKey(const int64_t* cell, int dimension) {
  uint64_t h = 0x243F6A8885A308D3ull;
  for (int k = 0; k < dimension; ++k) h = (h ^ static_cast<uint64_t>(cell[k])) * 0x9E3779B97F4A7C15ull;
  return h;
}

bool AllFinite(const VectorEntry& e, int dimension) {
  for (int k = 0; k < dimension; ++k)
    if (!std::isfinite(e.c[k])) return false;
  return true;
}

// Where a vector lies in the grid: its cell, the cell offsets to look at per
// component (the next cell too near a wall), and its cell's key.
struct CellWindow {
  bool finite = false;
  int64_t cell[6];
  int lo[6], hi[6];
  uint64_t key = 0;
};

CellWindow WindowOf(const VectorEntry& e, int dimension) {
  CellWindow w;
  w.finite = AllFinite(e, dimension);
  if (!w.finite) return w;
  for (int k = 0; k < dimension; ++k) {
    Real q = e.c[k] / kCell + kPhase;
    Real f = std::floor(q);
    w.cell[k] = static_cast<int64_t>(std::fmax(-kClamp, std::fmin(kClamp, f)));
    bool far = std::fabs(q) > kFarOut;
    w.lo[k] = far || q - f < kNearEdge ? -1 : 0;
    w.hi[k] = far || q - f > 1 - kNearEdge ? 1 : 0;
  }
  w.key = CellKey(w.cell, dimension);
  return w;
}

// Whether a kept vector lies within 0.01 of e in every component.
bool HasNeighbour(const VectorEntry& e, const CellWindow& w, int dimension, const CellTable& table,
                  const std::vector<VectorEntry>& kept, const std::vector<int>& next) {
  int offset[6];
  for (int k = 0; k < dimension; ++k) offset[k] = w.lo[k];
  while (true) {  // every combination of offsets
    int64_t probe[6];
    for (int k = 0; k < dimension; ++k) probe[k] = w.cell[k] + offset[k];
    for (int i = table.Find(CellKey(probe, dimension)); i != -1; i = next[i])
      if (SameVector(kept[i], e, dimension)) return true;
    int k = 0;
    while (k < dimension && offset[k] == w.hi[k]) offset[k] = w.lo[k], ++k;
    if (k == dimension) return false;
    ++offset[k];
  }
}

}  // namespace

// The kept vectors move to the front of v as they come (none ever moves
// back), so the table's chains point into v itself: no second list of a
// million vectors to allocate.
void MergeDuplicates(std::vector<VectorEntry>& v, int dimension) {
  if (dimension < 1) dimension = 1;
  if (dimension > 6) dimension = 6;
  CellTable table(v.size());
  std::vector<int> next;  // chain links, by position among the kept
  ReserveLarge(next, v.size());
  std::size_t kept = 0;  // v[0, kept) are the vectors kept so far
  auto keep = [&](std::size_t n) {
    if (kept != n) v[kept] = v[n];
    ++kept;
  };

  // The windows of the vectors kAhead on, their slots asked for from memory
  // meanwhile; half way there, the first kept vector of their cell too.
  constexpr std::size_t kAhead = 16;
  CellWindow ahead[kAhead];
  for (std::size_t j = 0; j < kAhead && j < v.size(); ++j) ahead[j] = WindowOf(v[j], dimension);
  for (std::size_t n = 0; n < v.size(); ++n) {
    const CellWindow w = ahead[n % kAhead];
    if (n + kAhead < v.size()) {
      CellWindow& later = ahead[n % kAhead];
      later = WindowOf(v[n + kAhead], dimension);
      if (later.finite) __builtin_prefetch(table.FirstSlot(later.key));
    }
    if (const CellWindow& half = ahead[(n + kAhead / 2) % kAhead]; n + kAhead / 2 < v.size() && half.finite)
      if (int head = table.Find(half.key); head != -1) __builtin_prefetch(&v[static_cast<std::size_t>(head)]);
    if (!w.finite) {  // NaN and infinity are never within 0.01 of anything
      next.push_back(-1);
      keep(n);
      continue;
    }
    if (HasNeighbour(v[n], w, dimension, table, v, next)) continue;
    int& head = table.Head(w.key);
    next.push_back(head);
    head = static_cast<int>(kept);
    keep(n);
  }
  v.resize(kept);
}

// (a, b) repeats a kept (c, d) when a and b are both in {c, d}: the same pair
// in either direction, or a degenerate (p, p) once any kept edge ends at p.
void MergeEdges(std::vector<Edge>& edges) {
  std::unordered_set<uint64_t> seen;     // kept pairs, lower number first
  std::unordered_set<uint32_t> touched;  // end points of kept edges
  seen.reserve(edges.size());
  touched.reserve(edges.size());
  std::size_t out = 0;
  for (const Edge& e : edges) {
    uint32_t lo = static_cast<uint32_t>(std::min(e.a, e.b)), hi = static_cast<uint32_t>(std::max(e.a, e.b));
    if (lo == hi ? touched.contains(lo) : seen.contains(uint64_t{lo} << 32 | hi)) continue;
    seen.insert(uint64_t{lo} << 32 | hi);
    touched.insert(lo);
    touched.insert(hi);
    edges[out++] = e;
  }
  edges.resize(out);
}

void FaceEdges(std::span<const int> corners, std::vector<Edge>& out) {
  if (corners.empty()) return;
  for (std::size_t i = 0; i + 1 < corners.size(); ++i) out.push_back({corners[i], corners[i + 1]});
  out.push_back({corners.back(), corners.front()});
}

}  // namespace orv

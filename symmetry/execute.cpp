#include "symmetry/execute.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "model/matrix.h"
#include "model/numbers.h"
#include "model/workspace.h"
#include "platform/memory.h"
#include "view/projection.h"

namespace orv {

namespace {

constexpr char kLetters[] = "xyztuv";  // components 1 to 6
constexpr Real kSame = 0.001;          // images this close in every component are one

bool HasLetter(std::string_view e, char lower, bool after_minus) {
  const char upper = static_cast<char>(lower - 'a' + 'A');
  for (std::size_t i = after_minus ? 1 : 0; i < e.size(); ++i)
    if ((e[i] == lower || e[i] == upper) && (!after_minus || e[i - 1] == '-')) return true;
  return false;
}

bool IsDigit1To9(char c) { return c >= '1' && c <= '9'; }

// The translation of one component expression: the four characters around the
// first "/", trimmed to start at a digit or sign and end at a digit.
Real Translation(std::string_view e) {
  std::size_t slash = e.find('/');
  if (slash == std::string_view::npos) return 0;
  std::size_t start = slash >= 2 ? slash - 2 : 0;
  std::string_view f = e.substr(start, 4);
  while (!f.empty() && !IsDigit1To9(f.front()) && f.front() != '+' && f.front() != '-') f.remove_prefix(1);
  while (!f.empty() && !IsDigit1To9(f.back())) f.remove_suffix(1);
  return FractionValue(f);
}

// One component expression of the grammar: signed letters, at most one fraction.
bool ValidExpression(std::string_view e) {
  bool any = false, fraction = false;
  unsigned letters_seen = 0;
  std::size_t i = 0;
  auto skip_blanks = [&] { while (i < e.size() && e[i] == ' ') ++i; };
  skip_blanks();
  while (i < e.size()) {
    bool sign = e[i] == '+' || e[i] == '-';
    if (!sign && any) return false;  // terms after the first need their sign
    if (sign) ++i;
    skip_blanks();
    if (i >= e.size()) return false;
    char c = static_cast<char>(e[i] | 0x20);
    const char* letter = c >= 'a' && c <= 'z' ? std::strchr(kLetters, c) : nullptr;
    if (letter) {
      unsigned bit = 1u << (letter - kLetters);
      if (letters_seen & bit) return false;
      letters_seen |= bit;
      ++i;
    } else if (i + 2 < e.size() && IsDigit1To9(e[i]) && e[i + 1] == '/' && IsDigit1To9(e[i + 2]) &&
               !fraction) {
      fraction = true;
      i += 3;
    } else {
      return false;
    }
    any = true;
    skip_blanks();
  }
  return any;
}

// The number as the symmetry work line writes it and the reader takes it back:
// fixed point with 4 decimals. Done by hand where the decimal rounding is
// certain, through the text otherwise (halves, large numbers).
Real RoundAsWritten(Real v) {
  if (std::fabs(v) < 1e6) {
    Real scaled = v * 10000.0;
    Real below = std::floor(scaled);
    if (std::fabs(scaled - below - 0.5) > 1e-4) return std::nearbyint(scaled) / 10000.0;
  }
  std::string text = Fixed(v, 6, 4);
  return std::strtod(text.c_str(), nullptr);
}

// The images written so far, found by a hash over cells of 0.02 in every
// component. A match lies within 0.001, so a query looks at the cells its
// ±0.001 window touches: one per component, two near a cell wall (one
// component in ten, so that most images ask for a single slot).
class ImageIndex {
 public:
  ImageIndex(int dimension, std::size_t expected) : n_(dimension) {
    std::size_t size = 64;
    while (size < 2 * expected) size *= 2;
    SetSlots(size);
    written_.stride = n_;
    ReserveLarge(written_.components, expected * static_cast<std::size_t>(n_));
    ReserveLarge(written_.colours, expected);
    ReserveLarge(next_, expected);
  }

  std::size_t size() const { return written_.colours.size(); }
  // The images as written, flat, for the vector list; the index is spent.
  VectorTable Take() { return std::move(written_); }

  // Appends the keys of the cells w's window touches to `keys` and asks the
  // memory for their slots: a large table is far from the cache, and the
  // images of a source ahead have time to come before Contains looks.
  void Probe(const Components& w, std::vector<uint64_t>& keys) const {
    Real units[6];
    if (Units(w, units) >= kFarUnits + 2 * kWindow) return;
    int64_t lo[6], hi[6], cell[6];
    Window(units, lo, hi);
    for (int i = 0; i < n_; ++i) cell[i] = lo[i];
    while (true) {
      const uint64_t key = Key(cell);
      __builtin_prefetch(&slots_[key & mask_]);
      keys.push_back(key);
      int i = 0;
      for (; i < n_ && cell[i] == hi[i]; ++i) cell[i] = lo[i];
      if (i == n_) return;
      ++cell[i];
    }
  }

  // Whether an image written so far lies within 0.001 of w in every
  // component; `keys` are w's from Probe.
  bool Contains(const Components& w, std::span<const uint64_t> keys) const {
    Real units[6];
    const Real largest = Units(w, units);
    if (largest >= kFarUnits - 2 * kWindow)  // a match may be out there
      for (int index : far_)
        if (Same(w, index)) return true;
    for (uint64_t key : keys)  // none when it is nowhere else
      for (int index = Find(key); index >= 0; index = next_[index])
        if (Same(w, index)) return true;
    return false;
  }

  // Appends w as the symmetry work line writes it and the reader takes it back.
  void Add(const Components& w, int colour) {
    const int index = static_cast<int>(size());
    for (int i = 0; i < n_; ++i) written_.components.push_back(RoundAsWritten(w[i]));
    written_.colours.push_back(static_cast<uint8_t>(colour & 0xFF));
    next_.push_back(-1);
    if (size() * 2 > slots_.size()) Grow();
    if (!Link(index)) far_.push_back(index);
  }

 private:
  static constexpr Real kCellUnits = 200.0;  // 0.02 in ten-thousandths
  static constexpr Real kPhase = 37.0;       // keeps multiples of 0.05 and 0.25 off the cell walls
  static constexpr Real kWindow = 10.5;      // 0.001 and half a unit for rounding in the products
  static constexpr Real kFarUnits = 1e15;    // images with a component beyond go to a plain list
  static constexpr Real kHuge = 1e300;

  // Eight bytes, so that a million images' table stays small: the upper half
  // of a cell's key tells cells apart in a slot, the lower half places it.
  // Cells that share the upper half share a chain; every candidate is
  // compared exactly anyway.
  struct Slot {
    uint32_t tag = 0;
    int32_t head = -1;  // -1: empty
  };

  static int64_t Cell(Real units) { return static_cast<int64_t>(std::floor((units + kPhase) / kCellUnits)); }
  static uint32_t Tag(uint64_t key) { return static_cast<uint32_t>(key >> 32); }

  // w in ten-thousandths; returns the largest size, huge for NaN.
  Real Units(const Components& w, Real* units) const {
    Real largest = 0;
    for (int i = 0; i < n_; ++i) {
      units[i] = w[i] * 10000.0;
      largest = std::isnan(units[i]) ? kHuge : std::max(largest, std::fabs(units[i]));
    }
    return largest;
  }

  // The first and last cell of the window around `units` in every component.
  void Window(const Real* units, int64_t* lo, int64_t* hi) const {
    for (int i = 0; i < n_; ++i) {
      lo[i] = Cell(units[i] - kWindow);
      hi[i] = Cell(units[i] + kWindow);
    }
  }

  uint64_t Key(const int64_t* cell) const {
    uint64_t k = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < n_; ++i) {
      k ^= static_cast<uint64_t>(cell[i]) + 0x9E3779B97F4A7C15ull + (k << 6) + (k >> 2);
      k *= 0xBF58476D1CE4E5B9ull;
      k ^= k >> 31;
    }
    return k;
  }

  // `size` empty slots, on large pages where they are many.
  void SetSlots(std::size_t size) {
    slots_ = {};
    ReserveLarge(slots_, size);
    slots_.resize(size);
    mask_ = size - 1;
  }

  // The chain of a cell, -1 when empty.
  int Find(uint64_t key) const {
    const uint32_t tag = Tag(key);
    for (std::size_t i = key & mask_; slots_[i].head != -1; i = (i + 1) & mask_)
      if (slots_[i].tag == tag) return slots_[i].head;
    return -1;
  }

  // Puts entry `index` at the head of its cell's chain; false for a far image.
  bool Link(int index) {
    int64_t cell[6];
    for (int i = 0; i < n_; ++i) {
      Real units = Component(index, i) * 10000.0;
      if (!(std::fabs(units) < kFarUnits)) return false;
      cell[i] = Cell(units);
    }
    const uint64_t key = Key(cell);
    std::size_t i = key & mask_;
    while (slots_[i].head != -1 && slots_[i].tag != Tag(key)) i = (i + 1) & mask_;
    slots_[i].tag = Tag(key);
    next_[index] = slots_[i].head;
    slots_[i].head = index;
    return true;
  }

  // Twice the slots, the chains linked again in the order they grew.
  void Grow() {
    SetSlots(slots_.size() * 2);
    const int last = static_cast<int>(size()) - 1;  // linked by Add
    for (int index = 0; index < last; ++index) (void)Link(index);
  }

  Real Component(int index, int i) const { return written_.components[static_cast<std::size_t>(index) * n_ + i]; }

  bool Same(const Components& w, int index) const {
    for (int i = 0; i < n_; ++i)
      if (!(std::fabs(w[i] - Component(index, i)) < kSame)) return false;
    return true;
  }

  int n_;
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  VectorTable written_;  // the images so far, n_ components each
  std::vector<int> next_;  // the next entry of the same chain
  std::vector<int> far_;   // entries with a component beyond kFarUnits (or not finite)
};

// How many lines the expansion can write at most.
std::size_t MostImages(const Workspace& ws, int first, int last, int count) {
  std::size_t per_vector = 0, outside = 0;
  for (int k = 0; k < count; ++k)
    if (ws.operators.selected[k]) per_vector += ws.settings.inversion_centre && ws.operators.selected[count + k] ? 2 : 1;
  for (const VectorNode& s : ws.store.vectors) outside += s.number < first || s.number > last;
  return outside + (ws.store.vectors.size() - outside) * per_vector;
}

}  // namespace

namespace {

// An operator text read once: the sign of each letter in each component
// and the component's translation. Applying it adds and subtracts in the
// order of the letters, as reading the text each time did, so the images
// are the same to the last bit.
struct ReadOperator {
  int n = 0;
  int8_t sign[6][6] = {};
  Real translation[6] = {};
};

ReadOperator ReadOperatorText(std::string_view text, int n) {
  std::string s = std::string(text) + ", ";
  ReadOperator op;
  op.n = std::min(n, 6);
  std::string_view rest = s;
  for (int i = 0; i < op.n; ++i) {
    std::string_view e;
    std::size_t comma = rest.find(',');
    if (comma != std::string_view::npos) {
      e = rest.substr(0, comma);
      rest.remove_prefix(comma + 1);
    }
    for (int k = 0; k < 6; ++k) {
      if (HasLetter(e, kLetters[k], true)) op.sign[i][k] = -1;
      else if (HasLetter(e, kLetters[k], false)) op.sign[i][k] = 1;
    }
    op.translation[i] = Translation(e);
  }
  return op;
}

Components Apply(const ReadOperator& op, const Components& v) {
  Components out{};
  for (int i = 0; i < op.n; ++i) {
    Real r = 0;
    for (int k = 0; k < 6; ++k) {
      if (op.sign[i][k] < 0) r -= v[k];
      else if (op.sign[i][k] > 0) r += v[k];
    }
    out[i] = r + op.translation[i];
  }
  return out;
}

}  // namespace

Components ApplyOperator(std::string_view text, const Components& v, int n) {
  return Apply(ReadOperatorText(text, n), v);
}

bool ValidOperatorText(std::string_view text) {
  if (text.empty() || text.size() > static_cast<std::size_t>(kOperatorNameLength)) return false;
  int parts = 0;
  while (true) {
    std::size_t comma = text.find(',');
    if (!ValidExpression(text.substr(0, comma))) return false;
    if (++parts > 6) return false;
    if (comma == std::string_view::npos) return true;
    text.remove_prefix(comma + 1);
  }
}

namespace {

// The images of one source vector in the order they are tried: each selected
// operator's image, then its inverse. Worked out a source ahead of the
// checking, so that the memory can bring their slots of the index meanwhile.
struct SourceImages {
  bool copied = false;                 // outside the range: the vector itself, as it is
  int colour = 0;
  std::vector<Components> images;
  std::size_t not_finite = SIZE_MAX;   // the first image that could not be saved, if any
  std::vector<uint64_t> keys;          // the cells each image's window touches, image after image
  std::vector<std::size_t> first_key;  // where an image's keys start in `keys`, and the end

  std::span<const uint64_t> Keys(std::size_t image) const {
    return std::span(keys).subspan(first_key[image], first_key[image + 1] - first_key[image]);
  }
  void Probe(const ImageIndex& index) {
    keys.clear();
    first_key.clear();
    for (const Components& w : images) {
      first_key.push_back(keys.size());
      index.Probe(w, keys);
    }
    first_key.push_back(keys.size());
  }
};

void MakeImages(const Workspace& ws, const VectorNode& s, int first, int last, int n,
                const std::vector<ReadOperator>& read, SourceImages& out) {
  const int count = static_cast<int>(read.size());
  const OperatorTable& ops = ws.operators;
  Components v{};
  for (int i = 0; i < n; ++i) v[i] = ws.store.Component(s, i);
  out.images.clear();
  out.not_finite = SIZE_MAX;
  out.colour = s.colour;
  out.copied = s.number < first || s.number > last;
  if (out.copied) {
    out.images.push_back(v);
    return;
  }
  for (int k = 0; k < count; ++k) {
    if (!ops.selected[k]) continue;
    Components w = Apply(read[static_cast<std::size_t>(k)], v);
    if (!AllFinite(std::span(w).first(n))) {
      out.not_finite = out.images.size();
      out.images.push_back(w);
      return;
    }
    out.images.push_back(w);
    if (!ws.settings.inversion_centre || !ops.selected[count + k]) continue;
    for (int i = 0; i < n; ++i) w[i] = -w[i];
    out.images.push_back(w);
  }
}

}  // namespace

Refusal ExecuteSymmetry(Workspace& ws, int first, int last, int max_vectors, Progress& progress) {
  if (first == 0 && last == 0) {
    first = 1;
    last = ws.store.HighestNumber();  // every vector, also those numbered above the count
  }
  const int n = std::clamp(ws.settings.dimension, 1, 6);
  const int count = std::clamp(ws.settings.operator_count, 0, kMaxOperators / 2);
  const OperatorTable& ops = ws.operators;
  const Refusal too_many = Refuse("Too many vectors: at most ", max_vectors, " !");

  ImageIndex index(n, std::min(MostImages(ws, first, last, count),
                               static_cast<std::size_t>(std::max(max_vectors, 0)) + 1));
  auto add = [&](const Components& w, int colour) {
    index.Add(w, colour);
    return static_cast<int>(index.size()) <= max_vectors;
  };
  std::vector<ReadOperator> read(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k)
    if (ops.selected[k]) read[static_cast<std::size_t>(k)] = ReadOperatorText(ops.names[k], n);
  const std::vector<VectorNode>& sources = ws.store.vectors;
  const int64_t total = static_cast<int64_t>(sources.size());
  SourceImages now, ahead;
  if (!sources.empty()) {
    MakeImages(ws, sources[0], first, last, n, read, ahead);
    ahead.Probe(index);
  }
  for (int64_t done = 0; done < total; ++done) {
    if (!progress.Step(done, total)) return Refusal::Stopped();  // the lists are untouched until the end
    std::swap(now, ahead);
    if (done + 1 < total) {
      MakeImages(ws, sources[static_cast<std::size_t>(done + 1)], first, last, n, read, ahead);
      if (!ahead.copied) ahead.Probe(index);
    }
    if (now.copied) {
      if (!add(now.images[0], now.colour)) return too_many;  // copied as it is, compared all the same
      continue;
    }
    for (std::size_t i = 0; i < now.images.size(); ++i) {
      if (i == now.not_finite) return NotFinite();  // could not be saved and read back
      if (!index.Contains(now.images[i], now.Keys(i)) && !add(now.images[i], now.colour)) return too_many;
    }
  }
  ws.store.BuildVectorList(index.Take(), Projection(ws.lattice, ws.settings));
  ws.view.picture_up_to_date = false;
  return {};
}

}  // namespace orv

/*
 * Reads the text of a quasicrystal model into a QuasiModel and builds the named embeddings and the
 * phason shift. LoadQuasiModel turns a shipped name or a path into text, and ReadQuasiModel feeds
 * that text line by line to a ModelReader, which stores what each line gives under its current
 * section. Checks that span sections wait for Finish, so the sections may come in any order. The
 * caller's model is replaced as the last step, after every check has passed. Hyperspace supplies
 * the geometry behind the check of the embedding and of the shift.
 */
#include "quasi/quasi_model.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <optional>

#include "model/numbers.h"
#include "model/text_scanner.h"
#include "platform/paths.h"
#include "quasi/hyperspace.h"
#include "quasi/window.h"

namespace orv {

namespace {

constexpr Real kTwoPi = 2 * std::numbers::pi;

struct NamedEntry {
  EmbeddingName name;
  const char* title;
  int n;
};
// EmbeddingOfTitle reads this table and EmbeddingTitle writes from it. The first words must stay
// distinct, because each is accepted alone.
constexpr NamedEntry kNamed[] = {
    {EmbeddingName::kDecagonal, "decagonal (Penrose)", 5},
    {EmbeddingName::kOctagonal, "octagonal (Ammann-Beenker)", 4},
    {EmbeddingName::kIcosahedral, "icosahedral", 6},
};

// The title as written, or its first word alone ("decagonal"); the
// typographic dash of "Ammann–Beenker" is taken for '-'.
std::optional<EmbeddingName> EmbeddingOfTitle(std::string_view line) {
  std::string text;
  for (std::size_t p = 0; p < line.size(); ++p) {
    // The dash is three bytes in UTF-8. Near the end of the line substr returns fewer bytes, which
    // compare unequal, so nothing is read past the end.
    const bool en_dash = line.substr(p, 3) == "\xE2\x80\x93";
    text += en_dash ? '-' : line[p];
    if (en_dash) p += 2;
  }
  for (const NamedEntry& entry : kNamed) {
    const std::string_view title = entry.title;
    // "icosahedral" has no space: find gives npos and substr then returns the whole title.
    if (text == title || text == title.substr(0, title.find(' '))) return entry.name;
  }
  return std::nullopt;
}

std::string_view Trimmed(std::string_view s) {
  // The comment goes first, so that the blanks between the text and its '#' are stripped too. A
  // line that is all comment ends up empty.
  const std::size_t comment = s.find('#');
  if (comment != std::string_view::npos) s = s.substr(0, comment);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Looks at the form alone, one capital and at most two small letters; no table of elements is
// consulted.
bool ElementSymbol(std::string_view w) {
  if (w.empty() || w.size() > 3 || !std::isupper(static_cast<unsigned char>(w[0]))) return false;
  for (char c : w.substr(1))
    if (!std::islower(static_cast<unsigned char>(c))) return false;
  return true;
}

// Reads every number of the text; false for a word that is not one, or a
// number beyond ±limit.
bool Numbers(std::string_view text, std::vector<Real>& out, Real limit) {
  TextScanner in(text);
  out.clear();
  while (!in.OnlyBlanksLeft()) {
    Real v = 0;
    // The comparison is negated so that a NaN fails it as well. A seventh number is refused, so
    // the result always fits a Hyper. Text without numbers succeeds with an empty vector, so
    // callers test the count themselves.
    if (!in.ReadReal(v) || !(std::fabs(v) <= limit) || out.size() == 6) return false;
    out.push_back(v);
  }
  return true;
}

// The reading of one model: the section it is in and what it has seen.
class ModelReader {
 public:
  // Only a view of the name is kept; its characters must outlive the reader.
  explicit ModelReader(std::string_view name) : name_(name) {}

  template <typename... Parts>
  Refusal Fail(const Parts&... what) const {
    // Reports whatever line_ holds, so Finish sets it back to the section at fault before calling
    // this.
    return Refuse(name_, ": line ", line_, ": ", what..., " !");
  }
  // Call it for the lines in order, then Finish once, since Finish moves the model out. An empty
  // Refusal means success and tests false.
  Refusal Line(int number, std::string_view line);
  Refusal Finish(QuasiModel& out);

 private:
  Refusal Header(std::string_view header);
  Refusal EmbeddingRow(std::string_view line);
  Refusal DomainLine(std::string_view line);
  Refusal CheckDomain(const OccupationDomain& d, int line) const;

  std::string_view name_;
  int line_ = 0;
  std::string section_;
  std::vector<std::string> headers_seen_;  // but [domain]
  QuasiModel model_;
  // Zero means not given yet; lines count from 1, so 0 is never a real line.
  int dimension_ = 0, embedding_line_ = 0;
  bool named_ = false, edge_seen_ = false, shift_given_ = false;
  // rows_ counts the embedding rows read and so is also the index of the next one.
  int rows_ = 0, shift_line_ = 0;
  std::vector<Real> shift_;
  // These three run parallel to model_.domains: Header appends to all of them together and Finish
  // reads them with the same index.
  std::vector<int> domain_lines_;
  std::vector<int> position_count_;
  std::vector<bool> shape_seen_;
};

Refusal ModelReader::Header(std::string_view header) {
  static constexpr std::string_view kKnown[] = {"title", "dimension", "embedding", "edge", "shift", "domain"};
  // The size test catches a lone "[". "[]" passes here and is then refused as an unknown section.
  if (header.size() < 2 || header.back() != ']') return Fail("a header without its ']'");
  section_ = std::string(Trimmed(header.substr(1, header.size() - 2)));
  bool known = false;
  for (std::string_view k : kKnown) known = known || section_ == k;
  if (!known) return Fail("unknown section [", section_, "]");
  if (section_ == "domain") {
    // The tiling code keeps one bit per domain in a 16-bit mask, so this cap cannot be raised
    // alone.
    if (static_cast<int>(model_.domains.size()) == kMaxQuasiDomains)
      return Fail("more than ", kMaxQuasiDomains, " domains");
    model_.domains.emplace_back();
    domain_lines_.push_back(line_);
    position_count_.push_back(0);
    shape_seen_.push_back(false);
    // Leaves before the test for repeats, because [domain] alone may occur several times.
    return {};
  }
  for (const std::string& seen : headers_seen_)
    if (seen == section_) return Fail("section [", section_, "] again");
  headers_seen_.push_back(section_);
  if (section_ == "embedding") embedding_line_ = line_;
  if (section_ == "shift") shift_line_ = line_;
  return {};
}

Refusal ModelReader::EmbeddingRow(std::string_view line) {
  QuasiEmbedding& e = model_.embedding;
  // A name counts only as the first line of the section; a line that is no name falls through and
  // is read as a row.
  if (rows_ == 0 && !named_) {
    if (std::optional<EmbeddingName> name = EmbeddingOfTitle(line)) {
      e = NamedEmbedding(*name);
      named_ = true;
      // Makes rows_ nonzero, and named_ makes the next line in this section a refusal.
      rows_ = e.n;
      return {};
    }
  }
  if (named_) return Fail("a named embedding takes no rows");
  if (rows_ == 6) return Fail("more than 6 embedding rows");
  const std::size_t bar = line.find('|');
  std::vector<Real> parallel, perpendicular;
  if (bar == std::string_view::npos) return Fail("not \"decagonal (Penrose)\", \"octagonal (Ammann-Beenker)\", "
                                                 "\"icosahedral\" nor a row \"external | internal\"");
  if (!Numbers(line.substr(0, bar), parallel, kMaxWindowCoordinate) ||
      !Numbers(line.substr(bar + 1), perpendicular, kMaxWindowCoordinate))
    return Fail("an embedding row of numbers up to ", static_cast<int>(kMaxWindowCoordinate), " expected");
  const int ext = static_cast<int>(parallel.size()), in = static_cast<int>(perpendicular.size());
  if (ext < 2 || ext > 3 || in < 2 || in > 3) return Fail("2 or 3 external and 2 or 3 internal components expected");
  // The first row fixes the split: after "1 0 | 0 1 0" each further row needs 2 external and 3
  // internal components.
  if (rows_ > 0 && (ext != e.external || in != e.internal)) return Fail("a row unlike the first");
  e.external = ext;
  e.internal = in;
  for (int k = 0; k < ext; ++k) e.parallel[rows_][k] = parallel[k];
  for (int k = 0; k < in; ++k) e.perpendicular[rows_][k] = perpendicular[k];
  // rows_ served as the index up to here; n follows it, so the embedding agrees with the rows read
  // so far.
  e.n = ++rows_;
  return {};
}

Refusal ModelReader::DomainLine(std::string_view line) {
  // There is a last domain, since the section becomes "domain" only when Header goes on to append
  // one or refuses.
  OccupationDomain& d = model_.domains.back();
  TextScanner in(line);
  std::string_view key, word;
  (void)in.ReadWord(key);
  // The line is already trimmed, so it starts with the key and the key's length is where the rest
  // begins.
  const std::string_view rest = Trimmed(line.substr(key.size()));
  std::vector<Real> values;
  if (key == "position") {
    if (position_count_.back()) return Fail("a second position");
    // An empty position is refused because a count of 0 stands for "no position yet". Whether the
    // count suits the dimension is left to Finish, as [dimension] may come later.
    if (!Numbers(rest, values, 1.0) || values.empty()) return Fail("a position of fractions from -1 to 1 expected");
    for (std::size_t j = 0; j < values.size(); ++j) d.position[j] = values[j];
    position_count_.back() = static_cast<int>(values.size());
  } else if (key == "shape") {
    if (shape_seen_.back()) return Fail("a second shape");
    shape_seen_.back() = true;
    TextScanner words(rest);
    if (!words.ReadWord(word)) return Fail("a shape expected");
    if (word == "hypercube") d.shape = WindowShape::kHypercube;
    else if (word == "polygon") d.shape = WindowShape::kPolygon;
    else if (word == "polyhedron") d.shape = WindowShape::kPolyhedron;
    else if (word == "sphere") {
      d.shape = WindowShape::kSphere;
      // 6 is the length of "sphere": "sphere 1.5" leaves " 1.5", trimmed to the radius. The count
      // is tested before values[0] is touched.
      if (!Numbers(Trimmed(rest.substr(6)), values, kMaxWindowCoordinate) || values.size() != 1 || !(values[0] > 0))
        return Fail("a sphere needs one radius above 0 and at most ", static_cast<int>(kMaxWindowCoordinate));
      d.radius = values[0];
      return {};
    } else return Fail("shape \"", word, "\", not hypercube, polygon, polyhedron or sphere R");
    if (!words.OnlyBlanksLeft()) return Fail("only a sphere takes a number after its shape");
  } else if (key == "vertex") {
    // The shape starts as a hypercube, so vertices must come after their shape line.
    if (d.shape != WindowShape::kPolygon && d.shape != WindowShape::kPolyhedron)
      return Fail("a vertex of no polygon or polyhedron");
    const std::size_t want = d.shape == WindowShape::kPolygon ? 2 : 3;
    if (!Numbers(rest, values, kMaxWindowCoordinate) || values.size() != want)
      return Fail("a vertex of ", static_cast<int>(want), " numbers up to ", static_cast<int>(kMaxWindowCoordinate), " expected");
    if (static_cast<int>(d.vertices.size()) == kMaxWindowVertices) return Fail("more than ", kMaxWindowVertices, " vertices");
    // A polygon's third component is set to 0.
    d.vertices.push_back({values[0], values[1], want == 3 ? values[2] : 0});
  } else if (key == "occupant") {
    if (rest != "point" && !ElementSymbol(rest)) return Fail("occupant \"", rest, "\", not an element symbol or point");
    // Unlike position and shape, a second occupant, occupancy or B line simply replaces the first.
    d.occupant = std::string(rest);
  } else if (key == "occupancy") {
    if (!Numbers(rest, values, 1.0) || values.size() != 1 || values[0] < 0) return Fail("an occupancy of 0 to 1 expected");
    d.occupancy = values[0];
  } else if (key == "B") {
    if (!Numbers(rest, values, 1000.0) || values.size() != 1 || values[0] < 0) return Fail("a B of 0 to 1000 expected");
    d.b = values[0];
    d.has_b = true;
  } else {
    return Fail("\"", key, "\", not position, shape, vertex, occupant, occupancy or B");
  }
  return {};
}

Refusal ModelReader::Line(int number, std::string_view raw) {
  // Set before blank lines are skipped, so the numbers in messages match the file.
  line_ = number;
  const std::string_view line = Trimmed(raw);
  if (line.empty()) return {};
  if (line.front() == '[') return Header(line);
  std::vector<Real> values;
  if (section_.empty()) return Fail("text before the first section");
  if (section_ == "title") {
    if (!model_.title.empty()) return Fail("a title of one line");
    if (line.size() > 200) return Fail("a title of more than 200 characters");
    model_.title = std::string(line);
  } else if (section_ == "dimension") {
    // A nonzero dimension_ marks a second line as a repeat; the floor test refuses 4.5.
    if (dimension_ || !Numbers(line, values, 100) || values.size() != 1 || values[0] != std::floor(values[0]) ||
        values[0] < 4 || values[0] > 6)
      return Fail("the dimension is one number: 4, 5 or 6");
    dimension_ = static_cast<int>(values[0]);
  } else if (section_ == "embedding") {
    return EmbeddingRow(line);
  } else if (section_ == "edge") {
    if (edge_seen_ || !Numbers(line, values, kMaxQuasiEdge) || values.size() != 1 || !(values[0] >= kMinQuasiEdge))
      return Fail("the edge is one length from 0.01 to 100 Angstrom");
    model_.edge = values[0];
    edge_seen_ = true;
  } else if (section_ == "shift") {
    if (shift_given_ || !Numbers(line, values, 10.0) || values.empty())
      return Fail("the shift is one line of numbers from -10 to 10");
    // Only stored here: the check needs the complete embedding, which may come further down.
    shift_ = values;
    shift_given_ = true;
  } else {
    return DomainLine(line);
  }
  return {};
}

Refusal ModelReader::CheckDomain(const OccupationDomain& d, int line) const {
  Window window;
  // The window is built only to learn whether it can be, and is then dropped.
  if (Refusal refused = MakeWindow(d, model_.embedding, window)) return Refuse(name_, ": line ", line, ": ", refused.message(), " !");
  return {};
}

Refusal ModelReader::Finish(QuasiModel& out) {
  QuasiEmbedding& e = model_.embedding;
  if (!dimension_) return Refuse(name_, ": no [dimension] !");
  // A header with nothing below it leaves n at 0.
  if (!embedding_line_ || e.n == 0) return Refuse(name_, ": no [embedding] !");
  line_ = embedding_line_;
  if (e.n != dimension_) return Fail("an embedding of ", e.n, " vectors for dimension ", dimension_);
  Hyperspace space;
  // Also refuses more components than vectors: five rows of 3 | 3 make 6 components in 5
  // dimensions. The embedding must pass before the windows and the shift, which are worked out
  // from it.
  if (Refusal refused = Hyperspace::Make(e, space)) return Fail(refused.message());
  if (model_.domains.empty()) return Refuse(name_, ": no [domain] !");
  for (std::size_t k = 0; k < model_.domains.size(); ++k) {
    line_ = domain_lines_[k];
    if (!position_count_[k]) return Fail("a domain without its position");
    if (position_count_[k] != dimension_)
      return Fail("a position of ", position_count_[k], " fractions for dimension ", dimension_);
    if (!shape_seen_[k]) return Fail("a domain without its shape");
    const OccupationDomain& d = model_.domains[k];
    if (Refusal refused = CheckDomain(d, domain_lines_[k])) return refused;
  }
  // The default is set first and a given shift then overwrites it.
  model_.shift = DefaultShift(e);
  if (shift_given_) {
    line_ = shift_line_;
    if (Refusal refused = SetQuasiShift(model_, shift_)) return Fail(refused.message());
  }
  if (model_.title.empty()) model_.title = std::string(name_);
  // The last step, so a refusal leaves out untouched.
  out = std::move(model_);
  return {};
}

}  // namespace

const char* EmbeddingTitle(EmbeddingName name) {
  for (const NamedEntry& entry : kNamed)
    if (entry.name == name) return entry.title;
  return "custom";
}

QuasiEmbedding NamedEmbedding(EmbeddingName name) {
  QuasiEmbedding e;
  e.name = name;
  e.external = e.internal = name == EmbeddingName::kIcosahedral ? 3 : 2;
  switch (name) {
    case EmbeddingName::kDecagonal:  // qmatrix.dat #14: angles 2πj/5 and 4πj/5
      e.n = 5;
      // The five vectors sum to 0 in both spaces, so (1,1,1,1,1) projects to nothing. It is the
      // one rest direction, 5 − 4.
      for (int j = 0; j < 5; ++j) {
        e.parallel[j] = {std::cos(kTwoPi * j / 5), std::sin(kTwoPi * j / 5), 0};
        e.perpendicular[j] = {std::cos(2 * kTwoPi * j / 5), std::sin(2 * kTwoPi * j / 5), 0};
      }
      break;
    case EmbeddingName::kOctagonal:  // qmatrix.dat #15: angles πj/4 and 3πj/4
      e.n = 4;
      for (int j = 0; j < 4; ++j) {
        e.parallel[j] = {std::cos(kTwoPi * j / 8), std::sin(kTwoPi * j / 8), 0};
        e.perpendicular[j] = {std::cos(3 * kTwoPi * j / 8), std::sin(3 * kTwoPi * j / 8), 0};
      }
      break;
    case EmbeddingName::kIcosahedral: {  // qmatrix.dat #13: one axis along z, five about it
      e.n = 6;
      // st² + ct² = 4/5 + 1/5 = 1, so all six vectors have unit length in each space.
      const Real st = 2 / std::sqrt(5.0), ct = 1 / std::sqrt(5.0);
      e.parallel[0] = {0, 0, 1};
      e.perpendicular[0] = {0, 0, 1};
      for (int k = 0; k < 5; ++k) {
        e.parallel[k + 1] = {st * std::cos(kTwoPi * k / 5), st * std::sin(kTwoPi * k / 5), ct};
        // Doubling the angle and negating ct makes the internal dot products cancel the external
        // ones: for vectors 0 and 1 they are ct and −ct. The six basis vectors thus stay
        // orthogonal in the full space.
        e.perpendicular[k + 1] = {st * std::cos(2 * kTwoPi * k / 5), st * std::sin(2 * kTwoPi * k / 5), -ct};
      }
      break;
    }
    // Leaves n at 0; the rows have to be filled in by the caller.
    case EmbeddingName::kCustom:
      break;
  }
  return e;
}

Refusal ReadQuasiModel(std::string_view text, std::string_view name, QuasiModel& out) {
  if (text.size() > kMaxQuasiModelBytes) return Refuse(name, ": larger than ", static_cast<int>(kMaxQuasiModelBytes), " bytes !");
  ModelReader reader(name);
  TextScanner lines(text);
  for (int number = 1; !lines.AtEnd(); ++number)
    if (Refusal refused = reader.Line(number, lines.ReadLine())) return refused;
  return reader.Finish(out);
}

std::string_view ShippedQuasiModelNames() { return "penrose, ammann-beenker, icosahedral"; }

Refusal LoadQuasiModel(const std::string& model, QuasiModel& out) {
  std::string path = model;
  // These exact words never mean a path; a file of that name in the working folder needs
  // "./penrose".
  if (model == "penrose" || model == "ammann-beenker" || model == "icosahedral") {
    path = FindDataFile("QUASI/" + model + ".qc");
    if (path.empty()) return Refuse("QUASI/", model, ".qc not found in the working folder or the shipped data !");
  }
  std::optional<std::string> text = ReadWholeFile(path);
  if (!text) return Refuse(model, ": no such model file (or one of ", ShippedQuasiModelNames(), ") !");
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole path.
  std::string name = path.substr(path.find_last_of('/') + 1);
  return ReadQuasiModel(*text, name, out);
}

Hyper DefaultShift(const QuasiEmbedding& e) {
  static constexpr Hyper kGeneric{0.0719, -0.0317, 0.0523, -0.0851, 0.0266, 0.0437};
  Hyper shift{};
  for (int j = 0; j < e.n; ++j) shift[j] = kGeneric[j];
  Hyperspace space;
  // A refused embedding has no known rest, so the plain numbers are returned.
  if (Hyperspace::Make(e, space)) return shift;
  // For the decagonal embedding the five numbers sum to 0.0340, so 0.0068 is taken from each:
  // 0.0719 becomes 0.0651 and the sum 0. With no rest they stay as they are.
  return space.WithoutRest(shift);
}

Refusal SetQuasiShift(QuasiModel& model, const std::vector<Real>& shift) {
  const int n = model.dimension();
  if (static_cast<int>(shift.size()) != n)
    return Refuse("a shift of ", n, " numbers expected, not ", static_cast<int>(shift.size()));
  Hyper g{};
  Real sum = 0;
  for (int j = 0; j < n; ++j) {
    // The finite test is needed by itself, because a NaN compared with 10 gives false.
    if (!std::isfinite(shift[j]) || std::fabs(shift[j]) > 10) return Refuse("a shift of numbers from -10 to 10 expected");
    g[j] = shift[j];
    sum += shift[j];
  }
  Hyperspace space;
  if (Refusal refused = Hyperspace::Make(model.embedding, space)) return refused;
  // The bound is on a square and leaves room for rounding. For the decagonal embedding the value
  // is sum²/5: a sum of 0.001 gives 2e-7 and is refused, while sums up to about 2.2e-9 pass.
  if (space.RestSquared(g) > 1e-18) {
    // Decided by name: the same vectors typed in as rows stay kCustom and get the general message
    // below.
    if (model.embedding.name == EmbeddingName::kDecagonal)
      return Refuse("the shift's components sum to ", RealToTextBare(sum, 0, 4), "; the decagonal (Penrose) embedding needs a sum of 0");
    return Refuse("the shift has a part along the direction neither external nor internal space sees");
  }
  model.shift = g;
  return {};
}

}  // namespace orv

/*
 * Reads vector files into a workspace, writes them back and merges the vectors of one file into
 * those present. Reading goes in stages: ParseVectorFile takes the text apart, BuildVectorPicture
 * makes the lists, and CommitVectorPicture puts the result into the workspace, so a refusal on the
 * way leaves the workspace as it was. Writing makes the text piece by piece in MakeVectorFileText,
 * which hands it either to a string or to a file that replaces the old one at the end. The
 * sections written have to mirror those ReadDescription looks for.
 */
#include "files/vector_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "files/chunked_text.h"
#include "files/split_lines.h"
#include "files/structure_cif.h"
#include "files/work_lines.h"
#include "lattice/bases.h"
#include "model/numbers.h"
#include "model/text_scanner.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "view/projection.h"

namespace orv {

namespace {

// The two matrix headers are found by their beginnings, so hand-written
// files may shorten them.
constexpr Header kDimension{"[dimension]", "[dimension]"};
constexpr Header kLatticeParameters{"[lattice parameters]", "[lattice parameters]"};
constexpr Header kSpace{"[internal(1)/external(2) space]", "[internal(1)/external(2) space]"};
constexpr Header kOperatorFile{"[operatorfile]", "[operatorfile]"};
constexpr Header kLatticeMatrix{"[lattice matrix", "[lattice matrix ...]"};
constexpr Header kSpaceGroup{"[spacegroup number]", "[spacegroup number]"};
constexpr Header kTransformation{"[transformation matrix", "[transformation matrix ...]"};
constexpr Header kDirect{"[direct(1)/reciprocal(2) lattice]", "[direct(1)/reciprocal(2) lattice]"};
constexpr Header kVectorCount{"[number of vectors]", "[number of vectors]"};
constexpr Header kConnectionCount{"[number of connections]", "[number of connections]"};
constexpr Header kVectors{"[vectors]", "[vectors]"};
constexpr Header kConnections{"[connections]", "[connections]"};

// HoldsHeader searches this list, so a header added above belongs here too; otherwise an operator
// file name holding it would pass.
constexpr const Header* kAllHeaders[] = {&kDimension, &kLatticeParameters, &kSpace, &kOperatorFile,
                                         &kLatticeMatrix, &kSpaceGroup, &kTransformation, &kDirect,
                                         &kVectorCount, &kConnectionCount, &kVectors, &kConnections};

// An operator file name that holds a header would be found in its place
// when the file is read again.
bool HoldsHeader(std::string_view line) {
  // The match may lie anywhere in the line and uses the search form, so the shortened matrix
  // headers are caught as well.
  for (const Header* h : kAllHeaders)
    if (line.find(h->search) != std::string_view::npos) return true;
  return false;
}

// The full headers as written. They have to begin with the search texts of kLatticeMatrix and
// kTransformation, or a saved file could not be read again.
constexpr std::string_view kLatticeMatrixHeader = "[lattice matrix number in \"qmatrix.dat\"]";
constexpr std::string_view kTransformationHeader = "[transformation matrix number in \"qmatrix.dat\"]";
constexpr std::size_t kLineLength = 255;

bool ReadDimension(SectionReader& file, int& dimension) {
  if (!file.Int(kDimension, dimension)) return false;
  if (dimension != 3 && dimension != 5 && dimension != 6)  // the viewer projects 3, 5 and 6 only
    return file.Fail("dimension ", dimension, ", not 3, 5 or 6");
  return true;
}

// Where the entries of the section from `start` probably end: at the next
// section header (a '['), else at the end of the text.
std::size_t SectionEndHint(std::string_view text, std::size_t start) {
  const std::size_t bracket = text.find('[', start);
  if (bracket == std::string_view::npos) return text.size();
  // Back to the start of the bracket's line: in "1 2 3 7\n[connections]" read from 0, the bracket
  // and the line start are both 8. When no line start lies between the section's start and the
  // bracket, the bracket itself is taken. A wrong guess changes how the work is shared, not what
  // is read.
  const std::size_t line_start = text.rfind('\n', bracket);
  return line_start == std::string_view::npos || line_start < start ? bracket : line_start + 1;
}

// How the lines of a section are read: on two threads from split_from
// entries on, telling progress how far (done_before + entries of total).
struct LineReading {
  std::size_t split_from = kSplitVectorLinesFrom;
  Progress& progress = SilentProgress();
  // Lets two sections share one scale: with 100 vectors and 50 connections, the connections start
  // at 100 of 150.
  int64_t done_before = 0;
  int64_t total = 0;
};

// Vector lines as read, flat: `stride` components and a colour byte each.
struct VectorRows {
  using value_type = VectorEntry;
  // The stride has to be set before reading starts, since reserve and push_back use it. clear()
  // leaves it alone, and the second thread's rows get it by being copied from the first's.
  VectorTable table;

  void clear() {
    table.components.clear();
    table.colours.clear();
  }
  void reserve(std::size_t n) {
    table.components.reserve(n * static_cast<std::size_t>(table.stride));
    table.colours.reserve(n);
  }
  // Counted by the colours, of which there is one a vector whatever the stride.
  std::size_t size() const { return table.colours.size(); }
  void push_back(const VectorEntry& e) {
    table.components.insert(table.components.end(), e.c, e.c + table.stride);
    table.colours.push_back(static_cast<uint8_t>(e.colour));
  }
};

// ReadEntries calls this by argument-dependent lookup, so it has to stay in the namespace of
// VectorRows. Components and colours advance differently: a take of 2 at stride 3 copies 6
// components but 2 colours.
void AppendEntries(VectorRows& out, const VectorRows& more, std::size_t take) {
  const auto stride = static_cast<std::ptrdiff_t>(more.table.stride);
  out.table.components.insert(out.table.components.end(), more.table.components.begin(),
                              more.table.components.begin() + static_cast<std::ptrdiff_t>(take) * stride);
  out.table.colours.insert(out.table.colours.end(), more.table.colours.begin(),
                           more.table.colours.begin() + static_cast<std::ptrdiff_t>(take));
}

// n vector lines of the given dimension after "[vectors]"; the colour is read
// unless `with_colour` is false (an import ignores it). Held flat: a million
// vectors take 25 bytes each here, not a full entry.
bool ReadVectors(SectionReader& file, int n, int dimension, bool with_colour, VectorTable& out,
                 const LineReading& how = {}) {
  std::optional<TextScanner> in = file.Open(kVectors);
  if (!in) return false;
  // The failure codes tell the messages below apart: 1 for a missing component, 2 for a missing
  // colour.
  auto read_one = [dimension, with_colour](TextScanner& in, VectorEntry& e) {
    for (int k = 0; k < dimension; ++k)
      if (!in.ReadReal(e.c[k])) return 1;
    if (with_colour) {
      if (!in.ReadInt(e.colour)) return 2;
      // The low byte is kept, which is what VectorRows can hold: 300 becomes 44.
      e.colour &= 0xFF;
    }
    return 0;
  };
  const std::string_view text = file.text();
  VectorRows rows;
  rows.table.stride = dimension;
  const int failure = ReadEntries(text, in->pos(), SectionEndHint(text, in->pos()), static_cast<std::size_t>(n),
                                  read_one, rows, how.split_from, how.progress, how.done_before, how.total);
  // Moved out before the failure is looked at, because the messages count the vectors in out: with
  // 41 read, the one that failed is vector 42. After a failure out therefore holds the vectors
  // before it.
  out = std::move(rows.table);
  if (failure == kStoppedEntry) return file.Stop();
  if (failure == 1) return file.Fail("vector ", out.colours.size() + 1, " unreadable");
  if (failure == 2) return file.Fail("vector ", out.colours.size() + 1, " has no colour");
  return true;
}

// The vectors of a table as entries, colour 0.
std::vector<VectorEntry> EntriesOf(const VectorTable& table) {
  std::vector<VectorEntry> out(table.colours.size());
  // Vector i starts at i * stride in the flat list; components beyond the stride keep what a new
  // VectorEntry holds.
  for (std::size_t i = 0; i < out.size(); ++i)
    std::copy_n(table.components.begin() + i * table.stride, table.stride, out[i].c);
  return out;
}

bool ReadConnections(SectionReader& file, int n, std::vector<ConnectionNode>& out, const LineReading& how) {
  std::optional<TextScanner> in = file.Open(kConnections);
  if (!in) return false;
  // One failure code is enough here, as the message is the same whichever of the three numbers is
  // missing. The entries go straight into the vector, so the general AppendEntries joins the two
  // threads' parts.
  auto read_one = [](TextScanner& in, ConnectionNode& c) {
    if (!in.ReadInt(c.v1) || !in.ReadInt(c.v2) || !in.ReadInt(c.colour)) return 1;
    c.colour &= 0xFF;
    return 0;
  };
  const std::string_view text = file.text();
  const int failure = ReadEntries(text, in->pos(), SectionEndHint(text, in->pos()), static_cast<std::size_t>(n),
                                  read_one, out, how.split_from, how.progress, how.done_before, how.total);
  if (failure == kStoppedEntry) return file.Stop();
  if (failure != 0) return file.Fail("connection ", out.size() + 1, " unreadable");
  return true;
}

// The lattice description into s: the fields the file carries, others kept.
bool ReadDescription(SectionReader& file, int dimension, Settings& s) {
  // Works on the caller's copy of the settings: a failure further down may leave s half filled,
  // and ParseVectorFile then drops it.
  s.dimension = dimension;
  s.higher_dimensional = dimension > 3;
  if (s.higher_dimensional) {
    int space = 0;
    if (!file.Reals(kLatticeParameters, {&s.a, &s.c}) || !file.Int(kSpace, space)) return false;
    // Any other number is no error and keeps the choice s came with; the lattice kind below is
    // treated the same way.
    if (space == 1 || space == 2) {
      s.internal_space = space == 1;
      s.external_space = space == 2;
    }
    std::optional<TextScanner> in = file.Open(kOperatorFile);
    if (!in) return false;
    s.operator_file = std::string(in->ReadLine().substr(0, kLineLength));
    // A header in this line means the name was left out and the next section follows at once.
    if (HoldsHeader(s.operator_file)) return file.Fail("no operator file name after [operatorfile]");
    if (!file.Int(kLatticeMatrix, s.lattice_matrix)) return false;
  } else {
    if (!file.Reals(kLatticeParameters, {&s.a, &s.b, &s.c, &s.alpha, &s.beta, &s.gamma}) ||
        !file.Int(kSpaceGroup, s.space_group))
      return false;
  }
  int direct = 0;
  if (!file.Int(kTransformation, s.transformation_matrix) || !file.Int(kDirect, direct)) return false;
  if (direct == 1 || direct == 2) s.reciprocal = direct == 2;
  return true;
}

Refusal CannotOpen(const std::string& name) { return Refuse(name, ": cannot open !"); }

// The present vectors in ascending number.
std::vector<const VectorNode*> ByNumber(const VectorStore& store) {
  // Inactive vectors are included too; a caller that does not want them has to test for itself.
  // The pointers lead into the store and hold until its list is rebuilt.
  std::vector<const VectorNode*> out;
  out.reserve(store.vectors.size());
  for (const VectorNode& v : store.vectors) out.push_back(&v);
  // The list as built runs from the highest number down.
  auto descending = [](const VectorNode* x, const VectorNode* y) { return x->number > y->number; };
  // A list in strictly falling order is just turned round, which is cheaper than sorting. Equal
  // numbers, as in 3, 2, 2, 1, must not go this way: turning would swap the two 2s, while the
  // stable sort keeps them in list order.
  if (std::is_sorted(out.begin(), out.end(), descending) &&
      std::adjacent_find(out.begin(), out.end(), [](const VectorNode* x, const VectorNode* y) {
        return x->number == y->number;
      }) == out.end()) {
    std::reverse(out.begin(), out.end());
    return out;
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const VectorNode* x, const VectorNode* y) { return x->number < y->number; });
  return out;
}

VectorEntry EntryOf(const VectorStore& store, const VectorNode& v) {
  VectorEntry e;
  // All six components are copied whatever the dimension, and as the store holds them, without the
  // rounding of a saved file.
  for (int k = 0; k < 6; ++k) e.c[k] = store.Component(v, k);
  e.colour = v.colour;
  return e;
}

// A vector file as read, before its lists are built.
struct ParsedVectorFile {
  // Holds its own copies of what was read, so the text may be released before the lists are built.
  Settings settings;
  LatticeSetUp lattice;
  VectorTable vectors;
  std::vector<ConnectionNode> connections;
};

// How the lines are read: on two threads from split_from entries on; progress
// hears of a file of more than kProgressVectors vectors.
struct ParseReading {
  std::size_t split_from = kSplitVectorLinesFrom;
  Progress& progress = SilentProgress();
};

Refusal ParseVectorFile(const Settings& start, const Lattice& lattice, const MatrixTable& table,
                        std::string_view text, const std::string& name, int max_vectors, ParsedVectorFile& out,
                        const ParseReading& how = {}) {
  SectionReader file(text, name);
  // All changes go to this copy, which reaches out once the lattice has been set up. The vectors
  // and connections, by contrast, are read straight into out and may be there after a refusal.
  Settings s = start;
  int dimension = 0, vector_count = 0, connection_count = 0;
  // The counts are checked before the lists are read. Vectors are held to the caller's limit;
  // connections have none of their own, but each takes several characters, so a count above the
  // length of the text must be false.
  if (!ReadDimension(file, dimension) || !ReadDescription(file, dimension, s) ||
      !file.Count(kVectorCount, vector_count, max_vectors, "vectors") ||
      !file.Count(kConnectionCount, connection_count, static_cast<int>(text.size()), "connections"))
    return file.error;
  // The number of vectors alone decides this, also for the connections read after them.
  Progress& shown = vector_count > kProgressVectors ? how.progress : SilentProgress();
  const int64_t total = int64_t{vector_count} + connection_count;
  if (!ReadVectors(file, vector_count, dimension, true, out.vectors, {how.split_from, shown, 0, total}) ||
      !ReadConnections(file, connection_count, out.connections, {how.split_from, shown, vector_count, total}))
    return file.error;

  // Comes after the whole text has been read, so an unreadable line is reported before any trouble
  // with the lattice.
  LatticeSetUp set_up = SetUpLatticeOfFile(name, dimension, s, lattice, table);
  if (set_up.refusal) return set_up.refusal;
  // The dimension the set-up settled on takes the place of the one read from the file.
  s.dimension = set_up.dimension;
  out.settings = s;
  out.lattice = std::move(set_up);
  return {};
}

void BuildVectorPicture(ParsedVectorFile&& parsed, VectorPicture& out) {
  const VectorTable& table = parsed.vectors;
  // Kept within the six components an entry can have; the size test that follows makes sure that
  // the spans handed out stay inside the table.
  const std::size_t stride = static_cast<std::size_t>(std::clamp(table.stride, 0, 6));
  // Has to come before the list is built: the spans look into parsed.vectors, which is moved away
  // there, and the projection is made from the settings passed here.
  if (parsed.lattice.dimension == 5 && stride * table.colours.size() <= table.components.size())
    ShowPlaneFaceOn(parsed.lattice.lattice, parsed.settings, table.colours.size(),
                    [&](std::size_t i) { return std::span(table.components.data() + i * stride, stride); });
  VectorStore store;
  store.BuildVectorList(std::move(parsed.vectors), Projection(parsed.lattice.lattice, parsed.settings));
  store.BuildConnectionList(std::move(parsed.connections));
  out = {parsed.settings, std::move(parsed.lattice), std::move(store)};
}

}  // namespace

Refusal ReadVectorFile(Workspace& ws, const std::string& name, int max_vectors) {
  // Built apart from ws and committed when complete, so a file that is refused leaves the picture
  // on show untouched.
  VectorPicture picture;
  Refusal refusal = ReadVectorPicture(ws.settings, ws.lattice, ws.matrix_table, name, max_vectors, picture);
  if (refusal.ok()) CommitVectorPicture(ws, std::move(picture), name);
  return refusal;
}

Refusal ReadVectorText(Workspace& ws, std::string_view text, const std::string& name, int max_vectors) {
  VectorPicture picture;
  Refusal refusal = ReadVectorPictureText(ws.settings, ws.lattice, ws.matrix_table, text, name, max_vectors, picture);
  if (refusal.ok()) CommitVectorPicture(ws, std::move(picture), name);
  return refusal;
}

// Needs no workspace: the settings, lattice and matrices it starts from are passed in and not
// changed, and the result is handed back for CommitVectorPicture.
Refusal ReadVectorPicture(const Settings& start, const Lattice& lattice, const MatrixTable& table,
                          const std::string& name, int max_vectors, VectorPicture& out) {
  std::optional<std::string> text = ReadWholeFile(HostPath("VECTOR\\" + name));
  if (!text) return CannotOpen(name);
  ParsedVectorFile parsed;
  if (Refusal refusal = ParseVectorFile(start, lattice, table, *text, name, max_vectors, parsed)) return refusal;
  text.reset();  // the text goes before the lists are built: a smaller peak for a large file
  BuildVectorPicture(std::move(parsed), out);
  return {};
}

// The same path for a text already in memory, with the progress and the thread threshold open to
// the caller. The text has to last for the call alone, as the parsed lists hold copies.
Refusal ReadVectorPictureText(const Settings& start, const Lattice& lattice, const MatrixTable& table,
                              std::string_view text, const std::string& name, int max_vectors,
                              VectorPicture& out, Progress& progress, std::size_t split_vector_lines_from) {
  ParsedVectorFile parsed;
  if (Refusal refusal = ParseVectorFile(start, lattice, table, text, name, max_vectors, parsed,
                                        {split_vector_lines_from, progress}))
    return refusal;
  BuildVectorPicture(std::move(parsed), out);
  return {};
}

void CommitVectorPicture(Workspace& ws, VectorPicture&& picture, const std::string& name) {
  // The settings go in first, so ws already holds the new ones when CommitLattice is given it. The
  // picture is used up by this call.
  ws.settings = picture.settings;
  CommitLattice(ws, std::move(picture.lattice));
  ws.store = std::move(picture.store);
  // WriteStructureCif compares this name with the one to save under, to keep a structure's source
  // from being overwritten.
  ws.files.current_data_name = name;
  ws.files.vector_file_name = name;
  ws.view.picture_up_to_date = false;
}

namespace {

// The saved file's lines are made this many vectors or connections at a
// time, on both cores: a third of a megabyte, which stays in the cache.
constexpr std::size_t kChunkItems = 8192;

// The saved text, handed on in order through hand_on(text) a piece at a
// time, the vectors and connections made on both cores; false when hand_on
// failed or progress asked to stop (*stopped then true, when given).
bool MakeVectorFileText(const Workspace& ws, int* dropped, Progress& progress, bool* stopped,
                        const std::function<bool(std::string_view)>& hand_on) {
  if (stopped) *stopped = false;
  const Settings& s = ws.settings;
  // The number of components a line gets, kept within the six an entry holds.
  const int dimension = std::clamp(s.dimension, 1, 6);
  std::string head;
  auto line = [&head](std::string_view text) {
    head += text;
    head += "\r\n";
  };
  line("[dimension]");
  line(std::to_string(s.dimension));
  line("[lattice parameters]");
  // The same split as in ReadDescription: above three dimensions two parameters, the space, the
  // operator file and the lattice matrix; otherwise six cell parameters and the space group.
  if (s.dimension > 3) {
    line(Fixed(s.a, 6, 4) + " " + Fixed(s.c, 6, 4) + " ");
    line("[internal(1)/external(2) space]");
    line(s.internal_space ? "1" : "2");
    line("[operatorfile]");
    line(s.operator_file);
    line(kLatticeMatrixHeader);
    line(std::to_string(s.lattice_matrix));
  } else {
    line(Fixed(s.a, 6, 4) + " " + Fixed(s.b, 6, 4) + " " + Fixed(s.c, 6, 4) + " " + Fixed(s.alpha, 6, 4) + " " +
         Fixed(s.beta, 6, 4) + " " + Fixed(s.gamma, 6, 4));
    line("[spacegroup number]");
    line(std::to_string(s.space_group));
  }
  line(kTransformationHeader);
  line(std::to_string(s.transformation_matrix));
  line("[direct(1)/reciprocal(2) lattice]");
  line(s.reciprocal ? "2" : "1");

  // Deleted vectors are left out, so the written ones are numbered anew and
  // the connections follow them; one that names a vector not written is dropped.
  const std::vector<const VectorNode*> ordered = ByNumber(ws.store);
  // The list ascends, so its last vector has the highest number; the max covers a list without
  // positive numbers.
  const int highest = ordered.empty() ? 0 : std::max(ordered.back()->number, 0);
  // Indexed by old number, with 0 for a vector not written. If 2 is deleted from 1, 2, 3 and 5,
  // then 3 becomes 2 and 5 becomes 3; a connection 3-5 is written as 2-3, and one from 2 to 3 is
  // dropped.
  std::vector<int> new_number(static_cast<std::size_t>(highest) + 1, 0);
  int vector_total = 0;
  for (const VectorNode* v : ordered)
    if (v->active && v->number > 0) new_number[v->number] = ++vector_total;
  auto renumber = [&new_number](int n) {
    // A connection's number is tested against the table before it is looked up, so one above the
    // highest vector counts as not written.
    return n > 0 && static_cast<std::size_t>(n) < new_number.size() ? new_number[n] : 0;
  };
  // Counted ahead because the number stands in the file before the connections themselves.
  int written = 0;
  for (const ConnectionNode& c : ws.store.connections)
    if (renumber(c.v1) != 0 && renumber(c.v2) != 0) ++written;
  if (dropped) *dropped = ws.connection_count() - written;

  line("[number of vectors]");
  line(std::to_string(vector_total));
  line("[number of connections]");
  line(std::to_string(written));
  line("[vectors]");
  if (!hand_on(head)) return false;

  // The items: the vectors by number, the connections' header, the connections.
  const std::vector<ConnectionNode>& connections = ws.store.connections;
  // One run of items for all chunks: with 3 vectors and 2 connections, items 0 to 2 are vectors, 3
  // is the header and 4 and 5 are connections. Being an item, the header appears once, wherever
  // the chunks divide.
  const std::size_t vectors = ordered.size(), items = vectors + 1 + connections.size();
  // Runs on both cores at once, so it may read the shared lists and the number table but must
  // change nothing except its own out. It returns the lines made, which can be fewer than the
  // items.
  auto make = [&](std::size_t first, std::size_t last, std::string& out) {
    out.reserve((last - first) * (7 * static_cast<std::size_t>(dimension) + 6));
    int64_t lines = 0;
    for (std::size_t i = first; i < last; ++i) {
      if (i < vectors) {
        const VectorNode& v = *ordered[i];
        // Has to be the same test as in the numbering above. A line carries no number, its place
        // in the section being its number, so one line too many or too few would shift the
        // connections' ends.
        if (!v.active || v.number <= 0) continue;
        AppendVectorLine(out, EntryOf(ws.store, v), dimension, NumberForm::kFixed);
        ++lines;
      } else if (i == vectors) {
        out += "[connections]\r\n";
      } else {
        const ConnectionNode& c = connections[i - vectors - 1];
        const int v1 = renumber(c.v1), v2 = renumber(c.v2);
        if (v1 == 0 || v2 == 0) continue;
        AppendConnectionLine(out, v1, v2, c.colour);
        ++lines;
      }
    }
    return lines;
  };
  const int64_t total = int64_t{vector_total} + written;
  int64_t done = 0;
  return MakeTextInChunks(items, kChunkItems, make, [&](const std::string& text, int64_t lines) {
    if (!hand_on(text)) return false;
    done += lines;
    // Asked after the piece has been handed on. A stop and a failed hand_on both end in false;
    // *stopped is what tells them apart.
    if (progress.Step(done, total)) return true;
    if (stopped) *stopped = true;
    return false;
  });
}

}  // namespace

std::string VectorFileText(const Workspace& ws, int* dropped, Progress& progress, bool* stopped) {
  std::string out;
  const bool made = MakeVectorFileText(ws, dropped, progress, stopped, [&](std::string_view text) {
    // True for the first piece alone, as that is the head and never empty. Reserving once here
    // spares the string from being copied over as it grows.
    if (out.empty()) {  // room for the whole text: some 40 MB for a million vectors
      const std::size_t per_vector = 7 * static_cast<std::size_t>(std::clamp(ws.settings.dimension, 1, 6)) + 6;
      out.reserve(text.size() + ws.store.vectors.size() * per_vector + ws.store.connections.size() * 24 + 32);
      PreferLargePages(out.data(), out.capacity());
    }
    out += text;
    return true;
  });
  // A stopped text is not handed out in part: the caller gets an empty string and finds the reason
  // in *stopped.
  if (!made) out.clear();
  return out;
}

// Any other ending is kept and added to: A.DAT becomes A.DAT.VEC, while a.vec and b.Cif stay as
// they are. A completed name passes through unchanged, so calling this again does no harm.
std::string CompleteSaveAsName(std::string name) {
  auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; };
  bool has_extension = name.size() >= 4 && lower(name[name.size() - 4]) == '.' &&
                       lower(name[name.size() - 3]) == 'v' && lower(name[name.size() - 2]) == 'e' &&
                       lower(name[name.size() - 1]) == 'c';
  if (has_extension || IsCifName(name)) return name;
  return name + ".VEC";
}

namespace {

// A structure saved as a CIF, never over the file it was read from.
Refusal WriteStructureCif(const Workspace& ws, const std::string& dos_name, const Refusal& failed) {
  const std::string& name = ws.files.save_as_name;
  // The cast is needed because std::tolower is undefined for negative values, which a char above
  // 127 may be.
  auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  const std::string& source = ws.files.current_data_name;
  // Names differing in letter case alone count as the same file. The CIF written is the P 1
  // expansion, so saving over the source would lose its own symmetry description.
  if (!ws.structure.empty() && std::equal(name.begin(), name.end(), source.begin(), source.end(), same))
    return Refuse(name.substr(0, 40), " is the file the structure was read from: save under another name !");
  std::string text;
  // The whole text is made before the folder or the file is touched, so a structure that is
  // refused leaves the disk alone.
  if (Refusal refusal = StructureCifText(ws, text)) return refusal;
  if (!MakeFolder("VECTOR")) return failed;
  return ReplaceFile(HostPath(dos_name), text) ? Refusal() : failed;
}

}  // namespace

Refusal WriteVectorFile(Workspace& ws, Progress& progress) {
  // The completed name goes back into the workspace, so the name kept there is the one actually
  // written.
  ws.files.save_as_name = CompleteSaveAsName(ws.files.save_as_name);
  const std::string dos_name = "VECTOR\\" + ws.files.save_as_name;
  const Refusal failed = Refuse("Cannot write ", dos_name, " !");
  if (IsCifName(ws.files.save_as_name)) return WriteStructureCif(ws, dos_name, failed);
  // The counterpart of the test in ReadDescription: a file saved with such a name would be refused
  // on reading. Up to three dimensions the name is not written, so it does not matter.
  if (ws.settings.dimension > 3 && HoldsHeader(ws.settings.operator_file))
    return Refuse("Operator file name ", ws.settings.operator_file.substr(0, 40), " holds a section header: not saved !");
  if (!MakeFolder("VECTOR")) return failed;

  // Written aside and renamed over the old file, so a failed save keeps it.
  bool stopped = false;
  Progress& shown = ws.store.vectors.size() > kProgressVectors ? progress : SilentProgress();
  // The old file stays in place until Commit, which the returns for a stop or a failed write do
  // not reach.
  FileReplacement file(HostPath(dos_name));
  const bool made =
      MakeVectorFileText(ws, nullptr, shown, &stopped, [&file](std::string_view text) { return file.Write(text); });
  // Looked at first, since a stop makes made false as well and would otherwise be reported as a
  // failure to write.
  if (stopped) return Refusal::Stopped();
  if (!made || !file.Commit()) return failed;
  return {};
}

Refusal ImportVectorFile(Workspace& ws, const std::string& name, int max_vectors, Progress& progress) {
  std::optional<std::string> text = ReadWholeFile(HostPath("VECTOR\\" + name));
  if (!text) return CannotOpen(name);

  SectionReader file(*text, name);
  const int dimension = ws.settings.dimension;
  int file_dimension = 0, n = 0;
  // Of the imported file just the dimension, the count and the vectors are read; the lattice and
  // settings in use stay.
  if (!file.Int(kDimension, file_dimension)) return file.error;
  if (file_dimension != dimension) return Refuse("Dimension Mismatch !!!");
  VectorTable table;
  // The length of the text is the cap here, not max_vectors, because duplicates are still to be
  // merged: with 900 present, 300 in the file and 250 of those coinciding, 950 remain, which a
  // limit of 1000 allows.
  if (!file.Count(kVectorCount, n, static_cast<int>(text->size()), "vectors")) return file.error;
  Progress& shown = n > kProgressVectors ? progress : SilentProgress();
  if (!ReadVectors(file, n, dimension, false, table, {kSplitVectorLinesFrom, shown, 0, n})) return file.error;
  std::vector<VectorEntry> imported = EntriesOf(table);

  // The present vectors first, all of them and unrounded, so they keep their
  // numbers unless two of them coincide; the new ones follow.
  std::vector<VectorEntry> entries;
  entries.reserve(ws.store.vectors.size() + imported.size());
  for (const VectorNode* v : ByNumber(ws.store)) entries.push_back(EntryOf(ws.store, *v));
  // The colours in the file are passed over; the new vectors take one that stands out against the
  // paper.
  const int colour = ContrastColour(ws.settings.paper_colour);
  for (VectorEntry& e : imported) {
    e.colour = colour;
    entries.push_back(e);
  }
  MergeDuplicates(entries, dimension);
  // Tested after the merging and before the store is touched, so an import that is too large
  // leaves the present vectors as they were.
  if (static_cast<int>(entries.size()) > max_vectors) {
    file.Fail("too many vectors (", entries.size(), ", at most ", max_vectors, ")");
    return file.error;
  }

  // The list is rebuilt without a projection, so ProjectVectors has to follow. The connections are
  // not rebuilt, which is why the present vectors were put first.
  ws.store.BuildVectorList(entries, dimension);
  ws.view.picture_up_to_date = false;
  ProjectVectors(ws.lattice, ws.settings, ws.store);
  return {};
}

}  // namespace orv

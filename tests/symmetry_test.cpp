// Symmetry: operator texts, loading the space-group table and operator files,
// and the expansion against a straightforward line-by-line version.
#include <gtest/gtest.h>

#include <optional>

#include "tests/support.h"
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "files/work_lines.h"
#include "model/workspace.h"
#include "symmetry/execute.h"
#include "symmetry/operators.h"
#include "tests/oracles.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// ---- operator texts ----

TEST(SymmetryOperator, ImagesOfTheOperatorTexts) {
  // One operator text applied to v in n dimensions. The image lists all six components, so a value
  // leaking in above n shows up too.
  struct Case {
    const char* text;
    Components v;
    int n;
    Components image;
  };
  // Six different values, so that a swapped or misplaced component changes the image. The letters
  // t, u, v read the last three: "-t,u,v,x,y,-z" begins with -0.4.
  const Components p{0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
  const std::vector<Case> cases = {
      {"x,y,z", p, 3, {0.1, 0.2, 0.3, 0, 0, 0}},
      {"x+1/2,y,z", p, 3, {0.6, 0.2, 0.3, 0, 0, 0}},
      {"-y+3/4,x,z", p, 3, {0.55, 0.1, 0.3, 0, 0, 0}},
      {"x-y,y,z", p, 3, {-0.1, 0.2, 0.3, 0, 0, 0}},
      {"x,y,1/2-z", p, 3, {0.1, 0.2, 0.2, 0, 0, 0}},
      {"x,y,z+1", p, 3, {0.1, 0.2, 0.3, 0, 0, 0}},       // a translation needs its "/"
      {"2x,y,z", p, 3, {0.1, 0.2, 0.3, 0, 0, 0}},        // no coefficients
      {"x+11/12,y,z", p, 3, {11.1, 0.2, 0.3, 0, 0, 0}},  // the window is "11/1"
      {"-1/2+x,y,z", p, 3, {-0.4, 0.2, 0.3, 0, 0, 0}},
      {"-y,x-y,z+1/3", {1, 0, 0}, 3, {0, 1, 1.0 / 3, 0, 0, 0}},
      {"-X,Y-x,Z", p, 3, {-0.1, 0.1, 0.3, 0, 0, 0}},     // either case
      {"x,y,z", p, 6, {0.1, 0.2, 0.3, 0, 0, 0}},         // missing components are 0
      {"-t,u,v,x,y,-z", p, 6, {-0.4, 0.5, 0.6, 0.1, 0.2, -0.3}},
      {"-x-x,y,z", p, 3, {-0.1, 0.2, 0.3, 0, 0, 0}},     // a letter counts once
      {"-y,x,z,t", p, 3, {-0.2, 0.1, 0.3, 0, 0, 0}},     // components above n stay 0
  };
  for (const Case& c : cases) {
    Components w = ApplyOperator(c.text, c.v, c.n);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(w[i], c.image[i], 1e-12) << c.text << " component " << i + 1;
  }
}

// The check is stricter than ApplyOperator: "2x,y,z" and "x,y,z+1" still give images in the test
// above, yet are refused here. Spaces, capitals and a leading plus are accepted.
TEST(SymmetryOperator, Grammar) {
  for (const char* good : {"x,y,z", "-x,-y,-z", "-y,x-y,z+1/3", "x+1/2,-y,z", "1/2-z,X,-Y",
                           "-t,u,v,x,y,-z", "+x, y ,z  ", "x-y+5/6,x,z"})
    EXPECT_TRUE(ValidOperatorText(good)) << good;
  for (const char* bad : {"", "x/y,y,z", "x,y,z+1", "2x,y,z", "x,,z", "x,y,z,", "x+1/2+1/3,y,z",
                          "x+0/2,y,z", "xy,y,z", "x,-x+y-x,z", "a,b,c", "x+1/,y,z",
                          "x,y,z,x,y,z,x", "x+1/2,y+1/2,z+1/2,t,u"})
    EXPECT_FALSE(ValidOperatorText(bad)) << bad;
}

// ---- the expansion ----

struct Source {
  Components c;
  // Sources written without a colour get 7, which is why the plain cases below expect 7 in the
  // fourth column.
  int colour = 7;
};

// A workspace whose vector list holds the sources in list order (the first one
// at the head, numbered highest), with the given operators.
Workspace MakeWorkspace(const std::vector<Source>& list_order, const std::vector<std::string>& operators,
                        int dimension = 3) {
  // The inversion flag stays as ResetWorkspace leaves it, so a test that depends on the flag
  // should set it itself.
  Workspace ws;
  ResetWorkspace(ws);
  ws.settings.dimension = dimension;
  std::vector<VectorEntry> entries;
  // Fed in backwards because the store numbers entries from 1 and keeps the highest number at the
  // head: of sources x, y, z the last, z, becomes number 1 and x number 3.
  for (auto it = list_order.rbegin(); it != list_order.rend(); ++it) {
    VectorEntry e;
    std::copy(it->c.begin(), it->c.end(), e.c);
    e.colour = it->colour;
    entries.push_back(e);
  }
  ws.store.BuildVectorList(entries, dimension);
  for (std::size_t k = 0; k < operators.size(); ++k) ws.operators.names[k] = operators[k];
  ws.settings.operator_count = static_cast<int>(operators.size());
  return ws;
}

// The vectors by number, as (c1, c2, c3, colour).
std::vector<std::array<Real, 4>> Numbered(const Workspace& ws) {
  // Rows follow the vector numbers, not the order in the store, and hold only the first three
  // components. A number without a vector fails the test and leaves its row out, so the numbers
  // must run from 1 without gaps.
  std::vector<std::array<Real, 4>> out;
  for (int k = 1; k <= ws.vector_count(); ++k) {
    const VectorNode* v = ws.store.FindVector(k);
    if (!v) ADD_FAILURE() << "no vector " << k;
    else out.push_back({ws.store.Component(*v, 0), ws.store.Component(*v, 1), ws.store.Component(*v, 2), static_cast<Real>(v->colour)});
  }
  return out;
}

// Each case expands a small list and compares the whole renumbered result. Images are written from
// the head of the old list, so the first source's first image becomes number 1, although that
// source itself had the highest number.
TEST(SymmetryExecute, SelectionInversionAndCoincidence) {
  struct Case {
    const char* what;
    std::vector<std::string> operators;
    std::vector<int> cleared;  // selection bytes (from 1) switched off
    bool inversion;
    std::vector<Source> sources;
    // The range of old vector numbers to expand, both ends included; 0, 0 takes the whole list.
    // With sources x, y, z the range 2 to 2 is y alone: with nothing selected y vanishes, while x
    // and z are carried over.
    int first, last;
    std::vector<std::array<Real, 4>> result;  // by number
  };
  const Components x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, o{0, 0, 0};
  // Two vectors are the same only if every component differs by less than 0.001. In the order case
  // "y,z,x" turns (1,0,0) into (0,0,1), and later turns (0,1,0) into (1,0,0), which is already
  // there and is dropped with its inverse; six vectors remain of eight images. In the case
  // compared as written, 0.50099 must not be rounded before the comparison, since 0.5010 would
  // already be 0.001 away from 0.5000.
  const std::vector<Case> cases = {
      {"both operators, no inversion", {"x,y,z", "-x,-y,-z"}, {}, false, {{x}}, 0, 0,
       {{1, 0, 0, 7}, {-1, 0, 0, 7}}},
      {"identity with its inversion", {"x,y,z"}, {}, true, {{x}}, 0, 0, {{1, 0, 0, 7}, {-1, 0, 0, 7}}},
      {"inversion byte clear", {"x,y,z"}, {2}, true, {{x}}, 0, 0, {{1, 0, 0, 7}}},
      {"inversion flag off", {"x,y,z"}, {}, false, {{x}}, 0, 0, {{1, 0, 0, 7}}},
      {"only the inversion byte", {"x,y,z", "y,x,z"}, {2}, true, {{x}}, 0, 0,
       {{1, 0, 0, 7}, {-1, 0, 0, 7}}},
      {"the origin once", {"x,y,z", "-x,-y,-z"}, {}, true, {{o}}, 0, 0, {{0, 0, 0, 7}}},
      {"nothing selected removes the range", {"x,y,z"}, {1, 2}, true, {{x, 1}, {y, 2}, {z, 3}}, 2, 2,
       {{1, 0, 0, 1}, {0, 0, 1, 3}}},
      {"images in list order, each operator then its inverse", {"x,y,z", "y,z,x"}, {}, true,
       {{x, 1}, {y, 2}}, 0, 0,
       {{1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, -1, 1}, {0, 1, 0, 2}, {0, -1, 0, 2}}},
      {"closer than 0.001 is the same", {"x,y,z"}, {}, false,
       {{{0.5, 0, 0}, 1}, {{0.5009, 0.0009, -0.0009}, 2}}, 0, 0, {{0.5, 0, 0, 1}}},
      {"0.001 apart in one component is new", {"x,y,z"}, {}, false,
       {{{0.5, 0, 0}, 1}, {{0.5009, 0.001, 0}, 2}, {{0.501, 0, 0}, 3}}, 0, 0,
       {{0.5, 0, 0, 1}, {0.5009, 0.001, 0, 2}, {0.501, 0, 0, 3}}},
      {"compared as written", {"x,y,z"}, {}, false,  // 0.50004 is written 0.5000; 0.50099 is within 0.001 of it
       {{{0.50004, 0, 0}, 1}, {{0.50099, 0, 0}, 2}}, 0, 0, {{0.5, 0, 0, 1}}},
      {"an outside copy is compared", {"x,y,z"}, {}, false, {{x, 1}, {x, 2}, {y, 3}}, 2, 3,
       {{1, 0, 0, 1}, {0, 1, 0, 3}}},
      {"an outside copy is never dropped", {"x,y,z"}, {}, false, {{x, 1}, {x, 2}}, 2, 2,
       {{1, 0, 0, 1}, {1, 0, 0, 2}}},
  };
  for (const Case& c : cases) {
    Workspace ws = MakeWorkspace(c.sources, c.operators);
    ws.settings.inversion_centre = c.inversion;
    // The cases count selection bytes from 1, the array from 0. With a single operator, byte 1 is
    // the operator and byte 2 its inverted image.
    for (int b : c.cleared) ws.operators.selected[b - 1] = false;
    EXPECT_EQ(ExecuteSymmetry(ws, c.first, c.last).message(), "") << c.what;
    EXPECT_EQ(Numbered(ws), c.result) << c.what;
  }
}

// The image of (1,0,0) is (0, 1, 1/3), and the third must be stored as 0.3333 exactly, not merely
// printed so. The line also shows that the negated zero appears without a minus sign.
TEST(SymmetryExecute, WrittenWithFourDecimals) {
  Workspace ws = MakeWorkspace({{{1, 0, 0}, 9}}, {"-y,x-y,z+1/3"});
  ws.settings.inversion_centre = false;
  ASSERT_EQ(ExecuteSymmetry(ws, 0, 0).message(), "");
  ASSERT_EQ(ws.vector_count(), 1);
  const VectorNode& v = ws.store.vectors[0];
  EXPECT_EQ(ws.store.Component(v, 2), 0.3333);
  VectorEntry e{{ws.store.Component(v, 0), ws.store.Component(v, 1), ws.store.Component(v, 2)}, v.colour};
  EXPECT_EQ(VectorLine(e, 3, NumberForm::kSymmetry), "0.0000 1.0000 0.3333 9\r\n");
}

// A three-part operator in six dimensions fills only the first three components; the source's 0.4,
// 0.5 and 0.6 are not carried over but become 0.
TEST(SymmetryExecute, HigherDimensionAndEmptyList) {
  Workspace ws = MakeWorkspace({{{0.1, 0.2, 0.3, 0.4, 0.5, 0.6}, 4}}, {"z,x,y"}, 6);
  ASSERT_EQ(ExecuteSymmetry(ws, 0, 0).message(), "");
  ASSERT_EQ(ws.vector_count(), 1);
  const Real expected[6] = {0.3, 0.1, 0.2, 0, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ws.store.Component(ws.store.vectors[0], i), expected[i]) << i;

  Workspace empty = MakeWorkspace({}, {"x,y,z"});
  EXPECT_EQ(ExecuteSymmetry(empty, 0, 0).message(), "");
  EXPECT_EQ(empty.vector_count(), 0);
}

// The expansion renumbers the vectors but leaves the connections' numbers alone, even the one that
// names vector 7, which does not exist.
TEST(SymmetryExecute, EveryVectorActiveConnectionsKept) {
  Workspace ws = MakeWorkspace({{{1, 0, 0}, 1}, {{0, 1, 0}, 2}}, {"x,y,z"});
  // Switches off both vectors, so that the active flags found afterwards must have been set by the
  // expansion.
  ws.store.SetActive(1, 2, false);
  const std::vector<ConnectionNode> links = {{1, 2, 5}, {2, 7, 3}};
  ws.store.BuildConnectionList(links);
  ws.view.picture_up_to_date = true;
  ASSERT_EQ(ExecuteSymmetry(ws, 0, 0).message(), "");
  ASSERT_EQ(ws.vector_count(), 2);
  for (const VectorNode& v : ws.store.vectors) EXPECT_TRUE(v.active);
  ASSERT_EQ(ws.connection_count(), 2);
  // The connection list too has its last entry at the head: connections[0] is the link from 2 to
  // 7, and connections[1] the link from 1 to 2.
  EXPECT_EQ(ws.store.connections[0].v1, 2);
  EXPECT_EQ(ws.store.connections[1].v2, 2);
  EXPECT_FALSE(ws.view.picture_up_to_date);
}

// Each source has four distinct images: itself, its x-y swap and the inverses of both, so eight in
// all. The limit is inclusive: 7 refuses and 8 passes.
TEST(SymmetryExecute, TooManyVectorsChangesNothing) {
  Workspace ws = MakeWorkspace({{{1, 0, 0}, 1}, {{0, 2, 0}, 2}}, {"x,y,z", "y,x,z"});
  ws.settings.inversion_centre = true;  // 8 images
  EXPECT_EQ(ExecuteSymmetry(ws, 0, 0, 7).message(), "Too many vectors: at most 7 !");
  // The old numbering is still in place; a completed expansion would have put (1,0,0) and its
  // images first.
  EXPECT_EQ(Numbered(ws), (std::vector<std::array<Real, 4>>{{0, 2, 0, 2}, {1, 0, 0, 1}}));
  EXPECT_EQ(ExecuteSymmetry(ws, 0, 0, 8).message(), "");
  EXPECT_EQ(ws.vector_count(), 8);
}

TEST(SymmetryExecute, WithoutARangeEveryVectorIsExpanded) {
  // A pattern's numbering with gaps: 1 and 6 for two vectors.
  Workspace ws = MakeWorkspace({{{0, 2, 0}, 2}, {{1, 0, 0}, 1}}, {"x,y,z", "-x,-y,-z"});
  // If 0, 0 were read as 1 to the vector count, that is 1 to 2, vector 6 would fall outside and be
  // copied once, giving three vectors instead of four.
  ws.store.vectors[0].number = 6;
  // FindVector works by number, so the index has to be rebuilt after a number is changed by hand.
  ws.store.RebuildIndex();
  ASSERT_EQ(ExecuteSymmetry(ws, 0, 0).message(), "");
  EXPECT_EQ(ws.vector_count(), 4);
}

TEST(SymmetryExecute, ImagesThatWouldNotBeFiniteAreRefused) {
  // Both components are finite, but "x+y" adds them to 2e308, beyond the largest double of about
  // 1.8e308. One such image refuses the whole command, and the harmless vector stays as it was
  // too.
  Workspace ws = MakeWorkspace({{{1e308, 1e308, 0}, 2}, {{1, 0, 0}, 1}}, {"x,y,z", "x+y,y,z"});
  EXPECT_EQ(ExecuteSymmetry(ws, 0, 0).message(), "Result out of range: a component would not be finite !");
  EXPECT_EQ(Numbered(ws), (std::vector<std::array<Real, 4>>{{1, 0, 0, 1}, {1e308, 1e308, 0, 2}}));
}

// Components on a grid of 0.0005 nudged onto the edges that matter: 0.001
// apart, just inside, just outside, and halves of the fourth decimal.
Real NearEdge(std::mt19937& rng) {
  // The pairs around 0.00005 fall on either side of a rounding step: on a grid value of 0.001 the
  // nudge 0.000049999 is written as 0.0010, and 0.000050001 as 0.0011.
  static const Real kNudge[] = {0,       0.001,   -0.001,   0.00099,  -0.00099, 0.00101,
                                0.00005, -0.00005, 0.000049999, 0.000050001, 0.00015, 1e-12};
  // The distribution includes its upper end, hence the size less one. Grid values stay within
  // 0.003 of zero, which crowds the sources together and makes coincidences frequent.
  std::uniform_int_distribution<int> grid(-6, 6), nudge(0, std::size(kNudge) - 1);
  return grid(rng) * 0.0005 + kNudge[nudge(rng)];
}

// Random crowded lists go through ExecuteSymmetry and through the oracle's pairwise version, and
// must agree in count, order, colour and exact components. The fixed seed lets a failing round be
// run again.
TEST(SymmetryExecute, SameAsThePairwiseComparison) {
  const std::vector<std::string> operators = {"x,y,z",   "-x,-y,-z", "y,x,z",     "x+1/2,y,z,t",
                                              "-y,x-y,z+1/3", "z,x,y,-t", "x,-y,1/2-z", "t,u,v,x,y,z"};
  std::mt19937 rng(20240613);
  for (int dimension : {3, 4, 6}) {
    for (int round = 0; round < 20; ++round) {
      std::vector<Source> sources(40);
      for (Source& s : sources) {
        for (int i = 0; i < dimension; ++i) s.c[i] = NearEdge(rng);
        s.colour = static_cast<int>(rng() % 16);
      }
      for (int i = 1; i < 40; i += 3) {  // near copies of earlier sources
        sources[i].c = sources[rng() % i].c;
        // Shifts one component by -0.001, 0 or 0.001 plus a tiny amount, so copies land on both
        // sides of the tolerance. When the remainder is 0 the unsigned subtraction wraps around,
        // and the cast turns it back into -1.
        sources[i].c[rng() % dimension] += NearEdge(rng) * 0.01 + 0.001 * static_cast<int>(rng() % 3 - 1);
      }
      Workspace ws = MakeWorkspace(sources, operators, dimension);
      // Rounds 0, 3, 6 and so on run without inversion; their selection bytes for the inverted
      // images are still filled at random.
      ws.settings.inversion_centre = round % 3 != 0;
      // Sixteen bytes: eight operators and their eight inverses, each switched on about three
      // times in four.
      for (int b = 0; b < 16; ++b) ws.operators.selected[b] = rng() % 4 != 0;
      // Odd rounds expand everything; even rounds only numbers 5 to 30, leaving fourteen of the
      // forty vectors to be carried over.
      const int first = round % 2 ? 0 : 5, last = round % 2 ? 0 : 30;
      // Must come before ExecuteSymmetry, which replaces the vector list the oracle reads.
      const std::vector<VectorEntry> expected = oracle::PairwiseExpansion(ws, first, last);
      // Forty sources under sixteen operations give at most 640 images, so this limit never comes
      // into play.
      ASSERT_EQ(ExecuteSymmetry(ws, first, last, 1 << 20).message(), "");
      // An assertion rather than an expectation, because the loop below indexes the expected list
      // up to this count.
      ASSERT_EQ(ws.vector_count(), static_cast<int>(expected.size())) << dimension << " " << round;
      for (int k = 1; k <= ws.vector_count(); ++k) {
        const VectorNode* v = ws.store.FindVector(k);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->colour, expected[k - 1].colour);
        for (int i = 0; i < 6; ++i)
          ASSERT_EQ(ws.store.Component(*v, i), i < dimension ? expected[k - 1].c[i] : 0.0)
              << "dimension " << dimension << " round " << round << " vector " << k << " component " << i + 1;
      }
    }
  }
}

// ---- loading ----

const char* const kTable =
    "space group #2 P-1\r\n"
    "1 0 1 2\r\n"
    "operators\r\n"
    "x,y,z\r\n"
    "-x,-y,-z\r\n"
    "#20 C222_1\n"
    "1 0 0 3\n"
    "-\n"
    "x,y,z\n"
    "-x,-y,z+1/2\n"
    "x,-y,-z\n"
    "#225 Fm-3m\n"
    "1 0 1 2\n"
    "-\n"
    "x,y,z\n"
    "-x,-y,z\n"
    "  #225 origin 2\n"
    "2 0 1 2     more text here\n"
    "-\n"
    "x+1/4,y+1/4,z+1/4   this rest is ignored\n"
    "-x+1/4,-y+1/4,z\n"
    "#3 too many\n"
    "1 0 0 61\n"
    "-\n"
    "#4 bad operator\n"
    "1 0 0 1\n"
    "-\n"
    "x/y,y,z\n";

// A setting is the nth record of the same group in table order, so the second #225 record is
// setting 2. The group number must match whole: 2 is not confused with 20, nor 22 with 225.
TEST(SymmetryLoad, SpaceGroupRecords) {
  struct Case {
    int group, setting;
    std::string message;
    std::vector<std::string> names;  // the table's first names afterwards
    int count;
    bool inversion;
  };
  // Operator lines are cut at 20 characters: "x+1/4,y+1/4,z+1/4" has 17, so three of the blanks
  // after it belong to the name.
  const std::vector<Case> cases = {
      {225, 1, "", {"x,y,z", "-x,-y,z", "old"}, 2, true},
      {225, 2, "", {"x+1/4,y+1/4,z+1/4   ", "-x+1/4,-y+1/4,z", "old"}, 2, true},  // first 20 characters
      {225, 3, "Setting not found ! Please reconsider !", {"old", "old", "old"}, 9, false},
      {2, 1, "", {"x,y,z", "-x,-y,-z", "old"}, 2, true},
      {20, 1, "", {"x,y,z", "-x,-y,z+1/2", "x,-y,-z"}, 3, false},  // centre flag 0
      {22, 1, "Setting not found ! Please reconsider !", {"old", "old", "old"}, 9, false},
      {3, 1, "oz.sgr: 61 operators, at most 60 !", {"old", "old", "old"}, 9, false},
      {4, 1, "oz.sgr: \"x/y,y,z\" is not an operator !", {"old", "old", "old"}, 9, false},
      {0, 1, "Space group 0 is not within 1 to 230 !", {"old", "old", "old"}, 9, false},
      {231, 1, "Space group 231 is not within 1 to 230 !", {"old", "old", "old"}, 9, false},
  };
  for (const Case& c : cases) {
    Workspace ws;
    ResetWorkspace(ws);
    // Marker values. A refused load must leave "old", 9 and false untouched, and a good one may
    // overwrite only as many names as it has operators.
    for (auto& name : ws.operators.names) name = "old";
    ws.operators.selected[1] = false;
    ws.settings.operator_count = 9;
    ws.settings.inversion_centre = false;
    EXPECT_EQ(LoadSpaceGroup(ws, kTable, c.group, c.setting).message(), c.message) << c.group << "/" << c.setting;
    for (std::size_t k = 0; k < c.names.size(); ++k) EXPECT_EQ(ws.operators.names[k], c.names[k]) << c.group;
    EXPECT_EQ(ws.settings.operator_count, c.count) << c.group;
    EXPECT_EQ(ws.settings.inversion_centre, c.inversion) << c.group;
    EXPECT_FALSE(ws.operators.selected[1]) << c.group;  // the selection stays
    EXPECT_TRUE(ws.operators.selected[0]) << c.group;
  }
}

TEST(SymmetryLoad, OperatorFiles) {
  struct Case {
    const char* text;
    std::string message;
    int count;
  };
  // The first line needs to begin with the count, and text after it is ignored. A count of 0 is
  // valid and empties the list, while each refusal leaves the previous count of 5 standing.
  const std::vector<Case> cases = {
      {"2 operators follow\r\nx,y,z,t,u,v\r\n-y,x,z,-t,u,v\r\n", "", 2},
      {"0\n", "", 0},
      {"many\nx,y,z\n", "ico.opr: no operator count in the first line !", 5},
      {"61\n", "ico.opr: 61 operators, at most 60 !", 5},
      {"2\nx,y,z\n", "ico.opr: the operator list ends early !", 5},
      {"1\nx,y/z\n", "ico.opr: \"x,y/z\" is not an operator !", 5},
  };
  for (const Case& c : cases) {
    Workspace ws;
    ResetWorkspace(ws);
    ws.settings.operator_count = 5;
    ws.settings.inversion_centre = false;
    EXPECT_EQ(LoadOperatorFile(ws, c.text, "ico.opr").message(), c.message) << c.text;
    EXPECT_EQ(ws.settings.operator_count, c.count) << c.text;
    EXPECT_EQ(ws.settings.inversion_centre, c.message.empty()) << c.text;  // a file always sets it
  }
  Workspace ws;
  ResetWorkspace(ws);
  ASSERT_EQ(LoadOperatorFile(ws, cases[0].text, "ico.opr").message(), "");
  EXPECT_EQ(ws.operators.names[0], "x,y,z,t,u,v");
  EXPECT_EQ(ws.operators.names[1], "-y,x,z,-t,u,v");
}

// Runs a test in a fresh working folder.
class SymmetryFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Made here and ended in TearDown, so each test gets its own folder and the previous working
    // folder returns even after a failed assertion.
    folder_.emplace("symmetry");
    dir_ = folder_->path();
  }
  void TearDown() override {
    folder_.reset();
  }
  // Optional because a WorkingFolder switches folders as soon as it is constructed and has no
  // default constructor.
  std::optional<testing_support::WorkingFolder> folder_;
  fs::path dir_;
};

TEST_F(SymmetryFolder, LoadOperatorsFromTheWorkingFolder) {
  Workspace ws;
  ResetWorkspace(ws);
  // The unnamed stream is closed at the end of the statement, so the file is complete on disk
  // before LoadOperators reads it.
  std::ofstream("oz.sgr") << kTable;
  std::ofstream("mine.opr") << "1\nx,-y,z,t,-u,v\n";
  ws.settings.space_group = 20;
  EXPECT_EQ(LoadOperators(ws).message(), "");
  EXPECT_EQ(ws.settings.operator_count, 3);
  EXPECT_EQ(ws.operators.names[2], "x,-y,-z");
  ws.settings.space_group = 231;
  EXPECT_EQ(LoadOperators(ws).message(), "Space group 231 is not within 1 to 230 !");

  // From here the operators come from operator_file. The space group is still the invalid 231,
  // which must no longer matter.
  ws.settings.higher_dimensional = true;
  ws.settings.operator_file = "mine.opr";
  EXPECT_EQ(LoadOperators(ws).message(), "");
  EXPECT_EQ(ws.settings.operator_count, 1);
  EXPECT_TRUE(ws.settings.inversion_centre);
  EXPECT_EQ(ws.operators.names[0], "x,-y,z,t,-u,v");

  // A missing file is reported by name, and the operator loaded from mine.opr stays in force.
  ws.settings.operator_file = "nofile.opr";
  EXPECT_EQ(LoadOperators(ws).message(), "file:nofile.opr does not exist!");
  EXPECT_EQ(ws.settings.operator_count, 1);
  EXPECT_EQ(ws.operators.names[0], "x,-y,z,t,-u,v");
  EXPECT_FALSE(fs::exists("tmp"));  // the expansion leaves no work file either
}

}  // namespace
}  // namespace orv

/*
 * Checks the vector editing commands by calling them directly on small workspaces built in memory,
 * without the screen. MakeWorkspace numbers the vectors from 1 and uses the number as colour, so a
 * test can tell later which vector it is looking at. Where a test starts from typed text,
 * ParseNumberPair or ParseVector turns it into values for the editing call. At, ActiveNumbers and
 * Pairs read the result back, and picture_up_to_date, true at the start, shows whether the command
 * asked for a redraw. Deleting, shifting and scaling work in place, while AddVector and
 * LinearCombination rebuild the list, which renumbers it and brings deleted vectors back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "files/work_lines.h"
#include "model/progress.h"
#include "model/workspace.h"
#include "vectors/editing.h"

namespace orv {
namespace {

using Triple = std::array<Real, 3>;

// A workspace of the given dimension holding the vectors 1..n in order.
Workspace MakeWorkspace(int dimension, const std::vector<Triple>& vectors) {
  Workspace ws;
  ws.settings.dimension = dimension;
  ws.settings.higher_dimensional = dimension > 3;
  std::vector<VectorEntry> entries(vectors.size());
  for (std::size_t i = 0; i < vectors.size(); ++i) {
    // Only the first three components are filled, whatever the dimension. A test that needs a
    // later one sets it with SetComponent.
    for (int k = 0; k < 3; ++k) entries[i].c[k] = vectors[i][k];
    entries[i].colour = static_cast<int>(i) + 1;
  }
  ws.store.BuildVectorList(entries, dimension);
  // Starts as true so that a later false can only come from the command under test.
  ws.view.picture_up_to_date = true;
  return ws;
}

Workspace FiveVectors() { return MakeWorkspace(3, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 1, 1}}); }

// A missing vector is recorded as a failure and read as the origin. ASSERT cannot be used here,
// because it needs a function that returns nothing.
Triple At(const Workspace& ws, int number) {
  const VectorNode* v = ws.store.FindVector(number);
  EXPECT_NE(v, nullptr) << "vector " << number;
  if (!v) return {};
  return {ws.store.Component(*v, 0), ws.store.Component(*v, 1), ws.store.Component(*v, 2)};
}

// Walks the numbers from 1 to the count, so the numbering must have no gaps. Deleted vectors still
// count and are still found; only their active flag is off.
std::vector<int> ActiveNumbers(const Workspace& ws) {
  std::vector<int> out;
  for (int n = 1; n <= ws.vector_count(); ++n)
    if (ws.store.FindVector(n)->active) out.push_back(n);
  return out;
}

// Pairs as "v1-v2", in list order.
std::vector<std::string> Pairs(const Workspace& ws) {
  std::vector<std::string> out;
  for (const ConnectionNode& c : ws.store.connections) out.push_back(std::to_string(c.v1) + "-" + std::to_string(c.v2));
  return out;
}

// One number stands for both ends, and a zero second end copies the first: "5 0" gives 5 to 5. If
// both ends read as 0, the range becomes 1 to the last number, here 5, and empty is set; "a b" and
// "1,2" end there because text that is no number reads as 0. A zero in front of a real second
// number stays, as in "0 3", and a reversed pair is not swapped.
TEST(Editing, ParseNumberPairSplitsAtBlanksOnly) {
  struct Case { const char* text; int first, second; bool empty; };
  const Case cases[] = {
      {"3", 3, 3, false},        {"2 4", 2, 4, false},   {"", 1, 5, true},
      {"4 2", 4, 2, false},      {"0", 1, 5, true},      {"0 0", 1, 5, true},
      {"5 0", 5, 5, false},      {"a b", 1, 5, true},    {"1,2", 1, 5, true},
      {"  2   4  9", 2, 4, false}, {"0 3", 0, 3, false}, {"x 3", 0, 3, false},
  };
  for (const Case& c : cases) {
    NumberPair p = ParseNumberPair(c.text, 5);
    EXPECT_EQ(p.first, c.first) << '"' << c.text << '"';
    EXPECT_EQ(p.second, c.second) << '"' << c.text << '"';
    EXPECT_EQ(p.empty, c.empty) << '"' << c.text << '"';
  }
}

// A token that is no number still uses up its place: "1 x 3" gives 1, 0, 3 and not 1, 3, 0. Six
// components are compared whatever the dimension, so those past it must be 0.
TEST(Editing, ParseVectorTakesTheFirstDTokens) {
  struct Case { const char* text; int dimension; Components want; };
  const Case cases[] = {
      {"1,0,0", 3, {0, 0, 0, 0, 0, 0}},             // one token, not a number
      {"1 2 3 4 5", 3, {1, 2, 3, 0, 0, 0}},         // the rest is ignored
      {"1.5", 6, {1.5, 0, 0, 0, 0, 0}},             // short answer
      {"1 x 3", 3, {1, 0, 3, 0, 0, 0}},
      {"  -2   1e1 .5", 4, {-2, 10, 0.5, 0, 0, 0}},
      {"", 6, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseVector(c.text, c.dimension), c.want) << '"' << c.text << '"';
}

TEST(Editing, DeleteAndUndeleteTheTypedRange) {
  struct Case { const char* answer; std::vector<int> active_after; };
  const Case cases[] = {
      {"3", {1, 2, 4, 5}}, {"2 4", {1, 5}}, {"", {}}, {"4 2", {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    Workspace ws = FiveVectors();
    // The count is the upper end for an empty answer, so "" deletes 1 to 5.
    NumberPair p = ParseNumberPair(c.answer, ws.vector_count());
    DeleteVectors(ws, p.first, p.second);
    EXPECT_EQ(ActiveNumbers(ws), c.active_after) << '"' << c.answer << '"';
    // This holds for the reversed range "4 2" too: nothing is deleted, yet a redraw is asked for.
    EXPECT_FALSE(ws.view.picture_up_to_date);
    EXPECT_EQ(ws.vector_count(), 5);  // deleting is soft
  }

  Workspace ws = FiveVectors();
  DeleteVectors(ws, 1, 5);
  // A second end of 0 means the first number alone, here without the help of ParseNumberPair.
  UndeleteVectors(ws, 4, 0);
  UndeleteVectors(ws, 2, 1);  // reversed: nothing
  EXPECT_EQ(ActiveNumbers(ws), (std::vector<int>{4}));
}

// Connecting works as a switch: a pair that is already connected is removed instead of being added
// twice. The ends are compared in both orders, but a new pair is stored as typed.
TEST(Editing, ConnectTwiceRemovesThePairInEitherOrder) {
  Workspace ws = FiveVectors();
  // Switched off first, to see that making a connection turns the display of connections on.
  ws.settings.show_connections = false;
  (void)ConnectVectors(ws, 3, 4, "");
  EXPECT_TRUE(ws.settings.show_connections);
  EXPECT_FALSE(ws.view.picture_up_to_date);

  (void)ConnectVectors(ws, 1, 2, "5");
  EXPECT_EQ(Pairs(ws), (std::vector<std::string>{"1-2", "3-4"}));  // the new one heads the list
  (void)ConnectVectors(ws, 1, 2, "9");  // whatever the colour
  EXPECT_EQ(Pairs(ws), (std::vector<std::string>{"3-4"}));

  (void)ConnectVectors(ws, 2, 1, "");
  EXPECT_EQ(Pairs(ws), (std::vector<std::string>{"2-1", "3-4"}));  // typed order kept
  (void)ConnectVectors(ws, 1, 2, "");
  EXPECT_EQ(Pairs(ws), (std::vector<std::string>{"3-4"}));

  (void)ConnectVectors(ws, 5, 5, "");  // never to itself
  EXPECT_EQ(Pairs(ws), (std::vector<std::string>{"3-4"}));
}

// Colours run from 0 to 15. An empty answer or a number outside that range, such as 20 or -1,
// falls back to the contrast colour of the paper.
TEST(Editing, ConnectionColourFromTheText) {
  struct Case { const char* text; int paper; int want; };
  const Case cases[] = {
      {"20", 0, ContrastColour(0)}, {"", 7, ContrastColour(7)}, {"3", 0, 3},
      {" 7", 0, 7},                 {"15", 0, 15},              {"-1", 0, ContrastColour(0)},
      {"x", 0, 0},  // not a number reads as 0, a colour like any other
  };
  for (const Case& c : cases) {
    Workspace ws = FiveVectors();
    ws.settings.paper_colour = c.paper;
    (void)ConnectVectors(ws, 1, 2, c.text);
    ASSERT_EQ(ws.connection_count(), 1);
    EXPECT_EQ(ws.store.connections[0].colour, c.want) << '"' << c.text << '"';
  }
}

// The pair may be named in either order, and the connections that stay keep their colours. Two
// equal numbers remove nothing, but 0 and 0 remove the whole list.
TEST(Editing, DisconnectRemovesOnlyThePair) {
  Workspace ws = FiveVectors();
  (void)ConnectVectors(ws, 1, 2, "1");
  (void)ConnectVectors(ws, 2, 3, "2");
  (void)ConnectVectors(ws, 4, 5, "3");

  DisconnectVectors(ws, 1, 3);  // not connected
  EXPECT_EQ(ws.connection_count(), 3);
  DisconnectVectors(ws, 2, 2);
  EXPECT_EQ(ws.connection_count(), 3);

  // Typed the other way round than it was connected; 2-3 goes, leaving 1-2 in colour 1 and 4-5 in
  // colour 3.
  DisconnectVectors(ws, 3, 2);
  EXPECT_EQ(ws.connection_count(), 2);
  for (const std::string& p : Pairs(ws)) EXPECT_NE(p, "2-3");
  for (const ConnectionNode& c : ws.store.connections) EXPECT_EQ(c.colour, c.v1 == 1 ? 1 : 3);  // colours survive

  // The calls before this may have cleared the flag, so it is set again to test the last one
  // alone.
  ws.view.picture_up_to_date = true;
  DisconnectVectors(ws, 0, 0);
  EXPECT_EQ(ws.connection_count(), 0);
  EXPECT_FALSE(ws.view.picture_up_to_date);
}

TEST(Editing, AddVectorKeepsEveryComponentInFull) {
  // 0.3333 and 1/3 differ only from the fifth decimal on, so rounding to a few places during the
  // rebuild would show.
  Workspace ws = MakeWorkspace(3, {{0.3333, 1.0 / 3, -2}, {5, 6, 7}});
  ws.settings.paper_colour = 7;
  // Deleted before the rebuild, to see below that it comes back as active.
  DeleteVectors(ws, 2, 2);
  // An empty message stands for success, here and in the other editing calls.
  ASSERT_EQ(AddVector(ws, ParseVector("1 0.333 2", 3)).message(), "");

  ASSERT_EQ(ws.vector_count(), 3);
  EXPECT_EQ(At(ws, 3), (Triple{1, 0.333, 2}));
  EXPECT_EQ(At(ws, 1), (Triple{0.3333, 1.0 / 3, -2}));
  EXPECT_EQ(At(ws, 2), (Triple{5, 6, 7}));
  EXPECT_EQ(ws.store.FindVector(3)->colour, ContrastColour(7));
  EXPECT_EQ(ws.store.FindVector(1)->colour, 1);
  EXPECT_EQ(ActiveNumbers(ws), (std::vector<int>{1, 2, 3}));  // a rebuild brings deleted ones back
  EXPECT_FALSE(ws.view.picture_up_to_date);
}

TEST(Editing, RebuildsBeyondTheLimitAreRefusedUnchanged) {
  // The list is exactly full, so one more vector is already too many.
  Workspace ws = MakeWorkspace(3, std::vector<Triple>(2000, Triple{1, 2, 3}));
  ws.vector_limit = 2000;
  DeleteVectors(ws, 7, 7);
  EXPECT_EQ(AddVector(ws, {1, 1, 1}).message(), "Too many vectors: at most 2000 !");
  EXPECT_EQ(ws.vector_count(), 2000);
  // Vector 7 is still deleted. A rebuild would have revived it, so the refusal must come before
  // the store is touched.
  EXPECT_FALSE(ws.store.FindVector(7)->active);

  Workspace few = FiveVectors();
  few.vector_limit = 2000;
  // The grid has (2·hmax + 1)² vectors: 22 gives 2025, and 2030 with the five present. For the
  // largest int even 2·hmax + 1 no longer fits into an int, so the count must not wrap round to a
  // small number that passes.
  for (int hmax : {22, 1000000, 2147483647})  // 45² + 5 > 2000
    EXPECT_EQ(LinearCombination(few, hmax, {1, 0, 0}, {0, 1, 0}).message(), "Too many vectors: at most 2000 !") << hmax;
  EXPECT_EQ(few.vector_count(), 5);
  EXPECT_EQ(LinearCombination(few, 21, {1, 0, 0}, {0, 1, 0}).message(), "");  // 43² + 5 = 1854
  EXPECT_EQ(few.vector_count(), 1854);
}

// A shift changes components in place, so numbers, colours and deleted marks stay, unlike after a
// rebuild. Vector 2 goes from 0 1 0 to 1 0 0.5 although it is deleted.
TEST(Editing, ShiftMovesDeletedVectorsToo) {
  Workspace ws = FiveVectors();
  DeleteVectors(ws, 2, 3);
  (void)ShiftVectors(ws, ParseVector("1 -1 0.5", 3));
  EXPECT_EQ(At(ws, 2), (Triple{1, 0, 0.5}));
  EXPECT_EQ(At(ws, 5), (Triple{2, 0, 1.5}));
  EXPECT_EQ(ActiveNumbers(ws), (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(ws.store.FindVector(2)->colour, 2);
  EXPECT_FALSE(ws.view.picture_up_to_date);
}

TEST(Editing, ScaleByZeroMovesEverythingToTheOrigin) {
  Workspace ws = MakeWorkspace(6, {{1, 2, 3}, {-4, 5, 6}});
  // The sixth component is set by hand to show that scaling reaches beyond the first three: 9 · 2
  // = 18.
  ws.store.SetComponent(*ws.store.FindVector(1), 5, 9);
  (void)ScaleVectors(ws, 2);
  EXPECT_EQ(At(ws, 2), (Triple{-8, 10, 12}));
  EXPECT_EQ(ws.store.Component(*ws.store.FindVector(1), 5), 18);
  (void)ScaleVectors(ws, 0);
  // A negative component times 0 can give −0, which compares equal to 0 and passes.
  for (const VectorNode& v : ws.store.vectors)
    for (Real c : ws.store.Components(v)) EXPECT_EQ(c, 0);
}

// p and q both run from -hmax to hmax and give p·u + q·v. With hmax 1 that is 3 · 3 = 9 vectors,
// and number 5, in the middle, is p = q = 0.
TEST(Editing, LinearCombinationFillsThePlane) {
  Workspace ws = MakeWorkspace(3, {});
  ws.settings.paper_colour = 1;
  ASSERT_EQ(LinearCombination(ws, 1, {1, 0, 0}, {0, 1, 0}).message(), "");
  ASSERT_EQ(ws.vector_count(), 9);
  EXPECT_EQ(At(ws, 1), (Triple{-1, -1, 0}));
  EXPECT_EQ(At(ws, 2), (Triple{-1, 0, 0}));  // q runs inside p
  EXPECT_EQ(At(ws, 5), (Triple{0, 0, 0}));
  EXPECT_EQ(At(ws, 9), (Triple{1, 1, 0}));
  EXPECT_EQ(ws.store.FindVector(9)->colour, ContrastColour(1));

  Workspace none = MakeWorkspace(3, {});
  // A negative hmax leaves both ranges empty: no vectors and no error. With 0, only the origin is
  // added.
  EXPECT_EQ(LinearCombination(none, -1, {1, 0, 0}, {0, 1, 0}).message(), "");
  EXPECT_EQ(none.vector_count(), 0);
  EXPECT_EQ(LinearCombination(none, 0, {1, 2, 3}, {4, 5, 6}).message(), "");
  ASSERT_EQ(none.vector_count(), 1);
  EXPECT_EQ(At(none, 1), (Triple{0, 0, 0}));

  Workspace fine = MakeWorkspace(3, {});
  ASSERT_EQ(LinearCombination(fine, 1, {0.1, 1.0 / 3, 0}, {0, 0, 0.7}).message(), "");
  EXPECT_EQ(At(fine, 9), (Triple{0.1, 1.0 / 3, 0.7}));  // full precision
}

// The two old vectors keep numbers 1 and 2, so the grid starts at 3 and its middle is 2 + 5 = 7.
// The deleted vector keeps its place and colour and is active again.
TEST(Editing, LinearCombinationKeepsPresentVectorsFirst) {
  Workspace ws = MakeWorkspace(3, {{0.3333, 7, 8}, {9, 9, 9}});
  DeleteVectors(ws, 2, 2);
  ASSERT_EQ(LinearCombination(ws, 1, {1, 0, 0}, {0, 1, 0}).message(), "");
  ASSERT_EQ(ws.vector_count(), 11);
  EXPECT_EQ(At(ws, 1), (Triple{0.3333, 7, 8}));
  EXPECT_EQ(At(ws, 2), (Triple{9, 9, 9}));
  EXPECT_EQ(At(ws, 3), (Triple{-1, -1, 0}));
  EXPECT_EQ(At(ws, 7), (Triple{0, 0, 0}));
  EXPECT_EQ(ws.store.FindVector(2)->colour, 2);
  EXPECT_EQ(ActiveNumbers(ws).size(), 11u);
}

// What a rebuild through work lines gave: every vector, in ascending number,
// written in the full form and read back, then the new ones.
std::vector<VectorEntry> ThroughTheLines(const Workspace& ws, int hmax, const Components& u, const Components& v) {
  const int d = ws.settings.dimension;
  std::vector<const VectorNode*> by_number;
  for (const VectorNode& n : ws.store.vectors) by_number.push_back(&n);
  // The store does not keep its vectors in ascending number (its head is the newest), so they are
  // sorted first. The stable sort leaves vectors with equal numbers in list order.
  std::stable_sort(by_number.begin(), by_number.end(), [](auto* x, auto* y) { return x->number < y->number; });
  std::string lines;
  for (const VectorNode* n : by_number) {
    VectorEntry e;
    for (int k = 0; k < 6; ++k) e.c[k] = ws.store.Component(*n, k);
    e.colour = n->colour;
    lines += VectorLine(e, d, NumberForm::kFull);
  }
  for (int p = -hmax; p <= hmax; ++p)
    for (int q = -hmax; q <= hmax; ++q) {
      VectorEntry e;
      // Filled only up to the dimension; the later components of a new vector keep their initial
      // value.
      for (int k = 0; k < d; ++k) e.c[k] = p * u[k] + q * v[k];
      e.colour = ContrastColour(ws.settings.paper_colour);
      lines += VectorLine(e, d, NumberForm::kFull);
    }
  // The result is dereferenced at once, so callers must pass components that can be read back from
  // a line.
  return *ReadVectorLines(lines, d);
}

TEST(Editing, LinearCombinationGivesWhatTheLinesGave) {
  // Awkward components: −0, the smallest subnormal, the largest double,
  // thirds, tiny and huge; numbers with a gap, a colour past a byte, a
  // deleted vector; components past the dimension.
  for (int dimension : {3, 4, 6}) {
    Workspace ws = MakeWorkspace(dimension, {{-0.0, 4.9406564584124654e-324, 1.7976931348623157e308},
                                             {1.0 / 3, -2.0 / 3, 1e-300},
                                             {0.1, 0.7, -1e300}});
    ws.store.vectors[0].number = 9;  // the head, vector 3, becomes 9
    // The number was written straight into the node, so the index has to be rebuilt before
    // FindVector is used again. The numbers are now 1, 2 and 9, and the rebuild must close the gap
    // to 1, 2, 3.
    ws.store.RebuildIndex();
    ws.store.FindVector(1)->colour = 300;
    ws.store.SetComponent(*ws.store.FindVector(1), 5, 6.5);
    ws.store.SetComponent(*ws.store.FindVector(1), 3, -0.0);
    ws.store.FindVector(2)->active = false;
    ws.settings.paper_colour = 3;
    const Components u{1.0 / 7, -0.0, 1e-310, 0.3, 0.1, 2.5}, v{0, 0.2, 0.1, -1.0 / 3, 5e-324, 0};
    // Must be worked out before the call below, which replaces the vectors it starts from. It
    // holds 3 old and 5² new ones, 28 in all.
    const std::vector<VectorEntry> want = ThroughTheLines(ws, 2, u, v);
    ASSERT_EQ(LinearCombination(ws, 2, u, v).message(), "");
    ASSERT_EQ(ws.vector_count(), static_cast<int>(want.size()));
    for (int n = 1; n <= ws.vector_count(); ++n) {
      const VectorNode& got = *ws.store.FindVector(n);
      EXPECT_TRUE(got.active) << n;
      EXPECT_EQ(got.colour, want[n - 1].colour) << n;
      // Compares all six components, so those past the dimension must match too. Bits are compared
      // rather than values because −0 == 0 would hide a lost sign.
      for (int k = 0; k < 6; ++k)
        EXPECT_EQ(std::bit_cast<uint64_t>(ws.store.Component(got, k)), std::bit_cast<uint64_t>(want[n - 1].c[k]))
            << "dimension " << dimension << " vector " << n << " component " << k;
    }
  }
}

TEST(Editing, LinearCombinationRefusesWhatCannotBeRebuilt) {
  Workspace ws = MakeWorkspace(3, {{1, 0, 0}, {0, 1, 0}});
  // The infinite component sits in a vector already present, so every rebuild meets it, even when
  // the new vectors are finite.
  ws.store.SetComponent(*ws.store.FindVector(2), 1, INFINITY);
  EXPECT_EQ(LinearCombination(ws, 1, {1, 0, 0}, {0, 1, 0}).message(), "The vectors cannot be rebuilt: a component is not a number !");
  EXPECT_EQ(AddVector(ws, {1, 1, 1}).message(), "The vectors cannot be rebuilt: a component is not a number !");
  EXPECT_EQ(ws.vector_count(), 2);
  EXPECT_TRUE(ws.view.picture_up_to_date);
}

// Says stop at the `steps`-th report.
class StopAfter final : public Progress {
 public:
  explicit StopAfter(int steps) : left_(steps) {}
  bool Step(int64_t done, int64_t total) override {
    EXPECT_LE(done, total);
    // Counts down after the comparison: with 5, five reports are answered with go on and the sixth
    // with stop; with 0, the first one stops.
    return left_-- > 0;
  }

 private:
  int left_;
};

// hmax 40 asks for 81² = 6561 vectors, enough work for more than five reports. Whether the stop
// comes at once or midway, no part of the new list may show and no redraw is asked for.
TEST(Editing, StoppedLinearCombinationChangesNothing) {
  for (int steps : {0, 5}) {
    Workspace ws = FiveVectors();
    StopAfter stop(steps);
    EXPECT_TRUE(LinearCombination(ws, 40, {1, 0, 0}, {0, 1, 0}, stop).stopped());
    EXPECT_EQ(ws.vector_count(), 5);
    EXPECT_EQ(At(ws, 5), (Triple{1, 1, 1}));
    EXPECT_TRUE(ws.view.picture_up_to_date);
  }
}

TEST(Editing, ChooseComponentsOnlyInQuasicrystals) {
  Workspace crystal = MakeWorkspace(3, {{1, 0, 0}});
  crystal.view.picture_up_to_date = true;
  EXPECT_EQ(ChooseComponents(crystal, {3, 2, 1, 0, 0, 0}).message(), "Not in QuasiCrystal mode !");
  EXPECT_EQ(crystal.lattice.external_index, (std::array<int, 3>{1, 2, 3}));
  EXPECT_EQ(crystal.lattice.internal_index, (std::array<int, 3>{4, 5, 6}));
  EXPECT_TRUE(crystal.view.picture_up_to_date);

  Workspace ws = MakeWorkspace(6, {{1, 0, 0}});
  // The first three numbers become the external axes and the last three the internal ones, counted
  // from 1. Fractions are cut off, not rounded: 4.9 gives 4.
  EXPECT_EQ(ChooseComponents(ws, ParseVector("6 5 4.9 3 2 1", 6)).message(), "");
  EXPECT_EQ(ws.lattice.external_index, (std::array<int, 3>{6, 5, 4}));
  EXPECT_EQ(ws.lattice.internal_index, (std::array<int, 3>{3, 2, 1}));
  EXPECT_FALSE(ws.view.picture_up_to_date);

  Workspace five = MakeWorkspace(5, {{1, 0, 0}});
  // ParseVector takes only five tokens in five dimensions, so the typed 6 never arrives and the
  // last index is 0.
  EXPECT_EQ(ChooseComponents(five, ParseVector("1 2 3 4 5 6", 5)).message(), "");
  EXPECT_EQ(five.lattice.internal_index, (std::array<int, 3>{4, 5, 0}));  // five dimensions: no third internal axis
}

// The message names the first index that is out of range, after fractions are cut: 0.9 is reported
// as 0. A token that is missing or no number also reads as 0, and the upper bound is the
// dimension, so 6 is refused in five dimensions.
TEST(Editing, ChooseComponentsRefusesIndicesOutsideTheDimension) {
  struct Case { int dimension; const char* answer; const char* message; };
  const Case cases[] = {
      {6, "7 1 2 3 4 5", "Component index 7 is not within 1 to 6 !"},
      {6, "1 2 3 4 5", "Component index 0 is not within 1 to 6 !"},  // short answer
      {6, "1 2 -3 4 5 6", "Component index -3 is not within 1 to 6 !"},
      {6, "1 2 3 4 5 0.9", "Component index 0 is not within 1 to 6 !"},
      {5, "1 2 3 6 5", "Component index 6 is not within 1 to 5 !"},
      {5, "1 2 3 4 x", "Component index 0 is not within 1 to 5 !"},
  };
  for (const Case& c : cases) {
    Workspace ws = MakeWorkspace(c.dimension, {{1, 0, 0}});
    EXPECT_EQ(ChooseComponents(ws, ParseVector(c.answer, c.dimension)).message(), c.message) << c.answer;
    // A refused answer must leave the starting axes in place.
    EXPECT_EQ(ws.lattice.external_index, (std::array<int, 3>{1, 2, 3})) << c.answer;
    EXPECT_EQ(ws.lattice.internal_index, (std::array<int, 3>{4, 5, 6})) << c.answer;
  }
}

}  // namespace
}  // namespace orv

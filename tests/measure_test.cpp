/*
 * Checks the measuring commands and the pair searches beneath them against fixed answers and
 * against a slow reference. A test builds a workspace from Cartesian points, runs a command by
 * vector number, and compares the returned text, the connection list and the settings it may have
 * touched. The reference is a plain walk over all pairs in list order, which also fixes which of
 * several equal pairs counts as first. The faster searches must agree with it to the last bit and
 * in the same order. Refused, over-limit and stopped commands must leave the workspace as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "model/numbers.h"
#include "model/workspace.h"
#include "vectors/measure.h"

namespace orv {
namespace {

using Point = std::array<Real, 3>;

// A workspace whose vector i + 1 has lattice components and Cartesian point points[i].
std::unique_ptr<Workspace> WithPoints(const std::vector<Point>& points) {
  auto ws = std::make_unique<Workspace>();
  ResetWorkspace(*ws);
  std::vector<VectorEntry> entries(points.size());
  for (std::size_t n = 0; n < points.size(); ++n)
    for (int k = 0; k < 3; ++k) entries[n].c[k] = points[n][k];
  ws->store.BuildVectorList(entries, 3);
  // The coordinates are set by number and not by list position, because the list may run in
  // another order than the points. This needs the numbers to be 1 to points.size(), since number -
  // 1 indexes the points.
  for (VectorNode& v : ws->store.vectors) {
    const Point& p = points[v.number - 1];
    v.x = p[0], v.y = p[1], v.z = p[2];
  }
  return ws;
}

// Held as a std::string so that a literal can be joined to it with +; the messages are compared
// byte for byte.
const std::string kDegree = "\xF8";

// ---- The exhaustive searches, walking the list as the commands are defined ----

struct Closest {
  // Indices of 0 mean that no pair was found. The starting minimum is also the bound: a pair at
  // 111111 or more does not replace it, which matches the refusal text for such pictures.
  int i = 0, j = 0;
  Real min = 111111.0;
};

// The higher number i runs downwards from count, and its partners are the lower numbers that stand
// after it in the list. The order of this walk settles ties, so it must not be rearranged. Numbers
// above count are not taken as i.
Closest ShortestByWalk(const VectorStore& store, int count) {
  Closest out;
  for (int i = count; i >= 2; --i) {
    const VectorNode* p = nullptr;
    for (const VectorNode& node : store.vectors) {
      if (node.number == i) {
        // Until the node numbered i has been met, p is null and the nodes passed are skipped.
        p = &node;
      } else if (p && node.number < i) {
        Real d = PointDistance(p->x, p->y, p->z, node.x, node.y, node.z);
        // The strict comparison keeps the first of equal pairs, and a NaN distance fails it, so
        // such a pair is left out.
        if (out.min > d) out = {i, node.number, d};
      }
    }
  }
  return out;
}

// Uses the same walk order as the shortest search but collects every pair that fits. The pairs
// come out in the order in which the tiling must draw them, so a test can compare whole lists and
// not just sets.
std::vector<ConnectionNode> TilingByWalk(const VectorStore& store, int count, Real d0, Real tolerance, int colour) {
  std::vector<ConnectionNode> out;
  for (int i = count; i >= 2; --i) {
    const VectorNode* p = nullptr;
    for (const VectorNode& node : store.vectors) {
      if (node.number == i) {
        p = &node;
      } else if (p && node.number < i) {
        Real d = PointDistance(p->x, p->y, p->z, node.x, node.y, node.z);
        // The bound is inclusive: tolerance 0 accepts exact matches, a negative tolerance accepts
        // nothing, and a NaN difference is rejected.
        if (tolerance >= std::fabs(d - d0)) out.push_back({i, node.number, colour});
      }
    }
  }
  return out;
}

// Arrays compare with == element by element and print readably when an expectation fails; list
// order is kept.
std::vector<std::array<int, 3>> Triples(const std::vector<ConnectionNode>& list) {
  std::vector<std::array<int, 3>> out;
  for (const ConnectionNode& c : list) out.push_back({c.v1, c.v2, c.colour});
  return out;
}

// ---- Measurements ----

TEST(Measure, LengthsDistancesAndAngles) {
  struct Case {
    Point p, q;
    std::string length, distance, angle;
  };
  // The blank at the end of each text is part of the message. For example (3, 4, 12) has length
  // sqrt(9 + 16 + 144) = 13. A cosine of 0.002 gives 89.885 degrees, while 0.0009 is reported as
  // exactly 90.
  const Case cases[] = {
      {{1, 1, 0}, {0, 1, 0}, "1.4142 ", "1.0000 ", "45.000 " + kDegree},
      {{1, 0, 0}, {0, 1, 0}, "1.0000 ", "1.4142 ", "90.000 " + kDegree},
      {{1, 0, 0}, {-1, 0, 0}, "1.0000 ", "2.0000 ", "180.000 " + kDegree},
      {{1, 0, 0}, {1, 1, 0}, "1.0000 ", "1.0000 ", "45.000 " + kDegree},
      {{1, 0, 0}, {0.0009, 1, 0}, "1.0000 ", "1.4136 ", "90.000 " + kDegree},    // cosine within 0.001 of 0
      {{1, 0, 0}, {-0.0009, 1, 0}, "1.0000 ", "1.4149 ", "90.000 " + kDegree},
      {{1, 0, 0}, {0.002, 1, 0}, "1.0000 ", "1.4128 ", "89.885 " + kDegree},     // just outside: no longer right
      {{1, 0, 0}, {-0.002, 1, 0}, "1.0000 ", "1.4156 ", "90.115 " + kDegree},
      {{3, 4, 12}, {3, 4, 12}, "13.0000 ", "0.0000 ", "0.000 " + kDegree},
      {{-2, 0, 0}, {0, 0, 123.45678}, "2.0000 ", "123.4730 ", "90.000 " + kDegree},
  };
  for (const Case& c : cases) {
    auto ws = WithPoints({c.p, c.q});
    SCOPED_TRACE(c.length + "/" + c.distance + "/" + c.angle);
    Measurement length = ShowLength(*ws, 1), distance = ShowDistance(*ws, 1, 2), angle = ShowAngle(*ws, 1, 2);
    EXPECT_EQ(length.message, c.length);
    EXPECT_EQ(distance.message, c.distance);
    EXPECT_EQ(angle.message, c.angle);
    // Joining the prompt and the three refusals lets one comparison demand that all four are
    // empty.
    EXPECT_EQ(angle.prompt + angle.refusal.message() + length.refusal.message() + distance.refusal.message(), "");
  }
}

TEST(Measure, MetricsAreTheDefinedFormulas) {
  // Distances agree to the last bit in either direction; the right angle is the rounded constant.
  std::mt19937 rng(3);
  std::uniform_real_distribution<Real> any(-50, 50);
  for (int n = 0; n < 200; ++n) {
    Real a = any(rng), b = any(rng), c = any(rng), d = any(rng), e = any(rng), f = any(rng);
    // The comparison is exact on purpose: the searches may take a pair in either direction and
    // must still reach the same verdict at the edge of a tolerance.
    EXPECT_EQ(PointDistance(a, b, c, d, e, f), PointDistance(d, e, f, a, b, c));
    EXPECT_EQ(PointDistance(0, 0, 0, a, b, c), VectorLength(a, b, c));
  }
  // The constant has nine decimals and differs from half of pi by about 2e-10, so computing with
  // M_PI / 2 instead would fail this test.
  EXPECT_EQ(VectorAngle(1, 0, 0, 0, 0, 1), 1.570796327);
  EXPECT_EQ(VectorAngle(1, 0, 0, -1, 0, 0), 3.141592654);
  EXPECT_NEAR(VectorAngle(1, 0, 0, 1, std::sqrt(3.0), 0), M_PI / 3, 1e-15);
  // An obtuse angle is the rounded straight angle minus the acute one. Here the cosine is -1/2,
  // and the result lies about 4e-10 above the true 120 degrees, far outside the 1e-15 allowed.
  EXPECT_NEAR(VectorAngle(1, 0, 0, -1, std::sqrt(3.0), 0), 3.141592654 - M_PI / 3, 1e-15);
}

TEST(Measure, IndicesRunTogetherWhenWhole) {
  struct Case {
    std::array<Real, 6> c;
    int dimension;
    std::string text;
  };
  // The blank belongs to the component before it: one that is not whole gets one decimal and a
  // blank after it, a whole one gets neither. So -1.5, 10, 0 reads "-1.5 100", and 0.25 in last
  // place leaves a blank at the end.
  const Case cases[] = {
      {{2, -1, 0}, 3, "2-10"},
      {{0.5, 0.5, 0}, 3, "0.5 0.5 0"},
      {{1, 0, -1}, 3, "10-1"},
      {{-1.5, 10, -0.0}, 3, "-1.5 100"},
      {{0.04, -0.04, 12.75}, 3, "0.0 0.0 12.8 "},  // rounds to zero: no sign
      {{1, 0, 0, 0, 0, 0.25}, 6, "100000.2 "},
      {{9, 2, 3, 4, 5, 6}, 4, "9234"},  // only the first `dimension` components
  };
  for (const Case& c : cases) {
    auto ws = WithPoints({{0, 0, 0}, {0, 0, 0}});
    ws->settings.dimension = c.dimension;
    // All six components are stored whatever the dimension is, so the case with dimension 4 shows
    // that the display does the cutting. Components left out of a case are zero.
    for (int k = 0; k < 6; ++k) ws->store.SetComponent(*ws->store.FindVector(2), k, c.c[k]);
    Measurement m = ShowIndices(*ws, 2);
    EXPECT_EQ(m.message, c.text);
    EXPECT_EQ(m.refusal.message(), "");
  }
}

// ---- Refusals: a number that names no vector changes nothing ----

TEST(Measure, NumbersThatNameNoVectorAreRefused) {
  // Vector 1 lies at the origin, which gives the angle command a vector without length to refuse.
  auto ws = WithPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  ws->store.BuildConnectionList(std::vector<ConnectionNode>{{1, 2, 3}});
  // Both flags are set to the opposite of what a successful tiling leaves behind, so that a
  // refused command which went too far would show.
  ws->view.picture_up_to_date = true;
  ws->settings.show_connections = false;
  // The calls run from top to bottom while the table is being built, all on the same workspace, so
  // the checks after the loop cover their combined effect. Where both numbers are bad, as in -2
  // and 9, the first is the one named.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {ShowIndices(*ws, 4).refusal.message(), "No vector #4 !"},
      {ShowLength(*ws, 0).refusal.message(), "No vector #0 !"},
      {ShowAngle(*ws, 1, 9).refusal.message(), "No vector #9 !"},
      {ShowAngle(*ws, -2, 9).refusal.message(), "No vector #-2 !"},
      {ShowDistance(*ws, 7, 1).refusal.message(), "No vector #7 !"},
      {VertexTiling(*ws, 1, 5, 0.5, "3").message(), "No vector #5 !"},
      {VertexTiling(*ws, 6, 1, 0.5, "3").message(), "No vector #6 !"},
      {DeleteShorter(*ws, 4).message(), "No vector #4 !"},
      {DeleteLonger(*ws, 2001).message(), "No vector #2001 !"},
      {ShowAngle(*ws, 1, 2).refusal.message(), "Vector #1 has no length !"},
      {ShowAngle(*ws, 3, 1).refusal.message(), "Vector #1 has no length !"},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
  // The refused tilings passed 0.5; the tolerance is stored only once a command goes through.
  EXPECT_EQ(ws->settings.tiling_tolerance, 0.0007);
  EXPECT_EQ(ws->connection_count(), 1);
  EXPECT_TRUE(ws->view.picture_up_to_date);
  EXPECT_FALSE(ws->settings.show_connections);
  for (const VectorNode& v : ws->store.vectors) EXPECT_TRUE(v.active);

  EXPECT_EQ(ShowShortest(*WithPoints({})).refusal.message(), "Fewer than two vectors !");
  EXPECT_EQ(ShowShortest(*WithPoints({{1, 2, 3}})).refusal.message(), "Fewer than two vectors !");
  // The two points are 200000 apart, beyond the 111111 from which the search starts, so there are
  // two vectors but no pair to report.
  EXPECT_EQ(ShowShortest(*WithPoints({{0, 0, 0}, {2e5, 0, 0}})).refusal.message(), "No two vectors closer than 111111 !");
}

// ---- Shortest Connection ----

TEST(Measure, ShortestReportsTheFirstOfEqualPairs) {
  // A unit square: four edges at 1; i = 4 first, and for it j = 3 before j = 1.
  auto square = WithPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  Measurement m = ShowShortest(*square);
  EXPECT_EQ(m.prompt, "shortest between ");
  EXPECT_EQ(m.message, "4 & 3 : 1.000 ");
  EXPECT_EQ(m.refusal.message(), "");

  // Deleted vectors count; duplicates are at 0.
  auto twins = WithPoints({{5, 5, 5}, {0, 0, 0}, {0.25, 0, 0}, {5, 5, 5}, {9, 9, 9}});
  twins->store.FindVector(4)->active = false;
  EXPECT_EQ(ShowShortest(*twins).message, "4 & 1 : 0.000 ");
  EXPECT_EQ(ShowShortest(*WithPoints({{0, 0, 0}, {12.3456, 0, 0}})).message, "2 & 1 : 12.346 ");
}

// ---- Delete Shorter / Longer ----

TEST(Measure, DeleteByLengthKeepsTheReferenceLength) {
  // Lengths: #1 2, #2 1, #3 3, #4 2 (other direction), #5 0.5
  const std::vector<Point> points = {{2, 0, 0}, {0, 1, 0}, {0, 0, 3}, {0, -2, 0}, {0.3, 0.4, 0}};
  struct Case {
    bool shorter;
    int reference;
    std::vector<bool> active;  // of #1..#5
  };
  // Vectors exactly as long as the reference stay. With reference 1, of length 2, "shorter"
  // removes 2 and 5 but keeps 4, which has the same length in another direction.
  const Case cases[] = {
      {true, 5, {true, true, true, true, true}},   // the shortest deletes nothing
      {false, 3, {true, true, true, true, true}},  // the longest deletes nothing
      {true, 1, {true, false, true, true, false}},
      {false, 4, {true, true, false, true, true}},
      {false, 2, {false, true, false, false, true}},
  };
  for (const Case& c : cases) {
    auto ws = WithPoints(points);
    ws->view.picture_up_to_date = true;
    EXPECT_EQ((c.shorter ? DeleteShorter(*ws, c.reference) : DeleteLonger(*ws, c.reference)).message(), "");
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(ws->store.FindVector(n)->active, c.active[n - 1]) << "#" << n;
    // The picture is marked out of date even in the first two cases, where nothing was deleted.
    EXPECT_FALSE(ws->view.picture_up_to_date);
  }
  // Nothing is made active again; a deleted reference still measures.
  auto ws = WithPoints(points);
  ws->store.FindVector(3)->active = false;
  ws->store.FindVector(5)->active = false;
  // Vector 5 is itself inactive and has length 0.5. No vector is shorter, so the active ones stay,
  // and the inactive 3, though longer, is not brought back.
  EXPECT_EQ(DeleteShorter(*ws, 5).message(), "");
  EXPECT_FALSE(ws->store.FindVector(3)->active);
  EXPECT_FALSE(ws->store.FindVector(5)->active);
  EXPECT_TRUE(ws->store.FindVector(2)->active);
}

// ---- Vertex Tiling ----

TEST(Measure, TilingConnectsOneEdgeLength) {
  auto ws = WithPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  // Each entry goes in at the head, so the list runs opposite to the input. The pair 9 8 names
  // vectors that do not exist, and the tiling must carry it along unchanged.
  ws->store.BuildConnectionList(std::vector<ConnectionNode>{{1, 3, 2}, {9, 8, 300}});  // list: (9 8), (1 3)
  ws->settings.paper_colour = 1;  // contrast colour 4
  ws->view.picture_up_to_date = true;
  ws->settings.show_connections = false;

  // Vectors 1 and 2 are 1 apart, so with tolerance 0 the four sides match and the diagonals, at
  // 1.4142, do not. Leading blanks in the colour text are skipped.
  EXPECT_EQ(VertexTiling(*ws, 1, 2, 0, "  5").message(), "");
  // Rebuilt from the present ones in list order, then (4 3) (4 1) (3 2) (2 1): the last line is the head.
  using T = std::vector<std::array<int, 3>>;
  // Colour 300 comes back as 44 because only the low byte is kept: 300 - 256 = 44.
  EXPECT_EQ(Triples(ws->store.connections), (T{{2, 1, 5}, {3, 2, 5}, {4, 1, 5}, {4, 3, 5}, {1, 3, 2}, {9, 8, 44}}));
  EXPECT_EQ(ws->settings.tiling_tolerance, 0.0);
  EXPECT_TRUE(ws->settings.show_connections);
  EXPECT_FALSE(ws->view.picture_up_to_date);

  // Twice doubles them; the diagonals (first and second the same pair) are the pair itself and its twin.
  EXPECT_EQ(VertexTiling(*ws, 1, 2, 0, "").message(), "");
  // Existing lines are not compared with new ones: 6 present plus the same 4 sides again make 10.
  EXPECT_EQ(ws->connection_count(), 10);
  // Clearing first makes the next list hold the new lines alone.
  ws->store.ClearConnections();
  EXPECT_EQ(VertexTiling(*ws, 3, 1, 0.0007, "7").message(), "");
  EXPECT_EQ(Triples(ws->store.connections), (T{{3, 1, 7}, {4, 2, 7}}));
  EXPECT_EQ(ws->settings.tiling_tolerance, 0.0007);

  // The same vector twice: distance 0, so only coincident vectors (none here).
  ws->store.ClearConnections();
  // The reference distance is 0 and the nearest other vector is 1 away, so even a tolerance of 0.5
  // finds nothing.
  EXPECT_EQ(VertexTiling(*ws, 2, 2, 0.5, "").message(), "");
  EXPECT_EQ(ws->connection_count(), 0);
}

TEST(Measure, TilingStopsAtTheConnectionLimit) {
  // The square's four sides, on top of two present connections.
  auto ws = WithPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  const std::vector<ConnectionNode> present{{1, 3, 2}, {2, 4, 2}};
  ws->store.BuildConnectionList(present);
  // 2 present and 4 new lines make 6. A limit of 5 refuses the whole command and adds none of
  // them; a limit of 6 is met exactly and accepted.
  ws->connection_limit = 5;
  EXPECT_EQ(VertexTiling(*ws, 1, 2, 0.25, "").message(), "Too many connections: at most 5 !");
  EXPECT_EQ(ws->connection_count(), 2);
  EXPECT_EQ(ws->settings.tiling_tolerance, 0.0007);
  ws->connection_limit = 6;
  EXPECT_EQ(VertexTiling(*ws, 1, 2, 0.25, "").message(), "");
  EXPECT_EQ(ws->connection_count(), 6);

  // The searches stop at the bound, on the grid and over all pairs: 300
  // coincident points make 44 850 pairs.
  auto heap = WithPoints(std::vector<Point>(300, Point{0.5, 0.5, 0.5}));
  for (Real tolerance : {0.1, Real(INFINITY)}) {
    // Three entries are put in beforehand to show that a search which hits its bound empties the
    // result and does not leave old or partial pairs.
    std::vector<VectorPair> pairs(3);
    EXPECT_FALSE(PairsAtDistance(heap->store, 300, 0.0, tolerance, 44849, pairs)) << tolerance;
    EXPECT_TRUE(pairs.empty());
    // The count is 300 · 299 / 2 = 44850, and a bound equal to it still succeeds.
    EXPECT_TRUE(PairsAtDistance(heap->store, 300, 0.0, tolerance, 44850, pairs)) << tolerance;
    EXPECT_EQ(pairs.size(), 44850u);
  }
}

TEST(Measure, SearchesTakeInVectorsNumberedAboveTheCount) {
  // A pattern's numbers: 1, 6, 7 and 8 for four reflections.
  auto ws = WithPoints({{0, 0, 0}, {5, 0, 0}, {9, 0, 0}, {9.5, 0, 0}});
  // The head of the list holds the last point, so 8 is at 9.5 and 7 at 9, half a unit apart. With
  // a count of 4, a loop over the numbers 1 to 4 would meet just one of these vectors.
  const int numbers[] = {8, 7, 6, 1};  // list order, head first
  for (int n = 0; n < 4; ++n) ws->store.vectors[n].number = numbers[n];
  // The numbers were changed behind the store's back, so the index must be rebuilt before vectors
  // are looked up by number.
  ws->store.RebuildIndex();
  EXPECT_EQ(ShowShortest(*ws).message, "8 & 7 : 0.500 ");
  EXPECT_EQ(VertexTiling(*ws, 8, 7, 0, "3").message(), "");
  EXPECT_EQ(Triples(ws->store.connections), (std::vector<std::array<int, 3>>{{8, 7, 3}}));
}

TEST(Measure, TilingColourTakesTheLowByte) {
  // The number is cut to its low byte first, and a result above 15 gives way to the contrast
  // colour, 4 here. So 271 becomes 15, 300 becomes 44 and then 4, and -1 becomes 255 and then 4.
  // Blank text also gives 4, while text that is not a number counts as 0.
  const std::pair<std::string, int> cases[] = {
      {"", 4}, {"   ", 4}, {"5", 5}, {" 15", 15}, {"16", 4}, {"300", 4}, {"256", 0}, {"271", 15}, {"-1", 4}, {"red", 0}, {"0", 0},
  };
  for (const auto& [text, colour] : cases) {
    auto ws = WithPoints({{0, 0, 0}, {1, 0, 0}});
    ws->settings.paper_colour = 1;
    (void)VertexTiling(*ws, 1, 2, 0, text);
    // An assertion and not an expectation, since the next line reads the first connection.
    ASSERT_EQ(ws->connection_count(), 1);
    EXPECT_EQ(ws->store.connections[0].colour, colour) << "\"" << text << "\"";
  }
}

// ---- The grid searches against the exhaustive walk ----

// Points on a lattice of spacing `step` (exact and inexact doubles), with
// coincident points, a plane-only part and a few free points.
std::vector<Point> MixedPoints(unsigned seed, int count, Real step) {
  // The generator is local, so the same arguments give the same points again; the grid test relies
  // on this to rebuild its picture for each tiling.
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> cell(-4, 4);
  std::uniform_real_distribution<Real> free(-3, 3);
  std::vector<Point> out;
  for (int n = 0; n < count; ++n) {
    int kind = rng() % 10;
    // The test for an empty list avoids a remainder by zero. A first draw of kind 0 falls through
    // to an ordinary lattice point.
    if (kind == 0 && !out.empty()) out.push_back(out[rng() % out.size()]);  // a duplicate
    else if (kind == 1) out.push_back({free(rng), free(rng), free(rng)});
    else if (kind == 2) out.push_back({cell(rng) * step, cell(rng) * step, 0.0});
    else out.push_back({cell(rng) * step, cell(rng) * step, cell(rng) * step});
  }
  return out;
}

TEST(Measure, GridSearchesMatchTheWalk) {
  struct Case {
    unsigned seed;
    int count;
    Real step;
  };
  // The last case has two points, the fewest for which a closest pair exists.
  const Case cases[] = {{1, 300, 1.0}, {2, 400, 0.1}, {3, 250, 0.7}, {4, 60, 1.3}, {5, 400, 0.25}, {6, 2, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    auto ws = WithPoints(MixedPoints(c.seed, c.count, c.step));
    const int count = ws->vector_count();
    // Every seventh vector is made inactive, which must not change what the searches find.
    for (int n = 1; n <= count; n += 7) ws->store.FindVector(n)->active = false;

    const Closest want = ShortestByWalk(ws->store, count);
    VectorPair pair;
    // No distance is negative, so a search that failed to set d would be noticed.
    Real d = -1;
    ASSERT_TRUE(ClosestPair(ws->store, count, pair, d));
    EXPECT_EQ(pair.i, want.i);
    EXPECT_EQ(pair.j, want.j);
    EXPECT_EQ(d, want.min);
    EXPECT_EQ(ShowShortest(*ws).message,
              IntToTextBare(want.i) + " & " + IntToTextBare(want.j) + " : " + RealToText(want.min, 6, 3));

    // Reference pairs at lattice distances, coincident, free; tolerances 0, the
    // default, exactly the deviation of one pair, and wide.
    std::mt19937 rng(c.seed);
    for (int trial = 0; trial < 4; ++trial) {
      // The first trial takes the same vector twice, which makes the reference distance 0 and the
      // matches the coincident points.
      const int first = 1 + rng() % count, second = trial == 0 ? first : 1 + rng() % count;
      const VectorNode &a = *ws->store.FindVector(first), &b = *ws->store.FindVector(second);
      const Real d0 = PointDistance(a.x, a.y, a.z, b.x, b.y, b.z);
      const VectorNode &e = *ws->store.FindVector(1 + rng() % count), &f = *ws->store.FindVector(1 + rng() % count);
      const Real edge = std::fabs(PointDistance(e.x, e.y, e.z, f.x, f.y, f.z) - d0);
      // The value edge must just accept the pair e and f, and the next double below it must just
      // reject them, unless edge is already 0. This catches a search that rounds differently from
      // the walk. With -0.1 nothing may match.
      for (Real tolerance : {0.0, 0.0007, edge, std::nextafter(edge, 0.0), 0.9, -0.1}) {
        // A tiling adds to the connection list, so each tolerance starts from a fresh workspace.
        auto tiled = WithPoints(MixedPoints(c.seed, c.count, c.step));
        tiled->store.BuildConnectionList(std::vector<ConnectionNode>{{2, 1, 3}});
        // The line already present goes first, because the command rebuilds the list from the
        // present lines before adding its own.
        std::vector<ConnectionNode> want_lines{{2, 1, 3}};
        for (const ConnectionNode& n : TilingByWalk(tiled->store, count, d0, tolerance, 6)) want_lines.push_back(n);
        ASSERT_EQ(VertexTiling(*tiled, first, second, tolerance, "6").message(), "");
        VectorStore expected;
        expected.BuildConnectionList(want_lines);
        ASSERT_EQ(Triples(tiled->store.connections), Triples(expected.connections))
            << first << " " << second << " tolerance " << tolerance;
      }
    }
  }
}

TEST(Measure, GridSearchesHandleUnboundedPoints) {
  // Far-apart and non-finite points take no part; the walk agrees.
  auto ws = WithPoints({{1e300, 0, 0}, {-1e300, 0, 0}, {0, 0, 0}, {NAN, 0, 0}, {0, INFINITY, 0}, {0, 0, 1e-300}});
  // Vectors 3 and 6, at most 1e-300 apart, are the one pair below the starting bound; the others
  // are hugely far apart or have no usable distance.
  const Closest want = ShortestByWalk(ws->store, 6);
  VectorPair pair;
  Real d = 0;
  ASSERT_TRUE(ClosestPair(ws->store, 6, pair, d));
  EXPECT_EQ(pair.i, want.i);
  EXPECT_EQ(pair.j, want.j);
  EXPECT_EQ(d, want.min);
  for (Real tolerance : {0.0, 1e-300, Real(INFINITY)}) {
    std::vector<VectorPair> got = PairsAtDistance(ws->store, 6, 0.0, tolerance);
    std::vector<ConnectionNode> walk = TilingByWalk(ws->store, 6, 0.0, tolerance, 0);
    // The sizes must agree before the loop may index both lists. The pairs are then compared in
    // the order found, without going through a store.
    ASSERT_EQ(got.size(), walk.size()) << tolerance;
    for (std::size_t n = 0; n < got.size(); ++n) {
      EXPECT_EQ(got[n].i, walk[n].v1);
      EXPECT_EQ(got[n].j, walk[n].v2);
    }
  }
}


// Points the old grid filled its cells with, at small sizes: on a slanted
// line, on a dense plane, a few points each repeated, a dense cloud, and a
// pile of one point beside a few others.
std::vector<Point> Arranged(int kind, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<Real> unit(0, 1);
  std::vector<Point> out;
  switch (kind) {
    case 0:
      for (int n = 0; n < 300; ++n) {
        // For every third n the parameter is the whole number n / 3; the others get a random
        // fraction, so regular and irregular gaps mix along the line.
        const Real t = n % 3 == 0 ? n / 3 : n + unit(rng);  // some steps exact
        out.push_back({0.1 * t, 0.2 * t, 0.3 * t});
      }
      break;
    case 1:
      // 17 by 17 values give 289 points in one slanted plane.
      for (int p = -8; p <= 8; ++p)
        for (int q = -8; q <= 8; ++q) out.push_back({p * 0.3, p * 0.1 + q * 0.2, q * 0.1});
      break;
    case 2:
      // The outer variable does not enter the coordinates and just repeats: 15 distinct points on
      // a line, each 15 times.
      for (int p = -7; p <= 7; ++p)
        for (int q = -7; q <= 7; ++q) out.push_back({0, q * 0.2, q * 0.1});
      break;
    case 3:
      for (int n = 0; n < 300; ++n) out.push_back({unit(rng), unit(rng), unit(rng)});
      break;
    default:
      out.assign(40, Point{0.25, -0.5, 0});
      // The x value alternates between 0.25 and 1.25. The first of these eight points falls on the
      // pile, which therefore holds 41.
      for (int n = 0; n < 8; ++n) out.push_back({0.25 + n % 2, -0.5, n * 0.125});
      // Shuffling spreads the pile over the numbers, so equal distances do not come from
      // neighbours in the list alone.
      std::shuffle(out.begin(), out.end(), rng);
  }
  return out;
}

TEST(Measure, SearchesMatchTheWalkOnEveryArrangement) {
  for (int kind = 0; kind < 5; ++kind) {
    SCOPED_TRACE("arrangement " + std::to_string(kind));
    const std::vector<Point> points = Arranged(kind, 7 + kind);
    auto ws = WithPoints(points);
    const int count = ws->vector_count();
    const Closest want = ShortestByWalk(ws->store, count);
    EXPECT_EQ(ShowShortest(*ws).message,
              IntToTextBare(want.i) + " & " + IntToTextBare(want.j) + " : " + RealToText(want.min, 6, 3));
    // Neighbours, across the arrangement, the same point twice, a random pair.
    std::mt19937 rng(kind);
    const std::pair<int, int> references[] = {{1, 2}, {1, count}, {3, 3}, {1 + int(rng() % count), 1 + int(rng() % count)}};
    for (const auto& [first, second] : references)
      for (Real tolerance : {0.0, 0.0007, 0.3}) {
        auto tiled = WithPoints(points);
        const VectorNode &a = *tiled->store.FindVector(first), &b = *tiled->store.FindVector(second);
        const Real d0 = PointDistance(a.x, a.y, a.z, b.x, b.y, b.z);
        // The expected list passes through a store too, so both sides have the same head-first
        // order.
        VectorStore expected;
        expected.BuildConnectionList(TilingByWalk(tiled->store, count, d0, tolerance, 6));
        ASSERT_EQ(VertexTiling(*tiled, first, second, tolerance, "6").message(), "");
        ASSERT_EQ(Triples(tiled->store.connections), Triples(expected.connections))
            << first << " " << second << " tolerance " << tolerance;
      }
  }
}

// Pictures large enough that the points are sorted in buckets, a crowded
// bucket once more, and points that share a cell of the curve split by
// their median: the searches still find what the walk finds.
TEST(Measure, SearchesMatchTheWalkOnLargerPictures) {
  std::mt19937 rng(31);
  std::uniform_real_distribution<Real> unit(0, 1);
  // The generator is captured by reference and shared, so adding, removing or reordering pictures
  // changes the points of the later ones.
  auto cloud = [&](int n, Real side) {
    std::vector<Point> out;
    for (int k = 0; k < n; ++k) out.push_back({side * unit(rng), side * unit(rng), side * unit(rng)});
    return out;
  };
  std::vector<std::vector<Point>> pictures;
  pictures.push_back(cloud(2000, 10));  // buckets of a few hundred
  std::vector<Point> crowded = cloud(1800, 0.5);  // one bucket of thousands
  for (const Point& p : cloud(300, 10)) crowded.push_back(p);
  // The list grows during the loop, so a copy may be copied again and piles of more than two can
  // form.
  for (int k = 0; k < 200; ++k) crowded.push_back(crowded[rng() % crowded.size()]);  // coincident piles
  pictures.push_back(crowded);
  std::vector<Point> sheet;
  // The remainder and the quotient lay out 40 columns by 50 rows with unit spacing, full of equal
  // distances.
  for (int k = 0; k < 2000; ++k) sheet.push_back({Real(k % 40), Real(k / 40), 0});
  pictures.push_back(sheet);
  std::vector<Point> one_cell = cloud(1500, 1e-3);  // far apart from one point: a cell for all
  one_cell.push_back({1e5, 0, 0});
  pictures.push_back(one_cell);

  for (std::size_t kind = 0; kind < pictures.size(); ++kind) {
    SCOPED_TRACE("picture " + std::to_string(kind));
    auto ws = WithPoints(pictures[kind]);
    const int count = ws->vector_count();
    const Closest want = ShortestByWalk(ws->store, count);
    EXPECT_EQ(ShowShortest(*ws).message,
              IntToTextBare(want.i) + " & " + IntToTextBare(want.j) + " : " + RealToText(want.min, 6, 3));
    for (const auto& [first, second, tolerance] : {std::tuple{1, 2, 0.0007}, std::tuple{5, 9, 0.2}}) {
      auto tiled = WithPoints(pictures[kind]);
      const VectorNode &a = *tiled->store.FindVector(first), &b = *tiled->store.FindVector(second);
      // The sheet is searched for its unit spacing in both passes; vectors 5 and 9 would give 4
      // instead.
      const Real d0 = kind == 2 ? 1.0 : PointDistance(a.x, a.y, a.z, b.x, b.y, b.z);
      VectorStore expected;
      expected.BuildConnectionList(TilingByWalk(tiled->store, count, d0, tolerance, 6));
      std::vector<VectorPair> got;
      // The search is called directly and without a bound, because the tight cluster yields very
      // many pairs: its 1500 points all lie within 0.2 of each other, which alone makes 1124250.
      ASSERT_TRUE(PairsAtDistance(tiled->store, count, d0, tolerance, SIZE_MAX, got));
      std::vector<ConnectionNode> lines;
      for (const VectorPair& pair : got) lines.push_back({pair.i, pair.j, 6});
      VectorStore found;
      found.BuildConnectionList(lines);
      ASSERT_EQ(Triples(found.connections), Triples(expected.connections)) << first << " " << second;
    }
  }
}

TEST(Measure, CoincidentPilesAreCountedAgainstTheLimit) {
  // 60 points 30 times over: 60 · C(30, 2) = 26 100 pairs at distance 0,
  // 900 between each two neighbouring piles (59 · 900 = 53 100 at one step).
  std::vector<Point> points;
  // The copy number is the outer loop, so vector 61 is the second copy of vector 1 and the pair
  // gives a reference distance of exactly 0.
  for (int copy = 0; copy < 30; ++copy)
    for (int n = 0; n < 60; ++n) points.push_back({0, n * 0.2, n * 0.1});
  auto ws = WithPoints(points);
  ws->connection_limit = 26099;
  EXPECT_EQ(VertexTiling(*ws, 1, 61, 0, "").message(), "Too many connections: at most 26099 !");
  EXPECT_EQ(ws->connection_count(), 0);
  ws->connection_limit = 26100;
  EXPECT_EQ(VertexTiling(*ws, 1, 61, 0, "").message(), "");
  EXPECT_EQ(ws->connection_count(), 26100);
  std::vector<VectorPair> pairs;
  // The reference is one step along the line, about 0.2236. The bound is one less than the 53100
  // pairs there, so the search must give up and return an empty list.
  EXPECT_FALSE(PairsAtDistance(ws->store, 1800, PointDistance(0, 0, 0, 0, 0.2, 0.1),
                               0.0001, 53099, pairs));
  EXPECT_TRUE(pairs.empty());
}

// Says stop after `steps` reports; counts them.
class StopAfter final : public Progress {
 public:
  explicit StopAfter(int steps) : left_(steps) {}
  // Returning true lets the search go on. The check on done and total runs at every report.
  bool Step(int64_t done, int64_t total) override {
    EXPECT_LE(done, total);
    ++calls;
    // The count is tested before it is lowered: with 2 the answers are true, true, false, which
    // makes three calls.
    return left_-- > 0;
  }
  int calls = 0;

 private:
  int left_;
};

TEST(Measure, StoppedSearchesChangeNothing) {
  std::vector<Point> points;
  std::mt19937 rng(3);
  std::uniform_real_distribution<Real> box(0, 20);
  for (int n = 0; n < 6000; ++n) points.push_back({box(rng), box(rng), box(rng)});
  // With 0 the search is stopped at its first report, with 2 at its third, when some work has
  // already been done.
  for (int steps : {0, 2}) {
    auto ws = WithPoints(points);
    ws->store.BuildConnectionList(std::vector<ConnectionNode>{{2, 1, 3}});
    ws->settings.tiling_tolerance = 0.0007;
    ws->settings.show_connections = false;
    ws->view.picture_up_to_date = true;
    StopAfter stop(steps);
    EXPECT_TRUE(VertexTiling(*ws, 1, 2, 0.5, "4", stop).stopped()) << steps;
    // One call more than the permitted steps means that the search asked no further after being
    // told to stop.
    EXPECT_EQ(stop.calls, steps + 1);
    EXPECT_EQ(Triples(ws->store.connections), (std::vector<std::array<int, 3>>{{2, 1, 3}}));
    EXPECT_EQ(ws->settings.tiling_tolerance, 0.0007);
    EXPECT_FALSE(ws->settings.show_connections);
    EXPECT_TRUE(ws->view.picture_up_to_date);

    StopAfter stop_shortest(0);
    const Measurement shortest = ShowShortest(*ws, stop_shortest);
    EXPECT_TRUE(shortest.refusal.stopped());
    // A stopped measurement carries neither prompt nor message, so a half-finished minimum is not
    // shown.
    EXPECT_EQ(shortest.message + shortest.prompt, "");
  }
  // Left to run, the same searches report as they go and finish.
  auto ws = WithPoints(points);
  // The allowance is far larger than the number of reports, so these searches run to their end.
  StopAfter never(1 << 30);
  EXPECT_EQ(VertexTiling(*ws, 1, 2, 0.5, "4", never).message(), "");
  EXPECT_GT(never.calls, 0);
  EXPECT_EQ(ShowShortest(*ws, never).refusal.message(), "");
}

}  // namespace
}  // namespace orv

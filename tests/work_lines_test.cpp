// Work lines: number forms, the free-format reader, section search, and the
// duplicate and edge merges.
#include "files/work_lines.h"
#include "model/text_scanner.h"
#include "tests/oracles.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace orv {
namespace {

// The full form puts a blank where a minus would stand, so " 1.0000000000000000E+00" and its
// negative neighbour are both 23 characters long and columns line up.
TEST(WorkLines, ComponentForms) {
  struct Case {
    Real v;
    NumberForm form;
    std::string text;
  };
  const std::vector<Case> cases = {
      {2.5, NumberForm::kFixed, "2.50"},
      {0.333, NumberForm::kFixed, "0.33"},
      {-1, NumberForm::kFixed, "-1.00"},
      {123.456, NumberForm::kFixed, "123.46"},  // wider when the number needs it
      {0.5, NumberForm::kSymmetry, "0.5000"},
      {-12.34567, NumberForm::kSymmetry, "-12.3457"},
      {1, NumberForm::kFull, " 1.0000000000000000E+00"},
      {-0.25, NumberForm::kFull, "-2.5000000000000000E-01"},
  };
  for (const Case& c : cases) EXPECT_EQ(ComponentText(c.v, c.form), c.text) << c.v;
}

// One digit before the point and 16 after it make 17 significant digits, enough to tell any two
// doubles apart. That is why the comparison below is exact and not a near one.
TEST(WorkLines, FullPrecisionReadsBackTheSameReal) {
  for (Real v : {0.1, 1.0 / 3, -2.0 / 7, 1e-300, -123456.789012345, 6.02214076e23}) {
    std::string text = ComponentText(v, NumberForm::kFull);
    // At least, not exactly, 23: the exponent of 1e-300 takes three digits, which makes its text
    // one longer.
    EXPECT_GE(text.size(), 23u);
    TextScanner in(text);
    Real back = 0;
    ASSERT_TRUE(in.ReadReal(back)) << text;
    EXPECT_EQ(back, v) << text;
  }
}

TEST(WorkLines, LinesAsWritten) {
  VectorEntry e{{1, 0, -1, 0, 0.5, 7}, 15};
  EXPECT_EQ(VectorLine(e, 6, NumberForm::kFixed), "1.00 0.00 -1.00 0.00 0.50 7.00 15\r\n");
  // Dimension 3 writes the first three components only. The colour still comes last, so a reader
  // must be given the same dimension to find it.
  EXPECT_EQ(VectorLine(e, 3, NumberForm::kSymmetry), "1.0000 0.0000 -1.0000 15\r\n");
  EXPECT_EQ(ConnectionLine(2, 3, 4), "2 3 4\r\n");
  // INT_MIN has no positive counterpart in an int, so a writer that negates first and then prints
  // digits would overflow here.
  EXPECT_EQ(ConnectionLine(INT_MIN, INT_MAX, -1), "-2147483648 2147483647 -1\r\n");
  EXPECT_EQ(EdgeLine(5, 1), "5 1\r\n");
  // Numbers the quick path leaves to printf (too large, a rounding tie, not
  // a number) amid those it writes, each form: the same as each on its own.
  const VectorEntry mixed{{1e20, 0.125, -0.004, NAN, -1e300, 123456789.0}, INT_MIN};
  for (NumberForm form : {NumberForm::kFixed, NumberForm::kSymmetry, NumberForm::kFull}) {
    std::string want;
    // Each component is followed by one blank, the last included, so the colour joins on directly.
    // Comparing text also lets NaN be checked, which as a number equals nothing.
    for (Real c : mixed.c) want += ComponentText(c, form) + " ";
    EXPECT_EQ(VectorLine(mixed, 6, form), want + "-2147483648\r\n");
  }
}

TEST(WorkLines, RebuildFromLinesKeepsTheRoundingOfTheirForm) {
  // The same three numbers go out once with two decimals and once in full: the first entry must
  // come back rounded, -2/3 as -0.67, the second bit for bit.
  const VectorEntry copy{{0.333, 0.5, -2.0 / 3}, 3};
  const VectorEntry fresh{{0.333, 0.5, -2.0 / 3}, 271};  // colour keeps its low byte
  std::string text = VectorLine(copy, 3, NumberForm::kFixed) + VectorLine(fresh, 3, NumberForm::kFull);
  auto v = ReadVectorLines(text, 3);
  ASSERT_TRUE(v);
  ASSERT_EQ(v->size(), 2u);
  EXPECT_EQ((*v)[0].c[0], 0.33);
  EXPECT_EQ((*v)[0].c[1], 0.5);
  EXPECT_EQ((*v)[0].c[2], -0.67);
  EXPECT_EQ((*v)[0].colour, 3);
  EXPECT_EQ((*v)[1].c[0], 0.333);
  EXPECT_EQ((*v)[1].c[2], -2.0 / 3);
  // 271 is 256 + 15, so the low byte leaves 15.
  EXPECT_EQ((*v)[1].colour, 15);

  // The third argument is the number of lines wanted: 1 of the 2 is enough and the rest is left
  // alone, while asking for 3 fails as a whole. Without it the text is read to its end.
  EXPECT_EQ(ReadVectorLines(text, 3, 1)->size(), 1u);
  EXPECT_FALSE(ReadVectorLines(text, 3, 3));                   // a line short
  EXPECT_FALSE(ReadVectorLines("1 2 3 4\r\n1 2\r\n", 3));     // a number short
  EXPECT_FALSE(ReadVectorLines("1 2 x 4\r\n", 3));
  // Blank text is a valid empty list, which callers can tell from the false result of a malformed
  // line.
  EXPECT_EQ(ReadVectorLines("  \r\n", 3)->size(), 0u);

  // 260 is 256 + 4, so colour 4 comes back. The blank line at the end adds no entry and is no
  // error.
  auto c = ReadConnectionLines(ConnectionLine(1, 2, 14) + ConnectionLine(3, 1, 260) + " \r\n");
  ASSERT_TRUE(c);
  ASSERT_EQ(c->size(), 2u);
  EXPECT_EQ((*c)[1].v1, 3);
  EXPECT_EQ((*c)[1].v2, 1);
  EXPECT_EQ((*c)[1].colour, 4);
  EXPECT_FALSE(ReadConnectionLines("1 2\r\n"));
  auto e = ReadEdgeLines(EdgeLine(1, 2) + EdgeLine(2, 5));
  ASSERT_TRUE(e);
  ASSERT_EQ(e->size(), 2u);
  EXPECT_EQ((*e)[1].b, 5);
}

TEST(TextScanner, FreeFormatNumbers) {
  // Line ends, empty lines and tabs part numbers just as blanks do. A leading plus, a missing
  // digit on either side of the point and either case of the exponent letter are accepted.
  TextScanner in("  1.5e2\r\n\r\n -3 +4 .5 7. 1E-3\t-2.5E+01 12 -7 +8 x");
  std::vector<Real> reals;
  Real r = 0;
  for (int k = 0; k < 7; ++k) {
    ASSERT_TRUE(in.ReadReal(r)) << k;
    reals.push_back(r);
  }
  EXPECT_EQ(reals, (std::vector<Real>{150, -3, 4, 0.5, 7, 0.001, -25}));
  int i = 0;
  ASSERT_TRUE(in.ReadInt(i));
  EXPECT_EQ(i, 12);
  ASSERT_TRUE(in.ReadInt(i));
  EXPECT_EQ(i, -7);
  ASSERT_TRUE(in.ReadInt(i));
  EXPECT_EQ(i, 8);
  // The x stops both kinds of read, and the failed ReadInt must not disturb the 8 read before it.
  EXPECT_FALSE(in.ReadInt(i));
  EXPECT_FALSE(in.ReadReal(r));
  EXPECT_EQ(i, 8);  // a failed read leaves the value
}

// "1.5x" and "1,5" begin with a good number and are still refused: a number has to fill its whole
// word.
TEST(TextScanner, RefusesWhatIsNoNumber) {
  for (const char* text : {"", "   \r\n", "abc", "1.5x", "inf", "nan", "+-1", "--1", "1,5", "e5"}) {
    Real r = 0;
    EXPECT_FALSE(TextScanner(text).ReadReal(r)) << text;
  }
  // "1.0" and "1e3" would pass as reals but are no integers, and 99999999999 does not fit a 32-bit
  // int, which must fail and not wrap.
  for (const char* text : {"", "1.0", "1e3", "99999999999", "+-1", "$1F", "3;"}) {
    int i = 0;
    EXPECT_FALSE(TextScanner(text).ReadInt(i)) << text;
  }
}

TEST(TextScanner, LinesAndSkips) {
  TextScanner in("12 rest\r\nicosa hed.opr  \r\nlast");
  int i = 0;
  ASSERT_TRUE(in.ReadInt(i));
  // ReadInt stops right behind the 12, so SkipLine is needed to drop " rest" and its line end
  // before whole lines are read.
  in.SkipLine();
  EXPECT_EQ(in.ReadLine(), "icosa hed.opr  ");
  EXPECT_EQ(in.ReadLine(), "last");
  EXPECT_EQ(in.ReadLine(), "");  // at the end nothing more
  EXPECT_TRUE(in.OnlyBlanksLeft());
}

TEST(TextScanner, WordsPartedByEveryControlByteOrOnlyByBlanksTabsAndLineEnds) {
  using Separators = TextScanner::Separators;
  // The length is given because the text holds a zero byte, at which a plain C string would end.
  // The literal is split after \x01 since the b would otherwise be read as another hex digit.
  const std::string text("a\x01" "b \t c\r\r\n\x00" "d\vx\r\n\n e\r", 20);
  struct Case {
    // In "c\r\r\n" the first CR is followed by a CR, not by LF, so with kBlankTab it stays in the
    // word "c\r"; the second belongs to the line end.
    Separators separators;
    std::vector<std::string> words;
  } cases[] = {
      {Separators::kControl, {"a", "b", "c", "d", "x", "e"}},
      // A CR ends a line only before LF or at the end of the text.
      {Separators::kBlankTab, {"a\x01" "b", "c\r", std::string("\x00" "d\vx", 4), "e"}},
  };
  for (const Case& c : cases) {
    TextScanner in(text, 0, c.separators);
    std::vector<std::string> words;
    for (std::string_view w; in.ReadWord(w);) words.emplace_back(w);
    EXPECT_EQ(words, c.words);
    EXPECT_TRUE(in.OnlyBlanksLeft());
  }
}

// The result is the offset just behind the line that holds the header, so the one character taken
// there tells which line matched.
TEST(FindSection, FirstLineFromTheTopThatContainsTheHeader) {
  const std::string text = "x [b] y\r\n1\r\n[a]\r\n2\r\n[b]\r\n3\r\n[c]";
  EXPECT_EQ(text.substr(FindSection(text, "[b]"), 1), "1");  // anywhere in a line
  EXPECT_EQ(text.substr(FindSection(text, "[a]"), 1), "2");
  // Found with nothing after it gives the text's size, kept apart from npos for not found.
  EXPECT_EQ(FindSection(text, "[c]"), text.size());          // the last line, no line end
  EXPECT_EQ(FindSection(text, "[d]"), std::string::npos);
  EXPECT_EQ(FindSection("", "[a]"), std::string::npos);

  // Only the first 255 characters of a line count.
  const std::string late = std::string(253, ' ') + "[a]\n1\n" + std::string(252, ' ') + "[a]\n2\n";
  // Behind 253 blanks the closing bracket is character 256 and is cut off; behind 252 it is
  // character 255 and the header counts.
  EXPECT_EQ(late.substr(FindSection(late, "[a]"), 1), "2");
}

std::vector<VectorEntry> Vectors(std::initializer_list<std::initializer_list<Real>> rows) {
  std::vector<VectorEntry> out;
  for (auto row : rows) {
    VectorEntry e;
    int k = 0;
    for (Real v : row) e.c[k++] = v;
    // Taken before the push, so the first row gets 0 and each colour is its row's index.
    e.colour = static_cast<int>(out.size());  // tells which line survived
    out.push_back(e);
  }
  return out;
}

std::vector<int> Colours(const std::vector<VectorEntry>& v) {
  std::vector<int> out;
  for (const VectorEntry& e : v) out.push_back(e.colour);
  return out;
}

// Entries are equal when no component differs by more than 0.01, and only kept entries are
// compared against. The vector (0.505, 0.495, 0.015) is 0.015 from the first in its third
// component, but within 0.005 of the second throughout, so it goes.
TEST(MergeDuplicates, KeepsTheFirstOfEachGroupInOrder) {
  struct Case {
    std::vector<VectorEntry> in;
    std::vector<int> kept;
  };
  const Real nan = std::numeric_limits<Real>::quiet_NaN();
  const std::vector<Case> cases = {
      {Vectors({{1, 0, 0}, {1.005, 0, 0}}), {0}},
      {Vectors({{1, 0, 0}, {1.02, 0, 0}}), {0, 1}},
      {Vectors({{1, 2, 3}, {0, 0, 1}, {1, 2, 3}}), {0, 1}},                   // A B A
      {Vectors({{0, 0, 0}, {0.01, -0.01, 0.01}}), {0}},                       // the limit counts as equal
      {Vectors({{0, 0, 0}, {0.0075, 0, 0}, {0.015, 0, 0}}), {0, 2}},          // no chaining through the dropped
      {Vectors({{0.5, 0.5, 0}, {0.5, 0.5, 0.02}, {0.505, 0.495, 0.015}}), {0, 1}},
      {Vectors({{nan, 0, 0}, {nan, 0, 0}, {1, 1, 1}}), {0, 1, 2}},            // NaN equals nothing
      {Vectors({{1e300, 0, 0}, {1e300, 0, 0.001}, {-1e300, 0, 0}}), {0, 2}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    std::vector<VectorEntry> v = c.in;
    MergeDuplicates(v, 3);
    EXPECT_EQ(Colours(v), c.kept) << ::testing::PrintToString(Colours(c.in));
  }
}

// Row 1 differs from row 0 only in the sixth component, which dimension 5 ignores, so it goes; row
// 2 differs in the fifth and stays.
TEST(MergeDuplicates, OnlyTheFirstDimensionComponentsCount) {
  std::vector<VectorEntry> v = Vectors({{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 7}, {1, 2, 3, 4, 9, 6}});
  MergeDuplicates(v, 5);
  EXPECT_EQ(Colours(v), (std::vector<int>{0, 2}));
}

TEST(MergeDuplicates, AgreesWithThePairwiseMergeOnRandomInput) {
  // The fixed seed makes a failing round come up again on the next run.
  std::mt19937 rng(20240611);
  // Values on and around the 0.01 steps, and values anywhere in a small range,
  // so that pairs fall on both sides of whatever cell walls a fast merge uses.
  const std::vector<Real> nudges = {0, 0, 1e-12, -1e-12, 0.005, -0.005, 0.0099999, 0.0100001, -0.01, 0.01};
  for (int dimension : {3, 5, 6}) {
    for (int round = 0; round < 20; ++round) {
      std::uniform_int_distribution<int> step(-6, 6), pick(0, static_cast<int>(nudges.size()) - 1);
      std::uniform_int_distribution<int> kind(0, 3);
      std::uniform_real_distribution<Real> anywhere(-0.06, 0.06);
      std::vector<VectorEntry> in(600);
      for (std::size_t i = 0; i < in.size(); ++i) {
        // The kind is drawn once per vector, not per component, so vectors on the same grid meet
        // often enough to give real duplicates.
        const int k_of_vector = kind(rng);
        for (int k = 0; k < dimension; ++k) {
          if (k_of_vector == 3) {
            in[i].c[k] = anywhere(rng);
          } else {
            const Real unit = k_of_vector == 0 ? 0.01 : (k_of_vector == 1 ? 0.03 : 0.5);
            // A step of 3 at unit 0.01 gives 0.03; nudged by 0.0099999 it is still equal to the
            // plain 0.03, nudged by 0.0100001 it no longer is.
            in[i].c[k] = step(rng) * unit + nudges[pick(rng)];
          }
        }
        // With the index as colour, the comparison below checks which entries survive and their
        // order, not just how many.
        in[i].colour = static_cast<int>(i);
      }
      std::vector<VectorEntry> fast = in;
      MergeDuplicates(fast, dimension);
      ASSERT_EQ(Colours(fast), Colours(oracle::PairwiseMerge(in, dimension)))
          << "dimension " << dimension << ", round " << round;
    }
  }
}

// The edge that stays keeps the direction and place of its first appearance: (3, 4) remains and
// (4, 3) goes.
TEST(MergeEdges, RepeatsInEitherDirectionGo) {
  std::vector<Edge> edges = {{1, 2}, {2, 1}, {3, 4}, {1, 2}, {4, 3}, {2, 3}, {5, 5}, {5, 5}};
  MergeEdges(edges);
  std::vector<std::pair<int, int>> got;
  for (const Edge& e : edges) got.emplace_back(e.a, e.b);
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{1, 2}, {3, 4}, {2, 3}, {5, 5}}));
}

TEST(MergeEdges, DegenerateEdgeRepeatsAnyKeptEdgeAtItsPoint) {
  // (a, b) repeats a kept (c, d) when both a and b are in {c, d}.
  using Pairs = std::vector<std::pair<int, int>>;
  struct Case {
    Pairs in, kept;
  };
  // The rule is not symmetric, so the order of the input decides the result and sorting the edges
  // first would change it. In the last case the kept (2, 3) and (2, 1) touch points 1, 2 and 3, so
  // all three degenerate edges go.
  const Case cases[] = {
      {{{1, 2}, {1, 1}}, {{1, 2}}},                  // after (p, q)
      {{{1, 2}, {2, 2}}, {{1, 2}}},                  // after (q, p) read backwards
      {{{1, 1}, {1, 2}}, {{1, 1}, {1, 2}}},          // before: (1, 2) has 2 outside {1}
      {{{3, 4}, {1, 1}, {4, 4}, {5, 5}}, {{3, 4}, {1, 1}, {5, 5}}},
      {{{2, 3}, {2, 1}, {1, 1}, {3, 3}, {2, 2}}, {{2, 3}, {2, 1}}},
  };
  for (const Case& c : cases) {
    std::vector<Edge> edges;
    for (auto [a, b] : c.in) edges.push_back({a, b});
    MergeEdges(edges);
    Pairs got;
    for (const Edge& e : edges) got.emplace_back(e.a, e.b);
    EXPECT_EQ(got, c.kept);
  }
}

// FaceEdges appends, so the second call leaves the first face's edges in place. A face of one
// corner closes on itself as (7, 7).
TEST(FaceEdges, ClosesTheCycle) {
  std::vector<Edge> out;
  FaceEdges(std::vector<int>{1, 2, 5}, out);
  FaceEdges(std::vector<int>{7}, out);
  std::vector<std::pair<int, int>> got;
  for (const Edge& e : out) got.emplace_back(e.a, e.b);
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{1, 2}, {2, 5}, {5, 1}, {7, 7}}));
}

}  // namespace
}  // namespace orv

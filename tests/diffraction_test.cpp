// Diffraction patterns: reading, the filters, the radius of a reflection and
// the picture they make.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "diffraction/pattern.h"
#include "lattice/bases.h"
#include "model/text_scanner.h"
#include "print/page_text.h"
#include "shell/viewer.h"
#include "tests/support.h"

namespace orv {
namespace {

std::string Pattern(const std::string& data, const std::string& head = "[DIMENSION]\n3\n[LATTICE PARAMETERS]\n"
                                                                        "4.05 4.05 4.05 90 90 90\n") {
  return head + "[DATA]\n" + data + "[END]\n";
}

// A read error is reported as a non-fatal failure, so the test goes on with whatever the reader
// left in the pattern. Use it only for texts that must be accepted; refusals call the reader
// directly.
DiffractionPattern Read(const std::string& text) {
  DiffractionPattern p;
  std::string error = ReadDiffractionPattern(text, "t.hkl", p).message();
  EXPECT_EQ(error, "");
  return p;
}

// The limits are passed apart from the pattern's own hmax and fmin, so a test can filter more
// tightly than the first pass would. The final false selects circles, not pixels.
Workspace Shown(const DiffractionPattern& p, Real hmax, Real fmin) {
  Workspace ws;
  ResetWorkspace(ws);
  EXPECT_EQ(ShowDiffractionPattern(ws, p, "t.hkl", hmax, fmin, false).message(), "");
  return ws;
}

TEST(DiffractionPattern, FirstPassFindsTheExtremes) {
  DiffractionPattern p = Read(Pattern("1 1 1 80.5\n2 0 0 72.1   extra 9 9\n-5 0 0 -3\n"));
  EXPECT_EQ(p.lines.size(), 3u);
  EXPECT_EQ(p.hmax, 2);  // signed: -5 does not count
  EXPECT_EQ(p.fmin, -3);
  EXPECT_EQ(p.fmax, 80.5);
  EXPECT_DOUBLE_EQ(p.a, 4.05);
  EXPECT_EQ(p.lines[1].f, 72.1);  // numbers after F ignored

  // A [DATA] section without reflections is accepted. The extremes then keep the values 0, 11111
  // and 0, and showing such a pattern still switches the diffraction display on, with no vectors.
  DiffractionPattern empty = Read(Pattern(""));
  EXPECT_TRUE(empty.lines.empty());
  EXPECT_EQ(empty.hmax, 0);
  EXPECT_EQ(empty.fmin, 11111);
  EXPECT_EQ(empty.fmax, 0);
  Workspace ws = Shown(empty, 0, 11111);
  EXPECT_TRUE(ws.store.vectors.empty());
  EXPECT_TRUE(ws.settings.diffraction_display);
}

TEST(DiffractionPattern, FiltersNumberAndOrderTheReflections) {
  // Line 2 has index 3 (above hmax 2), line 4 has F below Fmin; -3 has no lower bound.
  DiffractionPattern p = Read(Pattern("1 1 1 80\n3 1 1 60\n-3 -3 -1 40\n2 0 0 5\n0 2 0 20\n"));
  Workspace ws = Shown(p, 2, 10);
  ASSERT_EQ(ws.vector_count(), 3);
  // The last accepted line at the head; numbers are line positions, with gaps.
  EXPECT_EQ(ws.store.vectors[0].number, 5);
  EXPECT_EQ(ws.store.vectors[1].number, 3);
  EXPECT_EQ(ws.store.vectors[2].number, 1);
  EXPECT_EQ(ws.store.Component(ws.store.vectors[1], 0), -3);
  EXPECT_EQ(ws.store.Intensity(ws.store.vectors[1]), 40);
  EXPECT_EQ(ws.store.vectors[1].colour, 2);
  // Lookup goes by number, not by place in the list: 3 is found in second place, while 2, filtered
  // out, gives null.
  EXPECT_TRUE(ws.store.FindVector(3) != nullptr);
  EXPECT_EQ(ws.store.FindVector(2), nullptr);

  // Fmin at the smallest F of the file (the dialog's first value) passes them all.
  EXPECT_EQ(Shown(p, p.hmax, p.fmin).vector_count(), 5);
}

TEST(DiffractionPattern, RadiusFollowsIntensity) {
  // Half the structure factor gives a quarter of the intensity: 100 · 40² / 80² = 25, which lies
  // in the class from 21 to 40 and so has radius 2.
  struct Case { Real f, fmax; int radius; };
  const Case cases[] = {
      {80, 80, 6}, {40, 80, 2},            // half the structure factor: p = 25
      {0, 80, 0}, {-80, 80, 6},            // F² counts, not F
      {100, 80, 6}, {-200, 80, 6},         // above 100 %: the largest circle
      {5, 0, 0}, {-5, -1, 0},              // no positive Fmax: no circle
      {1e300, 1e300, 6}, {5e299, 1e300, 2}  // squares beyond double range
  };
  for (const Case& c : cases) EXPECT_EQ(ReflectionRadiusOf(c.f, c.fmax), c.radius) << c.f << " of " << c.fmax;
  // Pairs of neighbouring percentages pin both sides of each class limit, such as 10 → 0 and 11 →
  // 1. The largest radius needs the full 100, since 99 still gives 5.
  const int classes[][2] = {{0, 0}, {10, 0}, {11, 1}, {20, 1}, {21, 2}, {40, 2}, {41, 3},
                            {60, 3}, {61, 4}, {80, 4}, {81, 5}, {99, 5}, {100, 6}};
  for (const auto& c : classes) EXPECT_EQ(IntensityClass(c[0]), c[1]) << c[0];
  // p = 100 · F² / Fmax² rounded half to even: 10.5 % → 10 → radius 0.
  EXPECT_EQ(ReflectionRadiusOf(std::sqrt(0.105), 1), 0);
}

TEST(DiffractionPattern, ViewSettingsAndRadiusTable) {
  DiffractionPattern p = Read(Pattern("1 1 1 80\n2 0 0 40\n"));
  Workspace ws;
  ResetWorkspace(ws);
  // Switched on beforehand, so that finding it off below proves that showing a pattern clears it.
  ws.settings.stereo = true;
  ASSERT_EQ(ShowDiffractionPattern(ws, p, "t.hkl", p.hmax, p.fmin, true).message(), "");
  const Settings& s = ws.settings;
  EXPECT_TRUE(s.reciprocal && s.diffraction_display && s.show_rear && s.reflection_pixels);
  EXPECT_FALSE(s.show_connections || s.show_vector_lines || s.stereo || s.show_numbers || s.higher_dimensional);
  EXPECT_EQ(ws.files.current_data_name, "t.hkl");
  // The table is asked by reflection number: F 80 is the maximum and gives 6, F 40 is 25 % and
  // gives 2. It is filled even though this pattern is shown as pixels.
  EXPECT_EQ(ReflectionRadius(ws.view, 1), 6);
  EXPECT_EQ(ReflectionRadius(ws.view, 2), 2);
  // (1 1 1) in the reciprocal basis of a cube of 4.05 Å.
  EXPECT_NEAR(ws.store.FindVector(1)->x, 1 / 4.05, 1e-6);  // the degree factor has 7 digits
}

TEST(DiffractionPattern, HigherDimensionalShowsExternalSpace) {
  std::string head = "[DIMENSION]\n6\n[LATTICE PARAMETERS]\n1.0 1.0\n[MATRIX NUMBER (DIRECT LATTICE)]\n13\n";
  // Must be created before the pattern is shown and live until the end of the test, because the
  // lattice matrix is looked up in the tables while showing.
  testing_support::WorkingFolder folder("diffraction6");  // the tables come from the data folder
  DiffractionPattern p = Read(Pattern("1 0 0 0 0 0 50\n0 0 0 0 0 1 25\n", head));
  Workspace ws;
  ResetWorkspace(ws);
  // The two spaces start the wrong way round, so the checks below fail unless showing the pattern
  // sets both of them.
  ws.settings.internal_space = true;
  ws.settings.external_space = false;
  ASSERT_EQ(ShowDiffractionPattern(ws, p, "i.hkl", p.hmax, p.fmin, false).message(), "");
  EXPECT_TRUE(ws.settings.higher_dimensional && ws.settings.external_space && !ws.settings.internal_space);
  EXPECT_EQ(ws.settings.dimension, 6);
  EXPECT_EQ(ws.settings.lattice_matrix, 13);
  EXPECT_EQ(ws.vector_count(), 2);
}

// Each text breaks one rule of the format, and the exact message is compared, with file name and
// line. A blank line between reflections, a missing F, nan and a number beyond double range all
// count as unreadable. Dimension 7 is refused although the later sections are absent too, so the
// dimension is judged before they are looked for.
TEST(DiffractionPattern, RefusesWhatItCannotShow) {
  struct Case { std::string text, message; };
  // Ends right after the matrix header, so that a case can append its own value there.
  const std::string six = "[DIMENSION]\n6\n[LATTICE PARAMETERS]\n1 1\n[MATRIX NUMBER (DIRECT LATTICE)]\n";
  const Case cases[] = {
      {"[LATTICE PARAMETERS]\n1 1 1 90 90 90\n[DATA]\n[END]\n", "t.hkl: section [DIMENSION] missing !"},
      {"[DIMENSION]\n3\n[LATTICE PARAMETERS]\n1 1 1 90 90 90\n[END]\n", "t.hkl: section [DATA] missing !"},
      {"[DIMENSION]\n3\n[LATTICE PARAMETERS]\n1 1 1 90 90 90\n[DATA]\n1 1 1 5\n", "t.hkl: section [END] missing !"},
      {"[DIMENSION]\n4\n[LATTICE PARAMETERS]\n1 1\n[DATA]\n[END]\n", "t.hkl: dimension 4, not 3, 5 or 6 !"},
      {"[DIMENSION]\n7\n", "t.hkl: dimension 7, not 3, 5 or 6 !"},
      {"[DIMENSION]\n3\n[LATTICE PARAMETERS]\n1 1 1 90\n[DATA]\n[END]\n",
       "t.hkl: numbers missing after [LATTICE PARAMETERS] !"},
      {six + "x\n[DATA]\n[END]\n", "t.hkl: no whole number after [MATRIX NUMBER (DIRECT LATTICE)] !"},
      {Pattern("1 1 1 5\n1 1 x 5\n"), "t.hkl: reflection in line 7 unreadable !"},
      {Pattern("1 1 1 5\n\n"), "t.hkl: reflection in line 7 unreadable !"},
      {Pattern("1 1 1\n"), "t.hkl: reflection in line 6 unreadable !"},
      {Pattern("1 1 1 nan\n"), "t.hkl: reflection in line 6 unreadable !"},
      {Pattern("1 1 1 1e999\n"), "t.hkl: reflection in line 6 unreadable !"},
      {"[DIMENSION]\n3\n[LATTICE PARAMETERS]\n1 1 1 90 90 90\n[END]\n[DATA]\n", "t.hkl: [END] before [DATA] !"},
  };
  for (const Case& c : cases) {
    DiffractionPattern p;
    EXPECT_EQ(ReadDiffractionPattern(c.text, "t.hkl", p).message(), c.message) << c.text;
  }
  DiffractionPattern p;
  // The last argument caps the number of reflections; three lines against a cap of 2 are refused,
  // and the message gives both numbers.
  EXPECT_EQ(ReadDiffractionPattern(Pattern("1 1 1 5\n1 1 1 5\n1 1 1 5\n"), "t.hkl", p, 2).message(),
            "t.hkl: too many reflections (3, at most 2) !");
}

TEST(DiffractionPattern, RefusedLatticeLeavesThePictureAlone) {
  testing_support::WorkingFolder folder("diffraction-refused");
  Workspace ws;
  ResetWorkspace(ws);
  // Three entries stand in for an earlier picture. The refused pattern has a single reflection, so
  // a count still at 3 shows that the list was not replaced.
  ws.store.BuildVectorList(std::vector<VectorEntry>(3), 3);
  // Record 2 is a 3×3 transformation, not a lattice of 5 or 6 dimensions.
  std::string head = "[DIMENSION]\n6\n[LATTICE PARAMETERS]\n1 1\n[MATRIX NUMBER (DIRECT LATTICE)]\n2\n";
  // Reading succeeds, as the matrix number is a valid whole number; the refusal comes only from
  // showing, when the record is looked up.
  DiffractionPattern p = Read(Pattern("1 0 0 0 0 0 5\n", head));
  EXPECT_NE(ShowDiffractionPattern(ws, p, "t.hkl", p.hmax, p.fmin, false).message(), "");
  EXPECT_EQ(ws.vector_count(), 3);
  EXPECT_FALSE(ws.settings.diffraction_display);
}

TEST(DiffractionPattern, PrintedCirclesFollowTheRadiusTable) {
  DiffractionPattern p = Read(Pattern("1 1 1 80\n2 0 0 40\n"));
  Workspace ws = Shown(p, p.hmax, p.fmin);
  std::string page = PageText(ws, "stamp");
  // The radius is printed with three decimals, and the blank before it keeps a longer number such
  // as 16.000 from matching.
  EXPECT_NE(page.find(" 6.000 0 360 arc stroke"), std::string::npos) << page;
  EXPECT_NE(page.find(" 2.000 0 360 arc stroke"), std::string::npos);
}

TEST(FindSection, GivesTheHeaderLineNumber) {
  int line = 0;
  std::string text = "a\r\nb\r\n[DATA]\r\n1\r\n";
  EXPECT_EQ(FindSection(text, "[DATA]", &line), text.find("1\r\n"));
  EXPECT_EQ(line, 3);
}

}  // namespace
}  // namespace orv

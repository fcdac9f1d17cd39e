// Symmetry through the screen: the orbit of the cubic F cell under Fm-3m, and
// a general vector under the icosahedral operators with the inversion centre.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/harness.h"
#include "view/projection.h"

namespace orv {
namespace {

using harness::ProgramRun;
using harness::RunInProcess;

std::string Item(int item) { return "click 150 " + std::to_string(57 + 14 * item); }

// MAIN, "Open File", then name `index` of the five samples (one column of two rows each).
std::vector<std::string> Open(int index) {
  int column = (index - 1) / 2, row = (index - 1) % 2;
  return {"click 30 125", Item(1),
          "click " + std::to_string(60 + 150 * column) + " " + std::to_string(99 + 10 * row)};
}

TEST(SymmetryThroughTheScreen, CubicFCellBecomesTheOrbitOfFm3m) {
  std::vector<std::string> script = Open(1);  // cubic_f.vec: 14 points of the cell, group 225
  script.insert(script.end(), {"click 30 125", Item(19), "key {Enter}", "click 30 59"});
  Workspace ws;
  ProgramRun run = RunInProcess("sym-225", script, {}, &ws);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_NE(run.transcript.find("prompt: <RETURN> or #1 #2:  "), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find("note: executing symmetry operations ..."), std::string::npos);
  EXPECT_EQ(run.transcript.find("box:"), std::string::npos) << run.transcript;
  EXPECT_EQ(ws.settings.operator_count, 24);
  EXPECT_TRUE(ws.settings.inversion_centre);
  // The 14 points under the 48 operations of m-3m: 1 + 6 + 12 + 8 + 12 + 24 distinct vectors.
  EXPECT_EQ(ws.vector_count(), 63);
}

TEST(SymmetryThroughTheScreen, IcosahedralOperatorsMakeOneHundredTwentyEqualVectors) {
  std::vector<std::string> script = Open(4);  // ico_12.vec: the twelve ±e, icosahed.opr
  script.insert(script.end(), {"click 30 125", Item(5), "key 0.7 -0.2 1.3 0.4 -0.9 0.1{Enter}",  // vector 13
                               "click 30 125", Item(19), "key 13{Enter}", "click 30 59"});
  Workspace ws;
  ProgramRun run = RunInProcess("sym-ico", script, {}, &ws);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(run.transcript.find("box:"), std::string::npos) << run.transcript;
  EXPECT_EQ(ws.settings.operator_count, 60);
  // The list is written from its head, the highest number: the 120 images of
  // vector 13 come first, then the twelve vectors outside the range.
  ASSERT_EQ(ws.vector_count(), 120 + 12);
  for (bool internal : {false, true}) {
    ws.settings.internal_space = internal;
    ws.settings.external_space = !internal;
    ProjectVectors(ws);
    const VectorNode* first = ws.store.FindVector(1);
    const Real want = std::sqrt(first->x * first->x + first->y * first->y + first->z * first->z);
    for (int n = 1; n <= 120; ++n) {
      const VectorNode* v = ws.store.FindVector(n);
      EXPECT_NEAR(std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z), want, 1e-3)
          << "vector " << n << (internal ? " internal" : " external");
    }
  }
}

}  // namespace
}  // namespace orv

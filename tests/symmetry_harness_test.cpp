// Symmetry through the screen: the orbit of the cubic F cell under Fm-3m, and
// a general vector under the icosahedral operators with the inversion centre.
#include <gtest/gtest.h>

#include <cmath>

#include "shell/operator_editor.h"
#include "tests/harness.h"
#include "view/projection.h"

namespace orv {
namespace {

using harness::ListRow;
using harness::ProgramRun;
using harness::RunInProcess;
using harness::kMain;
using harness::kOperatorsCancel;
using harness::kOperatorsOkay;
using harness::kQuit;

// MAIN, "Open File", then the sample of that name.
std::vector<std::string> Open(const std::string& name) { return {kMain, ListRow(1), harness::PickOpenFile(name)}; }

TEST(SymmetryThroughTheScreen, CubicFCellBecomesTheOrbitOfFm3m) {
  std::vector<std::string> script = Open("cubic_f.vec");  // 14 points of the cell, group 225
  script.insert(script.end(), {kMain, ListRow(19), "key {Enter}", kQuit});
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
  std::vector<std::string> script = Open("ico_12.vec");  // the twelve ±e, icosahed.opr
  script.insert(script.end(), {kMain, ListRow(5), "key 0.7 -0.2 1.3 0.4 -0.9 0.1{Enter}",  // vector 13
                               kMain, ListRow(19), "key 13{Enter}", kQuit});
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
    ProjectPicture(ws);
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

namespace orv {
namespace {

// Screen positions (work-area y + 25) of the editor's buttons.
const char kClear[] = "click 540 432", kInversion[] = "click 200 432";

TEST(SymmetryThroughTheScreen, OperatorEditorTogglesClearsAndCancels) {
  // Open the cubic F cell (group 225: 24 operators with the inversion centre), then the editor.
  std::vector<std::string> open = Open("cubic_f.vec");
  std::vector<std::string> editor = {kMain, ListRow(20)};
  auto run_with = [&](const std::string& name, std::vector<std::string> clicks, Workspace* ws) {
    std::vector<std::string> script = open;
    script.insert(script.end(), editor.begin(), editor.end());
    script.push_back("shot editor.png");
    script.insert(script.end(), clicks.begin(), clicks.end());
    script.insert(script.end(), {"shot after.png", kQuit});
    return RunInProcess(name, script, {}, ws);
  };

  // The inversion button: 48 selected entries become 24; "cancel" keeps the flag.
  Workspace ws;
  ProgramRun inversion = run_with("editor-inversion", {kInversion, "shot off.png", kOperatorsCancel}, &ws);
  ASSERT_EQ(inversion.exit_code, 0) << inversion.errors;
  EXPECT_FALSE(ws.settings.inversion_centre);
  harness::Screen before = harness::LoadShot(inversion, "editor.png"), off = harness::LoadShot(inversion, "off.png");
  EXPECT_NE(harness::FirstDifference(before, off, 240, 150, 300, 163), "");  // the count changed (48 → 24)

  // "clear" then "cancel": the selection is back; "clear" then "okay": nothing selected.
  Workspace cancelled, cleared;
  ASSERT_EQ(run_with("editor-cancel", {kClear, kOperatorsCancel}, &cancelled).exit_code, 0);
  EXPECT_EQ(SelectedCount(cancelled), 48);
  ASSERT_EQ(run_with("editor-okay", {kClear, kOperatorsOkay}, &cleared).exit_code, 0);
  EXPECT_EQ(SelectedCount(cleared), 0);

  // A click in the first row on column 3 toggles operator 3 only.
  Workspace one;
  ASSERT_EQ(run_with("editor-column", {"click 109 206", kOperatorsOkay}, &one).exit_code, 0);
  EXPECT_FALSE(one.operators.selected[2]);
  EXPECT_EQ(SelectedCount(one), 47);
  // The screen under the dialog is back afterwards.
  ProgramRun plain = run_with("editor-restore", {kOperatorsOkay}, nullptr);
  EXPECT_EQ(harness::FirstDifference(harness::LoadShot(plain, "after.png"), harness::LoadShot(inversion, "after.png"),
                                     0, 0, 639, 479) == "", true);
}

TEST(OperatorLabels, ColoursShowTheStateOfEachOperator) {
  Workspace ws;
  ResetWorkspace(ws);
  ws.settings.operator_count = 2;
  struct Case { bool centre, own, inverted; int colour; } cases[] = {
      {false, false, true, 7}, {false, true, true, 10}, {true, false, false, 7},
      {true, true, false, 10}, {true, false, true, 9},  {true, true, true, 2}};
  for (const Case& c : cases) {
    ws.settings.inversion_centre = c.centre;
    ws.operators.selected[0] = c.own;
    ws.operators.selected[2] = c.inverted;  // byte count + 1
    EXPECT_EQ(OperatorLabelColour(ws, 1), c.colour) << c.centre << c.own << c.inverted;
  }
}

}  // namespace
}  // namespace orv

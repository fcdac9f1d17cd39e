// The settings panel through the screen: working copy, cancel, okay, reset, toggles.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/harness.h"

namespace orv {
namespace {

using harness::ProgramRun;
using harness::RunInProcess;

const char kSet[] = "click 30 100";
std::string Row(int row) { return "click 150 " + std::to_string(70 + 14 * row); }

ProgramRun Panel(const std::string& name, std::vector<std::string> clicks, Workspace* ws) {
  std::vector<std::string> script = {kSet};
  script.insert(script.end(), clicks.begin(), clicks.end());
  script.push_back("click 30 59");
  return RunInProcess(name, script, {}, ws);
}

int Beeps(const ProgramRun& run) {
  std::vector<std::string> lines = harness::TranscriptLines(run);
  return static_cast<int>(std::count(lines.begin(), lines.end(), "beep"));
}

TEST(SettingsPanel, CancelKeepsTheSettingsAndOkayRecomputesTheBases) {
  Workspace cancelled, confirmed;
  ProgramRun c = Panel("set-cancel", {Row(1), "key 2.5{Enter}", Row(11)}, &cancelled);
  ASSERT_EQ(c.exit_code, 0) << c.errors;
  EXPECT_EQ(cancelled.settings.a, 1.0);
  EXPECT_NE(c.transcript.find("entry: a = "), std::string::npos) << c.transcript;
  EXPECT_EQ(Beeps(c), 2);  // "cancel", then the panel closing

  ProgramRun o = Panel("set-okay", {Row(1), "key 2.5{Enter}", Row(12)}, &confirmed);
  ASSERT_EQ(o.exit_code, 0) << o.errors;
  EXPECT_EQ(confirmed.settings.a, 2.5);
  EXPECT_NEAR(confirmed.settings.direct_basis[0][0], 2.5, 1e-5);
  EXPECT_NEAR(confirmed.settings.reciprocal_basis[0][0], 0.4, 1e-5);
}

TEST(SettingsPanel, TogglesResetAndAnswers) {
  // The lattice toggle acts at once; "cancel" does not undo it.
  Workspace toggled;
  ASSERT_EQ(Panel("set-toggle", {Row(9), Row(11)}, &toggled).exit_code, 0);
  EXPECT_TRUE(toggled.settings.reciprocal);
  // "reset" after several changes brings back the values of the opening, toggles included.
  Workspace reset;
  ASSERT_EQ(Panel("set-reset", {Row(9), Row(1), "key 3{Enter}", Row(0), Row(10), Row(12)}, &reset).exit_code, 0);
  EXPECT_FALSE(reset.settings.reciprocal);
  EXPECT_FALSE(reset.settings.higher_dimensional);
  EXPECT_EQ(reset.settings.a, 1.0);
  // Only Enter keeps the value; "-" is typed but is not a number: 0, stored as
  // typed (the operators of group 0 are then refused with a message).
  Workspace answers;
  ProgramRun a = Panel("set-answers", {Row(2), "key {Enter}", Row(7), "key -{Enter}", "key {Enter}", Row(12),
                                       "click 320 320"}, &answers);
  ASSERT_EQ(a.exit_code, 0) << a.errors;
  EXPECT_EQ(answers.settings.b, 1.0);
  EXPECT_EQ(answers.settings.space_group, 0);
  EXPECT_EQ(answers.settings.space_group_setting, 1);
  EXPECT_NE(a.transcript.find("entry: Spacegroup (1-230): "), std::string::npos) << a.transcript;
  EXPECT_NE(a.transcript.find("box: Space group 0 is not within 1 to 230 !"), std::string::npos) << a.transcript;
  // A click beside the panel ends it like "cancel": two beeps in all.
  Workspace beside;
  ProgramRun b = Panel("set-beside", {"click 400 300"}, &beside);
  ASSERT_EQ(b.exit_code, 0) << b.errors;
  EXPECT_EQ(Beeps(b), 2);
}

TEST(SettingsPanel, QuasicrystalModeSetsUpTheIcosahedralLattice) {
  Workspace ws;
  ProgramRun run = Panel("set-quasi", {Row(0), Row(12)}, &ws);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_TRUE(ws.settings.higher_dimensional);
  EXPECT_EQ(ws.settings.dimension, 6);
  EXPECT_EQ(ws.settings.operator_count, 60);  // icosahed.opr, loaded on "okay"
  // A lattice matrix that is not five- or six-dimensional is refused; the old settings come back.
  Workspace refused;
  ProgramRun bad = Panel("set-bad-qmx", {Row(0), Row(4), "key 1{Enter}", Row(12), "click 320 320"}, &refused);
  ASSERT_EQ(bad.exit_code, 0) << bad.errors;
  EXPECT_NE(bad.transcript.find("box: Lattice matrix #1 must have dimension 5 or 6 !"), std::string::npos)
      << bad.transcript;
  EXPECT_FALSE(refused.settings.higher_dimensional);
  EXPECT_EQ(refused.settings.dimension, 3);
}

}  // namespace
}  // namespace orv

// The settings panel through the screen: working copy, cancel, okay, reset, toggles.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/harness.h"

namespace orv {
namespace {

using harness::ProgramRun;
using harness::RunInProcess;
using harness::kCloseBox;
using harness::kDStar;
using harness::kQuit;
using harness::kSet;
using harness::kVe;
constexpr auto Row = harness::SettingsRow;  // row of the settings panel, from 0

ProgramRun Panel(const std::string& name, std::vector<std::string> clicks, Workspace* ws) {
  std::vector<std::string> script = {kSet};
  script.insert(script.end(), clicks.begin(), clicks.end());
  script.push_back(kQuit);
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
  EXPECT_NEAR(confirmed.lattice.direct_basis[0][0], 2.5, 1e-5);
  EXPECT_NEAR(confirmed.lattice.reciprocal_basis[0][0], 0.4, 1e-5);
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
                                       kCloseBox}, &answers);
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
  ProgramRun bad = Panel("set-bad-qmx", {Row(0), Row(4), "key 1{Enter}", Row(12), kCloseBox}, &refused);
  ASSERT_EQ(bad.exit_code, 0) << bad.errors;
  EXPECT_NE(bad.transcript.find("box: Lattice matrix #1 must have dimension 5 or 6 !"), std::string::npos)
      << bad.transcript;
  EXPECT_FALSE(refused.settings.higher_dimensional);
  EXPECT_EQ(refused.settings.dimension, 3);
}

// "cancel" after a switch: the mode switch stays only where it agrees with the
// lattice kept, so the mode box, the lattice group and the picture after "d*"
// or "Ve" are those of a run that never opened the panel; a lattice switch
// that stays shows at once, as "d*" would.
TEST(SettingsPanel, CancelAfterASwitchKeepsModeBoxAndPictureInStep) {
  const std::string d_star = kDStar, ve = kVe;
  struct Case {
    const char* sample;  // cubic_f.vec (crystal) or decagon.vec (5-D)
    std::vector<std::string> plain, cancelled;
  };
  const std::vector<std::string> mode = {kSet, Row(0), Row(11)}, lattice = {kSet, Row(9), Row(11)};
  auto then = [](std::vector<std::string> steps, const std::string& more) { steps.push_back(more); return steps; };
  const Case cases[] = {{"cubic_f.vec", {d_star}, then(mode, d_star)}, {"cubic_f.vec", {ve}, then(mode, ve)},
                        {"decagon.vec", {d_star}, then(mode, d_star)}, {"decagon.vec", {ve}, then(mode, ve)},
                        {"cubic_f.vec", {d_star}, lattice},            {"decagon.vec", {d_star}, lattice}};
  int n = 0;
  for (const Case& c : cases) {
    const std::string tag = "case " + std::to_string(++n);
    auto run = [&](const std::string& name, const std::vector<std::string>& steps, Workspace* ws) {
      std::vector<std::string> script = harness::MenuItem(1);
      script.push_back(harness::PickOpenFile(c.sample));
      script.insert(script.end(), steps.begin(), steps.end());
      script.insert(script.end(), {"wait 300", "shot after.png", kQuit});
      return RunInProcess(name + std::to_string(n), script, {}, ws);
    };
    Workspace ws;
    ProgramRun plain = run("switch-plain-", c.plain, nullptr), cancelled = run("switch-cancel-", c.cancelled, &ws);
    ASSERT_EQ(cancelled.exit_code, 0) << tag << ": " << cancelled.errors;
    EXPECT_EQ(ws.settings.higher_dimensional, ws.settings.dimension > 3) << tag;
    harness::Screen a = harness::LoadShot(plain, "after.png"), b = harness::LoadShot(cancelled, "after.png");
    ASSERT_TRUE(a.ok() && b.ok()) << tag;
    EXPECT_EQ(harness::FirstDifference(a, b), "") << tag;
  }
}

// Values wider than their field are cut to it: nothing of them reaches past
// the panel onto the picture (which "cancel" would leave there), and a shorter
// value after a long one leaves nothing of the long one in the panel.
TEST(SettingsPanel, LongValuesStayInTheirFields) {
  struct Case {
    const char* what;
    std::vector<std::string> mode, long_value, short_value;
  };
  const Case cases[] = {
      {"lattice length", {}, {Row(1), "key 12345678901.5{Enter}"}, {Row(1), "key 2{Enter}"}},
      {"space group", {}, {Row(7), "key 1234567890{Enter}", "key 1{Enter}"}, {Row(7), "key 2{Enter}", "key 1{Enter}"}},
      {"transformation matrix", {}, {Row(8), "key -2000000000{Enter}"}, {Row(8), "key 3{Enter}"}},
      {"operator file name", {Row(0)}, {Row(6), "key a_rather_long_operator_file_name.opr{Enter}"},
       {Row(6), "key x.opr{Enter}"}},
  };
  // On cubic_f.vec, whose picture stays up while nothing changes.
  auto on_picture = [](const std::string& name, const std::vector<std::string>& steps) {
    std::vector<std::string> script = harness::MenuItem(1);
    script.insert(script.end(), {harness::PickOpenFile("cubic_f.vec"), kSet});
    script.insert(script.end(), steps.begin(), steps.end());
    script.insert(script.end(), {"shot open.png", Row(11), "shot closed.png", kQuit});
    return RunInProcess(name, script, {});
  };
  ProgramRun plain = on_picture("long-none", {});
  const harness::Screen untouched = harness::LoadShot(plain, "closed.png");
  ASSERT_TRUE(untouched.ok());
  for (const Case& c : cases) {
    std::vector<std::string> both = c.mode, short_only = c.mode;
    both.insert(both.end(), c.long_value.begin(), c.long_value.end());
    for (auto* steps : {&both, &short_only}) steps->insert(steps->end(), c.short_value.begin(), c.short_value.end());
    ProgramRun b = on_picture("long-both", both), s = on_picture("long-short", short_only);
    harness::Screen b_open = harness::LoadShot(b, "open.png"), s_open = harness::LoadShot(s, "open.png");
    harness::Screen b_closed = harness::LoadShot(b, "closed.png");
    ASSERT_TRUE(b_open.ok() && s_open.ok() && b_closed.ok()) << c.what;
    EXPECT_EQ(harness::FirstDifference(b_open, s_open), "") << c.what << ": the long value shows through";
    EXPECT_EQ(harness::FirstDifference(b_closed, untouched), "") << c.what << ": left on the picture";
  }
}

}  // namespace
}  // namespace orv

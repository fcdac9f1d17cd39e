// The main screen's own texts as the user sees them: the counters in the mode
// box and the notes shown while a long operation runs.
#include <gtest/gtest.h>

#include <climits>

#include "shell/main_screen.h"
#include "tests/harness.h"
#include "view/projection.h"
#include "view/viewer.h"

namespace orv {
namespace {

using harness::LoadShot;
using harness::ProgramRun;
using harness::Screen;

TEST(Counters, LargeCountsAreShownInMillions) {
  const struct { int count; const char* text; } cases[] = {
      {0, "0 "},         {999999, "999999 "}, {1000000, "1.0M "}, {1299999, "1.2M "},
      {9999999, "9.9M "}, {10000000, "10M "},  {123456789, "123M "}, {INT_MAX, "2147M "},
  };
  for (const auto& c : cases) EXPECT_EQ(CounterText(c.count), c.text) << c.count;
}

// A million vectors and two and a half million connections.
void Crowd(Workspace& ws, Ui& ui) {
  std::vector<VectorEntry> entries(1000000);
  ws.store.BuildVectorList(entries, 3);
  ws.store.connections.assign(2500000, ConnectionNode{1, 2, 10});
  ws.settings.show_vector_lines = ws.settings.show_numbers = ws.settings.show_connections = false;
  ProjectVectors(ws);
  DrawModeBox(ui, ws);
  UseWorkArea(ui);
  DrawMonoView(ws, ui);
}

std::vector<std::string> OpenCubicF() {
  std::vector<std::string> s = harness::MenuItem(1);
  s.push_back(harness::PickName(1, 5));
  return s;
}

// The two counter columns, their labels below them (screen rows).
constexpr int kColumnsLeft = 600, kColumnsRight = 635, kCountersTop = 178 + 25, kLabelsTop = 276 + 25,
              kLabelsBottom = 378 + 25;

TEST(Counters, MillionsStayAboveTheirLabelsAndLeaveNothingBehind) {
  std::vector<std::string> script = {"shot crowd.png"};
  for (const std::string& line : OpenCubicF()) script.push_back(line);
  script.insert(script.end(), {"shot cubic.png", "click 30 59"});
  ProgramRun crowd = harness::RunInProcess("counters", script, Crowd);
  ASSERT_EQ(crowd.exit_code, 0) << crowd.errors;
  // The same file opened on a screen that never showed a large count.
  script = OpenCubicF();
  script.insert(script.end(), {"shot cubic.png", "click 30 59"});
  ProgramRun plain = harness::RunProgram("counters-plain", script);
  ASSERT_EQ(plain.exit_code, 0) << plain.errors;
  Screen big = LoadShot(crowd, "crowd.png"), after = LoadShot(crowd, "cubic.png"), reference = LoadShot(plain, "cubic.png");
  ASSERT_TRUE(big.ok() && after.ok() && reference.ok());
  EXPECT_NE(harness::FirstDifference(big, reference, kColumnsLeft, kCountersTop, kColumnsRight, kLabelsTop - 1), "");
  EXPECT_EQ(harness::FirstDifference(big, reference, kColumnsLeft, kLabelsTop, kColumnsRight, kLabelsBottom), "")
      << "a large count runs over its label";
  EXPECT_EQ(harness::FirstDifference(after, reference, kColumnsLeft, kCountersTop, kColumnsRight, kLabelsBottom), "")
      << "the large count left pixels behind";
}

}  // namespace
}  // namespace orv

// The picture: mappings, rotation, and frames drawn on a headless machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/png.h"
#include "shell/main_screen.h"
#include "shell/viewer.h"
#include "tests/harness.h"
#include "tests/support.h"
#include "view/projection.h"
#include "widgets/work_area.h"

namespace orv {
namespace {

using harness::ListRow;
using harness::LoadShot;
using harness::ProgramRun;
using harness::RunInProcess;
using harness::Screen;
using harness::kPrint;
using harness::kQuit;

Workspace Fresh() {
  Workspace ws;
  ResetWorkspace(ws);
  return ws;
}

TEST(Viewer, MonoAndStereoMappings) {
  Workspace ws = Fresh();
  struct Case { Real x, y, z; int mono_x, mono_y, red_x, red_y, cyan_x, cyan_y; } cases[] = {
      {0, 1, 1, 357, 93, 357, 93, 357, 93},
      {1, 1, 1, 357, 93, 372, 84, 361, 84},
  };
  for (const Case& c : cases) {
    ScreenPoint m = MonoPoint(ws, c.x, c.y, c.z), red, cyan;
    ASSERT_TRUE(StereoPoint(ws, c.x, c.y, c.z, -60, red));
    ASSERT_TRUE(StereoPoint(ws, c.x, c.y, c.z, 60, cyan));
    EXPECT_EQ(m.x, c.mono_x); EXPECT_EQ(m.y, c.mono_y);
    EXPECT_EQ(red.x, c.red_x); EXPECT_EQ(red.y, c.red_y);
    EXPECT_EQ(cyan.x, c.cyan_x); EXPECT_EQ(cyan.y, c.cyan_y);
  }
  ScreenPoint p;
  EXPECT_FALSE(StereoPoint(ws, 12, 0, 0, 60, p));  // 12 × 100 = 1200: at the eye
  // Half to even: y = 0.005 → 0.5 pixel → 0; y = 0.015 → 1.5 → 2.
  EXPECT_EQ(MonoPoint(ws, 0, 0.005, 0).x, 257);
  EXPECT_EQ(MonoPoint(ws, 0, 0.015, 0).x, 259);
  EXPECT_EQ(MonoPoint(ws, 0, 400, 0).x, static_cast<int16_t>(257 + 40000));  // stored in 16 bits
}

TEST(Viewer, LargePictureMapsOverTwoThreadsAsOneThreadDoes) {
  // Above the size split over two threads: points in front, behind and at
  // the stereo eye, and a number carried by one vector in each half (the
  // cache keeps the later one's, as the index finds it).
  Workspace whole = Fresh();
  const int count = static_cast<int>(kParallelMapping) + 1001;
  std::vector<VectorEntry> e(count);
  for (int i = 0; i < count; ++i) {
    e[i].c[0] = (i % 29 - 14) * 6.0;  // x up to 84: some at or behind the eye (x ≥ 12 at zoom 5)
    e[i].c[1] = (i % 31 - 15) * 0.37;
    e[i].c[2] = (i % 37 - 18) * 0.41;
  }
  for (int i = 0; i < 3; ++i) whole.lattice.direct_basis[i][i] = 1.0;
  whole.store.BuildVectorList(e, 3);
  whole.store.vectors[count - 1].number = 7;  // 7 twice: at positions count − 7 and count − 1
  whole.store.RebuildIndex();
  ProjectPicture(whole);
  whole.view.rotation.theta = {10, 20, 30};
  ComputeRotation(whole.view.rotation);
  Workspace blocks = whole;
  for (int eye : {0, -kEyeOffset, kEyeOffset}) {
    RotateAndMap(whole, eye);
    for (size_t first = 0; first < blocks.store.vectors.size(); first += 128)
      RotateAndMap(blocks, eye, first, std::min(blocks.store.vectors.size(), first + 128));
    for (size_t i = 0; i < whole.store.vectors.size(); ++i) {
      const VectorNode &a = whole.store.vectors[i], &b = blocks.store.vectors[i];
      ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.screen_x == b.screen_x && a.screen_y == b.screen_y &&
                  a.behind_eye == b.behind_eye)
          << "eye " << eye << " position " << i;
    }
    ASSERT_EQ(whole.view.screen_cache.size(), blocks.view.screen_cache.size());
    for (size_t n = 0; n < whole.view.screen_cache.size(); ++n) {
      const CachedPoint &a = whole.view.screen_cache[n], &b = blocks.view.screen_cache[n];
      ASSERT_TRUE(a.sx == b.sx && a.sy == b.sy && a.behind_eye == b.behind_eye) << "eye " << eye << " number " << n;
    }
    const CachedPoint& seven = whole.view.screen_cache[7];
    const VectorNode& later = *whole.store.FindVector(7);
    EXPECT_EQ(&later, &whole.store.vectors[count - 1]);
    EXPECT_TRUE(seven.sx == later.screen_x && seven.sy == later.screen_y) << "eye " << eye;
  }
  EXPECT_GT(std::count_if(whole.store.vectors.begin(), whole.store.vectors.end(),
                          [](const VectorNode& v) { return v.behind_eye; }), 0);
}

// A picture above the size whose connections are drawn on two threads:
// points in front, behind and (in stereo) at the eye, some far off screen;
// short lines between neighbours and long ones across the whole picture, in
// all colours, so that lines of both halves of the list cross and overlap.
Workspace LargeTangle() {
  Workspace ws = Fresh();
  const int count = static_cast<int>(kParallelMapping) + 2001;
  uint32_t seed = 12345;
  auto next = [&seed](int range) { seed = seed * 1664525u + 1013904223u; return static_cast<int>((seed >> 8) % range); };
  std::vector<VectorEntry> e(count);
  for (int i = 0; i < count; ++i) {
    e[i].c[0] = (next(2000) - 1000) / 100.0 + (i % 997 == 0 ? 20 : 0);  // a few at or past the stereo eye
    e[i].c[1] = (next(2000) - 1000) / (i % 101 == 0 ? 20.0 : 350.0);    // a few far off screen
    e[i].c[2] = (next(2000) - 1000) / 450.0;
    e[i].colour = 1 + i % 15;
  }
  for (int i = 0; i < 3; ++i) ws.lattice.direct_basis[i][i] = 1.0;
  ws.store.BuildVectorList(e, 3);
  std::vector<ConnectionNode> links;
  for (int n = 1; n < count; ++n) {
    links.push_back({n, n + 1, 1 + n % 15});                      // short: usually a few pixels
    if (n % 7 == 0) links.push_back({n, 1 + next(count), 1 + (n / 7) % 15});  // long
  }
  links.push_back({1, count + 5, 13});  // names no vector
  ws.store.BuildConnectionList(links);
  ws.settings.show_numbers = false;
  ws.settings.show_vector_lines = false;
  ws.settings.rotating = true;
  ProjectPicture(ws);
  ws.view.rotation.theta = {10, 20, 30};
  ComputeRotation(ws.view.rotation);
  return ws;
}

TEST(Viewer, LargePictureDrawsItsConnectionsOnTwoThreadsAsOnOne) {
  testing_support::WorkingFolder folder("tangle");
  std::ofstream(folder.path() + "/script.txt") << "wait 2000000000\n";
  std::string error;
  auto machine = testing_support::HeadlessMachine(folder.path(), &error);
  ASSERT_NE(machine, nullptr) << error;
  Ui ui(*machine);
  const Workspace tangle = LargeTangle();
  struct Case { const char* name; bool stereo, rear, numbers, vector_lines, one_colour; } cases[] = {
      {"mono", false, true, false, false, false},
      {"mono, no rear, one colour", false, false, false, false, true},
      {"mono, numbers and vector lines", false, true, true, true, false},
      {"stereo", true, true, false, false, false},
      {"stereo, numbers", true, true, true, false, false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> pictures[2];
    for (int threads : {1, 2}) {
      Workspace ws = tangle;
      ws.settings.stereo = c.stereo;
      ws.settings.show_rear = c.rear;
      ws.settings.show_numbers = c.numbers;
      ws.settings.show_vector_lines = c.vector_lines;
      ws.view.single_colour_connections = c.one_colour;
      ws.view.single_colour = 14;
      ui.drawing_threads = threads;
      ui.layer.reset();
      if (c.stereo) DrawStereoView(ws, ui);
      else DrawMonoView(ws, ui);
      EXPECT_EQ(ui.layer != nullptr, threads == 2) << c.name;  // the split was taken
      pictures[threads - 1].assign(ui.g.pixels(), ui.g.pixels() + kScreenWidth * kScreenHeight);
    }
    int painted = 0;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        const size_t at = size_t(y) * kScreenWidth + x;
        painted += pictures[0][at] != 0;
        ASSERT_EQ(pictures[1][at], pictures[0][at]) << c.name << ": pixel " << x << ", " << y;
      }
    EXPECT_GT(painted, 50000) << c.name;
  }
}

TEST(Viewer, PlaneCrossingInterpolatesAndClamps) {
  Workspace ws = Fresh();
  const Real a[3] = {-1, 0, 0}, b[3] = {1, 2, 2};
  ScreenPoint c = PlaneCrossing(ws, a, b);
  EXPECT_EQ(c.x, 257 + 100); EXPECT_EQ(c.y, 193 - 100);
  const Real far_a[3] = {-1, -50, 50}, far_b[3] = {1, -50, 50};
  c = PlaneCrossing(ws, far_a, far_b);
  EXPECT_EQ(c.x, 257 - 1000); EXPECT_EQ(c.y, 193 - 1000);
  const Real flat[3] = {0, 1, 0};
  c = PlaneCrossing(ws, flat, flat);  // both in the plane: no division by zero
  EXPECT_EQ(c.x, 357);
}

// A point billions of pixels away: the sum with the origin saturates at 32
// bits instead of overflowing, and its low 16 bits are stored (those of
// INT32_MAX are −1; INT32_MIN + 257 keeps 257).
TEST(Viewer, MappingsOfHugeOffsetsSaturate) {
  Workspace ws = Fresh();
  const Real nan = std::nan("");
  struct Case { const char* name; ScreenPoint p; int x, y; } cases[] = {
      {"mono y 1e8", MonoPoint(ws, 0, 1e8, 0), -1, 193},
      {"mono y -1e300", MonoPoint(ws, 0, -1e300, 0), 257, 193},
      {"mono z -1e8", MonoPoint(ws, 0, 0, -1e8), 257, -1},
      {"mono z 1e300", MonoPoint(ws, 0, 0, 1e300), 257, 194},
      {"mono nan", MonoPoint(ws, nan, nan, nan), 257, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.p.x, c.x) << c.name;
    EXPECT_EQ(c.p.y, c.y) << c.name;
  }
  ScreenPoint p;
  ASSERT_TRUE(StereoPoint(ws, 0, 1e300, -1e300, 60, p));
  EXPECT_EQ(p.x, -1);
  EXPECT_EQ(p.y, -1);
  const Real a[3] = {-1, nan, nan}, b[3] = {1, 0, 0};
  p = PlaneCrossing(ws, a, b);
  EXPECT_EQ(p.x, 257);
  EXPECT_EQ(p.y, -1);
}

// Components of 1e8 and 1e300 from a vector file: the picture is drawn mono
// and stereo, turned and printed, and the program carries on.
TEST(Viewer, HugeComponentsFromAFileAreDrawnAndPrinted) {
  auto write_file = [](Workspace&, Ui&) {
    std::ofstream out("VECTOR/huge.vec", std::ios::binary);
    out << "[dimension]\r\n3\r\n[lattice parameters]\r\n4.05 4.05 4.05 90 90 90\r\n"
           "[spacegroup number]\r\n1\r\n[transformation matrix number in \"qmatrix.dat\"]\r\n0\r\n"
           "[direct(1)/reciprocal(2) lattice]\r\n1\r\n[number of vectors]\r\n5\r\n"
           "[number of connections]\r\n3\r\n[vectors]\r\n0 1e8 0 14\r\n0 0 -1e8 13\r\n"
           "-1e300 1e300 -1e300 12\r\n1e300 -1e300 1e300 10\r\n0.5 0.5 0 11\r\n"
           "[connections]\r\n1 2 10\r\n2 3 10\r\n3 5 10\r\n";
  };
  std::vector<std::string> script = harness::MenuItem(1);
  script.insert(script.end(), {harness::PickOpenFile("huge.vec", {"huge.vec"}), "key N", "key 1", "wait 100", "key S", "wait 100", "key 0",
                               kPrint, ListRow(1), kQuit});
  ProgramRun run = RunInProcess("huge", script, write_file);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_NE(run.transcript.find(harness::OpenFileChoose({"huge.vec"})), std::string::npos) << run.transcript;
  EXPECT_EQ(run.transcript.find("box:"), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find("note: Done !"), std::string::npos) << run.transcript;
}

TEST(Viewer, RotationAccumulatesAndSkipsStepsWithCosineOne) {
  Rotation r;
  r.theta = {0, 0, 90};
  ComputeRotation(r);
  EXPECT_NEAR(r.theta[2], M_PI / 2, 1e-9);
  EXPECT_EQ(r.cos[0], 1.0);
  Real x = 1, y = 0, z = 0;
  RotateVector(r, x, y, z);
  EXPECT_NEAR(x, 0, 1e-9); EXPECT_NEAR(y, 1, 1e-9); EXPECT_EQ(z, 0.0);
  // The next frame adds degrees to radians: a constant increment settles at
  // Δ × 0.0177633 radians per frame.
  Rotation s;
  for (int frame = 0; frame < 20; ++frame) {
    s.theta[1] += 1.0;
    ComputeRotation(s);
  }
  EXPECT_NEAR(s.theta[1], 0.0177633, 1e-6);
}

// Two vectors either side of the picture plane and the connection between them.
void SplitConnection(Workspace& ws) {
  std::vector<VectorEntry> e(2);
  e[0].c[0] = 1; e[0].c[1] = -1.5; e[0].colour = 14;  // in front, left
  e[1].c[0] = -1; e[1].c[1] = 1.5; e[1].colour = 10;  // behind, right
  ws.store.BuildVectorList(e, 3);
  ws.store.BuildConnectionList(std::vector<ConnectionNode>{{1, 2, 12}, {1, 9, 13}});  // the second names no vector
  ws.settings.show_vector_lines = false;
  ws.settings.show_numbers = false;
  ProjectPicture(ws);
}

TEST(Viewer, ConnectionAcrossThePlaneIsSolidInFrontAndDashedBehind) {
  ProgramRun run = RunInProcess("split", {"shot split.png", "key B", "shot front.png", kQuit},
                                [](Workspace& ws, Ui& ui) {
                                  SplitConnection(ws);
                                  DrawMonoView(ws, ui);
                                });
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  Screen split = LoadShot(run, "split.png"), front = LoadShot(run, "front.png");
  ASSERT_TRUE(split.ok() && front.ok());
  const int row = 57 + 193;           // the line runs along the origin's row
  const int left = 69 + 257 - 150, right = 69 + 257 + 150, middle = 69 + 257;
  int solid = 0, dashed = 0, gaps = 0;
  for (int x = left; x <= right; ++x) {
    int c = split.Colour(x, row);
    if (x < middle) solid += c == 12;
    else if (c == 12) ++dashed;
    else ++gaps;
  }
  EXPECT_EQ(solid, middle - left);   // front part unbroken
  EXPECT_GT(dashed, 80);              // rear part dashed: 5 on, 3 off
  EXPECT_GT(gaps, 40);
  for (int x = middle + 2; x <= right; ++x) EXPECT_NE(front.Colour(x, row), 12) << x;  // "B": no rear part
  EXPECT_EQ(front.Colour(middle - 20, row), 12);
  // No pixel marks while connections are shown; no trace of the dangling connection (colour 13).
  for (int y = 57; y <= 444; ++y)
    for (int x = 69; x <= 583; ++x) EXPECT_NE(split.Colour(x, y), 13);
}

TEST(Viewer, PixelMarksOnlyWithoutNumbersAndConnections) {
  auto prepare = [](Workspace& ws, Ui&) {
    SplitConnection(ws);
    ws.store.ClearConnections();
  };
  ProgramRun run = RunInProcess("pixels", {"key C", "shot pixel.png", "key N", "shot numbers.png", kQuit},
                                prepare);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  Screen pixel = LoadShot(run, "pixel.png"), numbers = LoadShot(run, "numbers.png");
  EXPECT_EQ(pixel.Colour(69 + 257 - 150, 57 + 193), 14);   // vector 1 marked by a pixel
  EXPECT_EQ(numbers.Colour(69 + 257 - 150, 57 + 193), 0);  // with numbers on, its number instead
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Three vectors along the axes, connected in a triangle.
void Triangle(Workspace& ws, Ui& ui) {
  std::vector<VectorEntry> e(3);
  const int colours[3] = {14, 10, 12};
  for (int i = 0; i < 3; ++i) {
    e[i].c[i] = 1.5;
    e[i].colour = colours[i];
  }
  ws.store.BuildVectorList(e, 3);
  ws.store.BuildConnectionList(std::vector<ConnectionNode>{{1, 2, 11}, {2, 3, 11}, {3, 1, 11}});
  ProjectPicture(ws);
  DrawModeBox(ui, ws);
  UseWorkArea(ui);
  DrawMonoView(ws, ui);
}

TEST(Viewer, KeysRotateAboutTheThreeAxesAndSpaceStops) {
  Workspace ws;
  ProgramRun run = RunInProcess(
      "rotate",
      {"shot still.png", "key 1", "wait 300", "shot one.png", "key 2", "wait 300", "key 3", "wait 300",
       "key  ", "shot stopped.png", "wait 500", "shot later.png", kQuit},
      Triangle, &ws);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  Screen still = LoadShot(run, "still.png"), one = LoadShot(run, "one.png");
  Screen stopped = LoadShot(run, "stopped.png"), later = LoadShot(run, "later.png");
  ASSERT_TRUE(still.ok() && one.ok() && stopped.ok() && later.ok());
  EXPECT_NE(harness::FirstDifference(still, one, 69, 57, 583, 444), "");
  EXPECT_NE(harness::FirstDifference(one, stopped, 69, 57, 583, 444), "");
  EXPECT_EQ(harness::FirstDifference(stopped, later), "");  // stopped: nothing moves
  EXPECT_FALSE(ws.settings.rotating);
  // The rotation was a rotation: every vector kept its length.
  for (const VectorNode& v : ws.store.vectors) EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 1.5, 1e-9);
}

TEST(Viewer, RotatedStereoPictureMatchesGolden) {
  ProgramRun run = RunInProcess("stereo", {"key S", "key 5", "wait 400", "key 0", "shot stereo.png", kQuit},
                                Triangle);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  Screen shot = LoadShot(run, "stereo.png");
  ASSERT_TRUE(shot.ok());
  Screen golden;
  std::string error;
  ASSERT_TRUE(ReadPng(std::string(ORVANTA_SOURCE_DIR) + "/tests/golden/stereo.png", golden.rgb, golden.width,
                      golden.height, &error))
      << error;
  EXPECT_EQ(harness::FirstDifference(shot, golden), "");
  int red = 0, cyan = 0;
  for (int y = 57; y <= 444; ++y)
    for (int x = 69; x <= 583; ++x) {
      red += shot.Colour(x, y) == 4;
      cyan += shot.Colour(x, y) == 3;
    }
  EXPECT_GT(red, 100);
  EXPECT_GT(cyan, 100);
}

}  // namespace
}  // namespace orv

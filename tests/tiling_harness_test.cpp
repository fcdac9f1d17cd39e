// A quasicrystal model through the screen: "Open File" lists it, asks the
// radius with the points it gives, and shows the patch in external space and,
// after "Vi", in internal space, where the points fill the windows; the
// vector commands take it as they take any file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "files/vector_file.h"
#include "quasi/quasi_model.h"
#include "quasi/tiling.h"
#include "tests/harness.h"
#include "tests/support.h"
#include "view/projection.h"

namespace orv {
namespace {

using harness::FirstDifference;
using harness::Joined;
using harness::LoadShot;
using harness::Menu;
using harness::MenuItem;
using harness::PickOpenFile;
using harness::ProgramRun;
using harness::RunInProcess;
using harness::kQuit;
using harness::kVi;

struct Patch {
  QuasiModel model;
  TilingPatch patch;
};

// The patch the program builds for a shipped model at `radius` Å.
Patch Built(const std::string& model_name, Real radius) {
  Patch p;
  EXPECT_TRUE(LoadQuasiModel(model_name, p.model).ok());
  EXPECT_TRUE(BuildTiling(p.model, radius, SilentProgress(), p.patch).ok());
  return p;
}

// The greatest distance of a shown point from the origin.
Real Reach(const Workspace& ws) {
  Real reach = 0;
  for (const VectorNode& v : ws.store.vectors) reach = std::max(reach, std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z));
  return reach;
}

TEST(TilingThroughTheScreen, AModelOpensAsItsPatchInExternalAndInternalSpace) {
  struct Case {
    const char* file;
    Real window_reach;  // the windows' farthest point from the origin, edge 1
  } cases[] = {
      {"penrose", (1 + std::sqrt(5.0)) / 2},                  // level 2 and 3 pentagons, circumradius τ
      {"ammann-beenker", 1 / std::sin(M_PI / 8) / 2},         // the octagon of edge 1
      {"icosahedral", (1 + std::sqrt(5.0)) / 2},              // the triacontahedron's five-fold vertices
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Patch want = Built(c.file, 8);  // the radius offered: eight edges
    char prompt[96];
    std::snprintf(prompt, sizeof prompt, "entry: Radius in A (8: ~%ld points): ",
                  std::lround(EstimatedTilingPoints(want.model, 8)));
    const std::string qc = std::string(c.file) + ".qc";
    Workspace ws;
    ProgramRun run = RunInProcess(
        std::string("open-") + c.file,
        Joined({MenuItem(1), {PickOpenFile(qc), "key {Enter}", "wait 300", "shot external.png", kVi, "key C", "key IIII",
                              "wait 300", "shot internal.png", kQuit}}),
        {}, &ws);
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    const std::vector<std::string> lines = harness::TranscriptLines(run);
    EXPECT_NE(std::find(lines.begin(), lines.end(), prompt), lines.end()) << run.transcript;
    const std::string count = "message: " + std::to_string(want.patch.size()) + " points";
    EXPECT_NE(std::find(lines.begin(), lines.end(), count), lines.end()) << run.transcript;
    EXPECT_EQ(run.transcript.find("box:"), std::string::npos) << run.transcript;
    EXPECT_EQ(ws.files.vector_file_name, std::string(c.file) + ".vec");
    EXPECT_EQ(static_cast<std::size_t>(ws.vector_count()), want.patch.size());
    EXPECT_EQ(ws.store.connections.size(), want.patch.edges.size());
    // Both spaces are drawn, and they differ.
    harness::Screen external = LoadShot(run, "external.png"), internal = LoadShot(run, "internal.png");
    ASSERT_TRUE(external.ok() && internal.ok());
    EXPECT_NE(FirstDifference(external, internal, 60, 30, 630, 440), "");
    // In internal space the points lie in the windows (moved by the shift)
    // and reach out to their rims.
    ASSERT_TRUE(ws.settings.internal_space);
    ProjectPicture(ws);
    EXPECT_LT(Reach(ws), c.window_reach + 0.2);
    EXPECT_GT(Reach(ws), 0.7 * c.window_reach);
  }
}

// The vector commands take a patch as they take a file: the distance of a
// tile edge's ends is the edge; "Save File" writes it beside the vector
// files, and it opens again face-on with the same points and edges;
// symmetry adds the images of its points.
TEST(TilingThroughTheScreen, VectorCommandsWorkOnAPatch) {
  const Patch want = Built("penrose", 8);
  const auto [i, j] = want.patch.edges.front();
  const std::string ends = "key " + std::to_string(i + 1) + " " + std::to_string(j + 1) + "{Enter}";
  Workspace ws;
  ProgramRun run = RunInProcess(
      "tiling-commands",
      Joined({MenuItem(1), {PickOpenFile("penrose.qc"), "key {Enter}"}, Menu(14, {ends}), MenuItem(2),
              MenuItem(1), {PickOpenFile("penrose.vec", {"penrose.vec"}), "wait 300", "shot reopened.png"},
              Menu(19, {"key {Enter}"}), {kQuit}}),
      {}, &ws);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const std::vector<std::string> lines = harness::TranscriptLines(run);
  const std::vector<std::string> expected = {
      harness::OpenFileChoose(), "entry: Radius in A (8: ~248 points): ", "message: 244 points", "prompt: #1 #2:  ",
      "message: 1.0000 ", "note: Done !", harness::OpenFileChoose({"penrose.vec"}), "prompt: <RETURN> or #1 #2:  ",
      "note: executing symmetry operations ...", "beep"};
  EXPECT_EQ(lines, expected) << run.transcript;
  ASSERT_EQ(want.patch.size(), 244u);
  Workspace saved;
  ASSERT_TRUE(ReadVectorText(saved, testing_support::ReadAll(run.workdir + "/VECTOR/penrose.vec"), "penrose.vec").ok());
  EXPECT_EQ(static_cast<std::size_t>(saved.vector_count()), want.patch.size());
  EXPECT_EQ(saved.store.connections.size(), want.patch.edges.size());
  EXPECT_EQ(ws.lattice.external_index, (std::array<int, 3>{5, 1, 2}));  // reopened face-on
  EXPECT_GT(static_cast<std::size_t>(ws.vector_count()), want.patch.size());
}

// A radius out of range, or one that gives more points than a picture holds,
// is refused in a message box, and the picture stays.
TEST(TilingThroughTheScreen, ARadiusTooLargeIsRefused) {
  const struct {
    const char* answer;
    const char* box;
  } cases[] = {
      {"-1", "box: icosahedral.qc: a radius above 0 and at most 100000 Angstrom !"},
      {"60", "box: icosahedral.qc: some 1392311 points, more than 1000000; a smaller radius !"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Workspace ws;
    int before = -1;
    ProgramRun run = RunInProcess(
        "tiling-refused",
        Joined({MenuItem(1), {PickOpenFile("icosahedral.qc"), std::string("key ") + c.answer + "{Enter}", harness::kCloseBox, kQuit}}),
        [&](Workspace& w, Ui&) { before = w.vector_count(); }, &ws);
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    const std::vector<std::string> lines = harness::TranscriptLines(run);
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.box), lines.end()) << run.transcript;
    EXPECT_EQ(ws.vector_count(), before);
  }
}

// A patch of more than 100 000 points shows how far it has come (here from
// the start: the headless run's clock stands while a command computes), and
// Escape stops it, leaving the picture as it was.
TEST(TilingThroughTheScreen, ALargePatchShowsItsProgressAndEscapeStopsIt) {
  int before = 0;
  Workspace ws;
  ProgramRun run = RunInProcess(
      "tiling-stop",
      Joined({{"shot before.png"}, MenuItem(1), {PickOpenFile("penrose.qc"), "key 170{Enter}", "key {Esc}", "shot after.png"}, {kQuit}}),
      [&](Workspace& w, Ui&) {
        w.progress_after_ms = 0;
        before = w.vector_count();
      },
      &ws);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const std::vector<std::string> lines = harness::TranscriptLines(run);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "note: stopped"), lines.end()) << run.transcript;
  EXPECT_NE(run.transcript.find("note: Tiling ... "), std::string::npos) << run.transcript;
  EXPECT_EQ(run.transcript.find("points"), run.transcript.rfind("points")) << run.transcript;  // only the prompt's
  EXPECT_EQ(ws.vector_count(), before);
  EXPECT_EQ(FirstDifference(LoadShot(run, "before.png"), LoadShot(run, "after.png")), "");
}

}  // namespace
}  // namespace orv

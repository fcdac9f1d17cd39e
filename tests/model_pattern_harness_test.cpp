// A quasicrystal model's diffraction through the screen: "3D Diffraction"
// lists the models beside the pattern files, its dialog asks K and Fmin, and
// the pattern shows in external space and, after "Vi", by k⊥; its file opens
// to the same screen, pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "diffraction/quasi_pattern.h"
#include "tests/harness.h"
#include "view/projection.h"

namespace orv {
namespace {

using harness::FirstDifference;
using harness::Joined;
using harness::LoadShot;
using harness::Menu;
using harness::PickDiffractionFile;
using harness::ProgramRun;
using harness::RunInProcess;
using harness::kDiffractionOkay;
using harness::kQuit;
using harness::kVi;

QuasiPattern Computed(const char* name, QuasiPatternRange range) {
  QuasiModel model;
  EXPECT_TRUE(LoadQuasiModel(name, model).ok());
  QuasiPattern p;
  EXPECT_TRUE(ComputeQuasiPattern(model, ScatteringTable{}, Probe::kXray, range, 100000, p).ok());
  return p;
}

// Each reflection at its k (external) or k⊥ (internal), in 1/A; a plane
// pattern is seen face-on, its plane across the screen.
void ExpectAtTheirK(Workspace& ws, const QuasiPattern& p, bool internal) {
  ws.settings.internal_space = internal;
  ws.settings.external_space = !internal;
  ProjectPicture(ws);
  const bool plane = p.model.embedding.external == 2;
  for (const VectorNode& v : ws.store.vectors) {
    const QuasiReflection& r = p.reflections[static_cast<std::size_t>(v.number - 1)];
    Vector3 want = internal ? r.k_perp : r.k;
    if (plane) want = {0, want[0], want[1]};
    ASSERT_NEAR(v.x, want[0], 1e-9) << "reflection " << v.number << (internal ? " internal" : " external");
    ASSERT_NEAR(v.y, want[1], 1e-9) << "reflection " << v.number;
    ASSERT_NEAR(v.z, want[2], 1e-9) << "reflection " << v.number;
  }
}

TEST(ModelPatternThroughTheScreen, ShowsInExternalAndInternalSpace) {
  for (const char* name : {"penrose", "icosahedral"}) {
    SCOPED_TRACE(name);
    const QuasiPattern want = Computed(name, {2, 1e-4});
    Workspace ws;
    ProgramRun run = RunInProcess(
        std::string("model-pattern-") + name,
        Joined({Menu(22, {PickDiffractionFile(std::string(name) + ".qc"), kDiffractionOkay, "wait 300",
                          "shot external.png", kVi, "wait 300", "shot internal.png", kQuit})}),
        {}, &ws);
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    const std::vector<std::string> lines = harness::TranscriptLines(run);
    char dialog[120];
    std::snprintf(dialog, sizeof dialog, "dialog: K 2.00  Fmin %.2f  Circles  F(0)=%.2f ", 0.01 * want.f0, want.f0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], harness::DiffractionChoose());
    EXPECT_NE(std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(dialog); }),
              lines.end())
        << dialog << "\n" << run.transcript;
    EXPECT_EQ(run.transcript.find("box:"), std::string::npos) << run.transcript;
    ASSERT_EQ(static_cast<std::size_t>(ws.vector_count()), want.reflections.size());
    EXPECT_TRUE(ws.settings.diffraction_display);
    harness::Screen external = LoadShot(run, "external.png"), internal = LoadShot(run, "internal.png");
    ASSERT_TRUE(external.ok() && internal.ok());
    EXPECT_NE(FirstDifference(external, internal, 60, 30, 630, 440), "");
    ExpectAtTheirK(ws, want, false);
    ExpectAtTheirK(ws, want, true);
  }
}

// The same pattern from its file: the screen is the same, pixel for pixel.
TEST(ModelPatternThroughTheScreen, ItsFileOpensToTheSameScreen) {
  const QuasiPattern want = Computed("penrose", {2, 1e-4});
  std::string text;
  ASSERT_TRUE(QuasiPatternFileText(want, "penrose", text).ok());
  const std::vector<std::string> added = {"penrose_file.hkl"};
  ProgramRun run = RunInProcess(
      "model-pattern-file",
      Joined({Menu(22, {PickDiffractionFile("penrose.qc", added), kDiffractionOkay, "wait 300", "shot model.png"}),
              Menu(22, {PickDiffractionFile("penrose_file.hkl", added), kDiffractionOkay, "wait 300", "shot file.png",
                        kQuit})}),
      [&](Workspace&, Ui&) { std::ofstream("DIFF/penrose_file.hkl", std::ios::binary) << text; });
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(run.transcript.find("box:"), std::string::npos) << run.transcript;
  harness::Screen model = LoadShot(run, "model.png"), file = LoadShot(run, "file.png");
  ASSERT_TRUE(model.ok() && file.ok());
  EXPECT_EQ(FirstDifference(model, file, 69, 57, 583, 444), "");  // the drawing area; the names differ
}

}  // namespace
}  // namespace orv

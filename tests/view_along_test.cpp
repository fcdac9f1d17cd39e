// Looking along a lattice direction or onto a plane: what the typed answers
// mean, and the picture turned so that the direction points at the viewer
// with the cell's c (else b) upwards; from the keyboard and --view-along alike.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "files/element_table.h"
#include "model/text_scanner.h"
#include "shell/menu_commands.h"
#include "symmetry/crystal_structure.h"
#include "tests/harness.h"
#include "tests/support.h"
#include "view/view_along.h"

namespace orv {
namespace {

std::string Shipped(const std::string& file) {
  return ReadWholeFile(std::string(ORVANTA_SOURCE_DIR) + "/data/" + file).value_or("");
}

TEST(ViewAlong, ReadsDirectionsAndPlanes) {
  const struct {
    const char* text;
    bool ok, plane;
    std::array<Real, 3> index;
  } cases[] = {
      {"1 1 0", true, false, {1, 1, 0}},  {"[1 1 0]", true, false, {1, 1, 0}}, {"[110]", true, false, {1, 1, 0}},
      {"[1-10]", true, false, {1, -1, 0}}, {" (111) ", true, true, {1, 1, 1}},  {"(1 -1 2)", true, true, {1, -1, 2}},
      {"c", true, false, {0, 0, 1}},       {"A", true, false, {1, 0, 0}},      {"1,2,3", true, false, {1, 2, 3}},
      {"0 0 0", false, false, {}},         {"[11]", false, false, {}},         {"1 2 3 4", false, false, {}},
      {"d", false, false, {}},             {"(1 1 x)", false, false, {}},      {"", false, false, {}},
      {"[1 1 0", false, false, {}},        {"1e999 0 0", false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ViewDirection d;
    ASSERT_EQ(ParseViewDirection(c.text, d), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(d.plane, c.plane);
    EXPECT_EQ(d.index, c.index);
  }
}

// Rock salt's atoms at 0 0 0 and at the far end of the direction come onto
// one point of the screen, the nearer toward the viewer; c stays up.
TEST(ViewAlong, TheDirectionPointsAtTheViewer) {
  CrystalData data;
  data.cell = {5.64, 5.64, 5.64, 90, 90, 90};
  data.it_number = 225;
  data.sites = {{"Na1", "Na", "", 0, 0, 0, 1, 0, {}}};
  ElementTable elements;
  ASSERT_TRUE(ReadElementTable(Shipped("elements.dat"), "elements.dat", elements).ok());
  Workspace ws;
  CrystalPicture picture;
  ASSERT_TRUE(BuildCrystalPicture(ws.settings, ws.lattice, data, elements, Shipped("oz.sgr"), "t.cif", 1000, 1000,
                                  picture)
                  .ok());
  CommitCrystalPicture(ws, std::move(picture), "t.cif");
  auto at = [&](Real a, Real b, Real c) -> const VectorNode& {
    for (const VectorNode& v : ws.store.vectors)
      if (std::fabs(ws.store.Component(v, 0) - a) + std::fabs(ws.store.Component(v, 1) - b) +
              std::fabs(ws.store.Component(v, 2) - c) <
          1e-9)
        return v;
    ADD_FAILURE() << a << " " << b << " " << c;
    return ws.store.vectors.front();
  };
  for (const char* text : {"[1 1 0]", "[0 0 1]", "(1 1 1)", "[1 0 0]"}) {
    SCOPED_TRACE(text);
    ViewDirection d;
    ASSERT_TRUE(ParseViewDirection(text, d));
    ASSERT_TRUE(ViewAlong(ws, d).ok());
    const VectorNode &origin = at(0, 0, 0), &end = at(d.index[0], d.index[1], d.index[2]);
    EXPECT_NEAR(end.y, origin.y, 1e-6);
    EXPECT_NEAR(end.z, origin.z, 1e-6);
    EXPECT_GT(end.x, origin.x + 1);
  }
  // Along a, c is up.
  EXPECT_GT(at(0, 0, 1).z, at(0, 0, 0).z + 5);
  EXPECT_NEAR(at(0, 0, 1).y, at(0, 0, 0).y, 1e-6);
  ws.settings.higher_dimensional = true;
  ViewDirection d;
  ASSERT_TRUE(ParseViewDirection("a", d));
  EXPECT_EQ(ViewAlong(ws, d).message(), "Only in crystal mode !");
}

// The key L and --view-along give the same picture; an answer that is no
// direction is named in a box.
TEST(ViewAlong, FromTheKeyboardAsFromTheCommandLine) {
  const std::string cif = std::string(ORVANTA_SOURCE_DIR) + "/data/VECTOR/quartz.cif";
  const std::string png = testing::TempDir() + "quartz_along.png";
  const testing_support::CommandRun exported =
      testing_support::RunShell("'" + std::string(ORVANTA_BINARY) + "' --export '" + png + "' '" + cif +
                                "' --view-along 1,1,0");
  ASSERT_EQ(exported.exit_code, 0) << exported.err;
  harness::ProgramRun run = harness::RunInProcess(
      "view-along", {"key .", "key l", "key [110]{Enter}", "wait 300", "shot along.png", "key l", "key up{Enter}",
                     harness::kCloseBox, harness::kQuit},
      [&](Workspace& ws, Ui& ui) { OpenPictureFile(ws, ui, cif); });
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_NE(run.transcript.find("box: Not a direction: [u v w], (h k l), a, b or c !"), std::string::npos)
      << run.transcript;
  harness::ProgramRun file;
  file.dir = testing::TempDir();
  EXPECT_EQ(harness::FirstDifference(harness::LoadShot(run, "along.png"), harness::LoadShot(file, "quartz_along.png"),
                                     69, 57, 583, 444),
            "");
  const testing_support::CommandRun refused =
      testing_support::RunShell("'" + std::string(ORVANTA_BINARY) + "' --export '" + png + "' '" + cif +
                                "' --view-along 0,0,0");
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find("--view-along needs a lattice direction U,V,W, not \"0,0,0\""), std::string::npos)
      << refused.err;
}

}  // namespace
}  // namespace orv

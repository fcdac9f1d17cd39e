// "3D Diffraction" and the settings panel from the screen: the shipped
// patterns with their circles on screen and on paper, the patterns computed
// from the CIFs beside them, the dialog's buttons, and the icosahedral sample
// brought back through the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "diffraction/pattern.h"
#include "diffraction/structure_factors.h"
#include "model/text_scanner.h"
#include "shell/menu_commands.h"
#include "tests/harness.h"

namespace orv {
namespace {

using harness::ListRow;
using harness::MenuItem;
using harness::PickName;
using harness::ProgramRun;
using harness::RunInProcess;
using harness::RunProgram;
using harness::kCloseBox;
using harness::kDiffractionOkay;
using harness::kMain;
using harness::kPrint;
using harness::kQuit;
using harness::kSet;
using harness::kVi;
constexpr auto Row = harness::SettingsRow;  // row of the settings panel, from 0

// The pattern files and CIFs of DIFF/ (the chooser lists the models of QUASI/ among them).
const std::vector<std::string> kPatterns = {"al_fcc.hkl", "ico_6d.hkl", "small.hkl", "srtio3.cif", "zirconia.cif"};
const char kModeButton[] = "move 430 163";

std::vector<std::string> OpenPattern(int index) {
  std::vector<std::string> s = MenuItem(22);
  s.push_back(harness::PickDiffractionFile(kPatterns[static_cast<std::size_t>(index - 1)]));
  return s;
}

// How many reflections of each radius a pattern has, by the core.
std::map<int, int> RadiiOf(const DiffractionPattern& p) {
  std::map<int, int> out;
  for (const Reflection& r : p.lines) ++out[ReflectionRadiusOf(r.f, p.fmax)];
  return out;
}

// The same for a shipped pattern file.
std::map<int, int> ExpectedRadii(const std::string& name) {
  std::optional<std::string> text = ReadWholeFile(std::string(ORVANTA_SOURCE_DIR) + "/data/DIFF/" + name);
  EXPECT_TRUE(text.has_value()) << name;
  DiffractionPattern p;
  EXPECT_EQ(ReadDiffractionPattern(text.value_or(""), name, p).message(), "");
  return RadiiOf(p);
}

// The radii of the circles on a printed page.
std::map<int, int> PrintedRadii(const std::string& page) {
  std::map<int, int> out;
  static const std::regex circle(R"(\{ 0 0 +([0-9.]+) 0 360 arc stroke \})");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), circle); it != std::sregex_iterator(); ++it)
    ++out[static_cast<int>(std::stod((*it)[1]))];
  return out;
}

using harness::PixelsOfColour;

TEST(DiffractionThroughTheScreen, PatternsShowAndPrintTheirCircles) {
  for (int index : {1, 2}) {
    const std::string& name = kPatterns[index - 1];
    std::vector<std::string> script = OpenPattern(index);
    script.insert(script.end(), {kDiffractionOkay, "wait 300", "shot shown.png", kPrint, ListRow(1), kQuit});
    ProgramRun run = RunProgram("diffraction-" + name, script);
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_EQ(run.transcript.find("box:"), std::string::npos) << run.transcript;
    EXPECT_NE(run.transcript.find("note: Done !"), std::string::npos) << run.transcript;
    harness::Screen shot = harness::LoadShot(run, "shown.png");
    ASSERT_TRUE(shot.ok());
    EXPECT_GT(PixelsOfColour(shot, 14), 300) << name;  // yellow circles on black paper
    std::optional<std::string> page = ReadWholeFile(run.workdir + "/PS/VECTOR.PS");
    ASSERT_TRUE(page.has_value()) << name;
    std::map<int, int> expected = ExpectedRadii(name);
    EXPECT_EQ(PrintedRadii(*page), expected) << name;
    EXPECT_GE(expected.size(), 6u) << name << ": circles of most sizes";
  }
}

TEST(DiffractionThroughTheScreen, DialogShowsTheFirstPassAndItsButtonsAct) {
  // "Okay" at once accepts every reflection of the file.
  Workspace all;
  std::vector<std::string> script = OpenPattern(3);
  script.insert(script.end(), {kDiffractionOkay, kQuit});
  ProgramRun run = RunInProcess("dialog-okay", script, {}, &all);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(all.vector_count(), 9);
  EXPECT_FALSE(all.settings.reflection_pixels);
  EXPECT_NE(run.transcript.find("dialog: hmax 3.00  Fmin 46.90  Circles  "
                                "Fmax=80.50    circles \u00ab\u00bb intensity  (switch: x-key)"),
            std::string::npos)
      << run.transcript;

  // Enter over the mode button switches to pixels and closes; hmax 2 drops (3 1 1).
  Workspace filtered;
  script = OpenPattern(3);
  script.insert(script.end(), {"click 150 163", "key 2{Enter}", kModeButton, "key {Enter}", kQuit});
  run = RunInProcess("dialog-enter", script, {}, &filtered);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_NE(run.transcript.find("entry: maximum index order: "), std::string::npos) << run.transcript;
  EXPECT_TRUE(filtered.settings.reflection_pixels);
  EXPECT_EQ(filtered.vector_count(), 8);
  EXPECT_EQ(filtered.store.FindVector(9), nullptr);

  // A refused file names itself and the line; the picture from before stays.
  Workspace kept;
  script = {kMain, ListRow(1), harness::PickOpenFile("decagon.vec")};
  const std::vector<std::string> open = OpenPattern(3);
  script.insert(script.end(), open.begin(), open.end());
  script.insert(script.end(), {kCloseBox, kQuit});
  run = RunInProcess("dialog-refused", script,
                     [](Workspace&, Ui&) {
                       std::string text = *ReadWholeFile("DIFF/small.hkl");
                       text.replace(text.find("3 1 1 46.9"), 10, "3 1 one 46");
                       std::FILE* f = std::fopen("DIFF/small.hkl", "wb");
                       std::fputs(text.c_str(), f);
                       std::fclose(f);
                     },
                     &kept);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_NE(run.transcript.find("box: small.hkl: reflection in line 16 unreadable !"), std::string::npos)
      << run.transcript;
  EXPECT_EQ(kept.files.current_data_name, "decagon.vec");
  EXPECT_FALSE(kept.settings.diffraction_display);
}

TEST(DiffractionThroughTheScreen, XSwitchesCirclesAndPixels) {
  std::vector<std::string> script = OpenPattern(1);
  script.insert(script.end(),
                {kDiffractionOkay, "wait 300", "shot circles.png", "key x", "wait 300", "shot pixels.png", kQuit});
  ProgramRun run = RunProgram("diffraction-x", script);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  int circles = PixelsOfColour(harness::LoadShot(run, "circles.png"), 14);
  int pixels = PixelsOfColour(harness::LoadShot(run, "pixels.png"), 14);
  EXPECT_GT(pixels, 20);  // seen along a cube axis, reflections in a row share one pixel
  EXPECT_GT(circles, 3 * pixels);
}

// The chooser lists DIFF\*.cif beside DIFF\*.hkl, in one alphabetical
// list: each name picked by its place is the file shown.
TEST(CrystalPatternThroughTheScreen, TheChooserListsTheCifsBesideThePatternFiles) {
  for (int index = 1; index <= static_cast<int>(kPatterns.size()); ++index) {
    SCOPED_TRACE(kPatterns[index - 1]);
    Workspace ws;
    std::vector<std::string> script = OpenPattern(index);
    script.insert(script.end(), {kDiffractionOkay, kQuit});
    ProgramRun run = RunInProcess("chooser-diff", script, {}, &ws);
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_EQ(harness::TranscriptLines(run).front(), harness::DiffractionChoose());
    EXPECT_EQ(run.transcript.find("box:"), std::string::npos) << run.transcript;
    EXPECT_EQ(ws.files.diffraction_file_name, kPatterns[index - 1]);
    EXPECT_TRUE(ws.settings.diffraction_display);
  }
}

// srtio3.cif chosen in "3D Diffraction" has its X-ray pattern computed: the
// dialog's first pass, the picture and the circles on paper are those of the
// pattern file `orvanta --pattern` writes of it, which "3D Diffraction" opens.
TEST(CrystalPatternThroughTheScreen, ACifShowsThePatternItsWrittenFileShows) {
  ComputedPattern computed;
  ASSERT_EQ(ComputeCrystalPattern(std::string(ORVANTA_SOURCE_DIR) + "/data/DIFF/srtio3.cif", "srtio3.cif",
                                  Probe::kXray, {kCrystalPatternOrder, 0}, 1000000, computed)
                .message(),
            "");
  const DiffractionPattern pattern = AsDiffractionPattern(computed);
  char first_pass[120];
  std::snprintf(first_pass, sizeof first_pass, "dialog: hmax 8.00  Fmin %.2f  Circles  Fmax=%.2f", pattern.fmin,
                pattern.fmax);

  const std::vector<std::string> shot_after = {kDiffractionOkay, "move 630 470", "wait 300"};
  const std::vector<std::string> script =
      harness::Joined({MenuItem(22), {harness::PickDiffractionFile("srtio3.cif", {"srtio3_file.hkl"})}, shot_after, {"shot cif.png", kPrint, ListRow(1)},
                       MenuItem(22), {harness::PickDiffractionFile("srtio3_file.hkl", {"srtio3_file.hkl"})}, shot_after, {"shot file.png", kQuit}});
  std::string written;
  ProgramRun run = RunInProcess("crystal-pattern", script, [&](Workspace&, Ui&) {
    const std::string command = std::string("'") + ORVANTA_BINARY +
                                "' --pattern DIFF/srtio3.cif -o DIFF/srtio3_file.hkl > pattern.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    written = ReadWholeFile("pattern.txt").value_or("");
  });
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_NE(written.find("4912 reflections of srtio3.cif (X-rays) written to "), std::string::npos) << written;
  EXPECT_EQ(run.transcript.find("box:"), std::string::npos) << run.transcript;
  const std::vector<std::string> lines = harness::TranscriptLines(run);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(first_pass); }),
            2)
      << first_pass << "\n" << run.transcript;

  const harness::Screen cif = harness::LoadShot(run, "cif.png"), file = harness::LoadShot(run, "file.png");
  ASSERT_TRUE(cif.ok() && file.ok());
  EXPECT_EQ(harness::FirstDifference(cif, file, 0, 0, 590, 479), "");  // the mode box names the file
  EXPECT_GT(PixelsOfColour(cif, 14), 300);
  // Circles of several sizes, each reflection's from its computed F.
  std::optional<std::string> page = ReadWholeFile(run.workdir + "/PS/VECTOR.PS");
  ASSERT_TRUE(page.has_value());
  const std::map<int, int> radii = RadiiOf(pattern);
  EXPECT_EQ(PrintedRadii(*page), radii);
  EXPECT_GE(radii.size(), 4u);
}

// A CIF whose sites have anisotropic displacements, chosen in "3D
// Diffraction": the dialog opens on the pattern of the tensors, not of the
// isotropic values written beside them. A tensor that is no ellipsoid is
// named in a box, and no pattern is shown.
TEST(CrystalPatternThroughTheScreen, AnisotropicDisplacementsShapeThePattern) {
  const std::string fixture = std::string(ORVANTA_SOURCE_DIR) + "/tests/fixtures/cif/trigonal_aniso.cif";
  const std::string text = ReadWholeFile(fixture).value_or("");
  const std::string iso_path = testing::TempDir() + "iso_only.cif";
  std::ofstream(iso_path, std::ios::binary) << text.substr(0, text.find("loop_\n_atom_site_aniso_label"));
  auto first_pass = [](const std::string& path) {
    ComputedPattern computed;
    EXPECT_EQ(ComputeCrystalPattern(path, "aniso.cif", Probe::kXray, {kCrystalPatternOrder, 0}, 1000000, computed)
                  .message(),
              "");
    const DiffractionPattern pattern = AsDiffractionPattern(computed);
    char line[120];
    std::snprintf(line, sizeof line, "dialog: hmax 8.00  Fmin %.2f  Circles  Fmax=%.2f", pattern.fmin, pattern.fmax);
    return std::string(line);
  };
  const std::string anisotropic = first_pass(fixture), isotropic = first_pass(iso_path);
  ASSERT_NE(anisotropic, isotropic);

  const std::string flat = std::regex_replace(text, std::regex("O1 0.0250 0.0180 0.0420"), "O1 0.0250 0.0180 -0.0420");
  const std::vector<std::string> script = harness::Joined(
      {MenuItem(22), {harness::PickDiffractionFile("aniso.cif", {"aniso.cif", "flat.cif"}), kDiffractionOkay}, MenuItem(22),
       {harness::PickDiffractionFile("flat.cif", {"aniso.cif", "flat.cif"}), kCloseBox, kQuit}});
  ProgramRun run = RunInProcess("crystal-aniso", script, [&](Workspace&, Ui&) {
    std::ofstream("DIFF/aniso.cif", std::ios::binary) << text;
    std::ofstream("DIFF/flat.cif", std::ios::binary) << flat;
  });
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_NE(run.transcript.find(anisotropic), std::string::npos) << anisotropic << "\n" << run.transcript;
  EXPECT_NE(run.transcript.find("box: flat.cif: site O1: anisotropic displacements not positive definite !"),
            std::string::npos)
      << run.transcript;
}

// Messages longer than their box, as "3D Diffraction" gives them for CIFs of
// long names: one wraps to two lines, one keeps its beginning and its end.
// Both stay inside the box, and the screen after the box closes is, pixel
// for pixel, the screen before the command.
TEST(CrystalPatternThroughTheScreen, LongMessagesStayInsideTheirBoxAndLeaveNoTrace) {
  const std::string fixture = std::string(ORVANTA_SOURCE_DIR) + "/tests/fixtures/cif/trigonal_aniso.cif";
  std::string flat = ReadWholeFile(fixture).value_or("");
  flat = std::regex_replace(flat, std::regex("O1 0.0250 0.0180 0.0420"), "O1 0.0250 0.0180 -0.0420");
  const std::string long_name = "a_structure_with_a_rather_long_name.cif";
  const std::vector<std::string> script =
      harness::Joined({{"shot before.png"}, MenuItem(22),
                       {harness::PickDiffractionFile(long_name, {long_name, "flat.cif"}), "shot long.png", kCloseBox, "shot after_long.png"}, MenuItem(22),
                       {harness::PickDiffractionFile("flat.cif", {long_name, "flat.cif"}), "shot two.png", kCloseBox, "shot after_two.png", kQuit}});
  ProgramRun run = RunInProcess("long-messages", script, [&](Workspace&, Ui&) {
    std::ofstream("DIFF/" + long_name, std::ios::binary) << flat;
    std::ofstream("DIFF/flat.cif", std::ios::binary) << flat;
  });
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  // The transcript keeps each text whole.
  EXPECT_NE(run.transcript.find("box: " + long_name + ": site O1: anisotropic displacements not positive definite !"),
            std::string::npos)
      << run.transcript;
  const harness::Screen before = harness::LoadShot(run, "before.png");
  ASSERT_TRUE(before.ok());
  for (const char* shot : {"long.png", "two.png"}) {
    SCOPED_TRACE(shot);
    const harness::Screen box = harness::LoadShot(run, shot);
    ASSERT_TRUE(box.ok());
    // Only the region the box saves has changed; its text (colour 11) is inside the frame, on two lines.
    std::set<int> text_rows;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        if (box.Colour(x, y) == before.Colour(x, y)) continue;
        const bool saved = x >= 115 && x <= 525 && y >= 320 && y <= 370;
        ASSERT_TRUE(saved) << "changed at " << x << " " << y;
        if (box.Colour(x, y) != 11) continue;
        ASSERT_TRUE(x > 120 && x < 520 && y > 325 && y < 365) << "text at " << x << " " << y;
        text_rows.insert(y);
      }
    EXPECT_GT(*text_rows.rbegin() - *text_rows.begin(), 10);  // two lines of 8 pixels
  }
  for (const char* shot : {"after_long.png", "after_two.png"})
    EXPECT_EQ(harness::FirstDifference(before, harness::LoadShot(run, shot)), "") << shot;
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// The icosahedral sample, spoilt by the panel's crystal mode, comes back when
// the panel switches to Quasicrystal with QMX 13: in external and internal space.
TEST(SettingsPanelThroughTheScreen, QuasicrystalWithMatrix13ShowsTheIcosahedralSample) {
  const std::vector<std::string> open = {kMain, ListRow(1), harness::PickOpenFile("ico_12.vec")};
  const std::vector<std::string> look = {kMain, ListRow(27), "wait 300"};     // "Cancel" redraws
  std::vector<std::string> reference = open;
  reference.insert(reference.end(), look.begin(), look.end());
  reference.insert(reference.end(), {"shot external.png", kVi, "wait 300", "shot internal.png", kQuit});
  std::vector<std::string> script = open;
  script.insert(script.end(), {kSet, Row(0), Row(12)});  // Crystal, okay
  script.insert(script.end(), look.begin(), look.end());
  script.insert(script.end(), {"shot crystal.png", kSet, Row(0), Row(4), "key 13{Enter}", Row(12)});
  script.insert(script.end(), look.begin(), look.end());
  script.insert(script.end(), {"shot external.png", kVi, "wait 300", "shot internal.png", kQuit});

  ProgramRun want = RunProgram("panel-ico-reference", reference);
  ProgramRun got = RunProgram("panel-ico", script);
  ASSERT_EQ(want.exit_code, 0) << want.errors;
  ASSERT_EQ(got.exit_code, 0) << got.errors;
  EXPECT_NE(got.transcript.find("entry: Matrix number: "), std::string::npos) << got.transcript;
  EXPECT_EQ(got.transcript.find("box:"), std::string::npos) << got.transcript;
  for (const char* shot : {"external.png", "internal.png"}) {
    EXPECT_EQ(harness::FirstDifference(harness::LoadShot(want, shot), harness::LoadShot(got, shot), 69, 57, 583, 444),
              "")
        << shot;
  }
  EXPECT_NE(harness::FirstDifference(harness::LoadShot(got, "crystal.png"), harness::LoadShot(got, "external.png"),
                                     69, 57, 583, 444),
            "");
  EXPECT_NE(harness::FirstDifference(harness::LoadShot(got, "internal.png"), harness::LoadShot(got, "external.png"),
                                     69, 57, 583, 444),
            "");
}

}  // namespace
}  // namespace orv

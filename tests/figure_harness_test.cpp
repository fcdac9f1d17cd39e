// Figures from the print menu: a name ending in ".svg", ".pdf" or ".png"
// writes that figure into PS\, every other name the designed page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/png.h"
#include "print/page_text.h"
#include "shell/main_screen.h"
#include "shell/viewer.h"
#include "tests/harness.h"
#include "view/projection.h"
#include "widgets/work_area.h"

namespace orv {
namespace {

using harness::kPrint;
using harness::kQuit;
using harness::ListRow;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A cube's corners joined along its edges, half of it behind the picture plane.
void Cube(Workspace& ws, Ui& ui, bool stereo) {
  std::vector<VectorEntry> e(8);
  for (int i = 0; i < 8; ++i) {
    for (int k = 0; k < 3; ++k) e[i].c[k] = (i >> k & 1) ? 1.5 : -1.5;
    e[i].colour = 14;
  }
  ws.store.BuildVectorList(e, 3);
  std::vector<ConnectionNode> edges;
  for (int i = 0; i < 8; ++i)
    for (int k = 0; k < 3; ++k)
      if (!(i >> k & 1)) edges.push_back({i + 1, (i | 1 << k) + 1, 10});
  ws.store.BuildConnectionList(edges);
  ws.settings.stereo = stereo;
  ws.settings.show_numbers = false;
  ws.settings.show_rear = true;
  ProjectPicture(ws);
  DrawModeBox(ui, ws);
  UseWorkArea(ui);
  if (stereo) DrawStereoView(ws, ui);
  else DrawMonoView(ws, ui);
}

std::vector<std::string> SaveAs(const std::string& name) { return {kPrint, ListRow(2), "key " + name + "{Enter}"}; }

TEST(FiguresThroughThePrintMenu, EachEndingWritesItsFormatAndOtherNamesTheDesignedPage) {
  std::vector<std::string> script;
  for (const char* name : {"cube.svg", "CUBE.PDF", "cube-c.Png", "cube-C.pdf", "CUBE"})
    script = harness::Joined({script, SaveAs(name)});
  script.push_back(kQuit);
  Workspace ws;
  harness::ProgramRun run =
      harness::RunInProcess("print-figures", script, [](Workspace& w, Ui& ui) { Cube(w, ui, false); }, &ws);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  std::vector<std::string> lines = harness::TranscriptLines(run);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "note: Done !"), 5) << run.transcript;
  // Typed names come in capitals, as every name the program asks for.
  struct Written { const char* name; std::string start; } written[] = {
      {"CUBE.SVG", "<?xml"}, {"CUBE.PDF", "%PDF"}, {"CUBE-C.PNG", "\x89PNG"}, {"CUBE-C.PDF", "%PDF"}};
  for (const Written& w : written) {
    const std::string bytes = ReadAll(run.workdir + "/PS/" + w.name);
    EXPECT_EQ(bytes.substr(0, w.start.size()), w.start) << w.name;
  }
  EXPECT_NE(ReadAll(run.workdir + "/PS/CUBE.SVG").find(">CUBE.SVG</text>"), std::string::npos);  // the foot names it
  // The last name has no figure's ending: the designed page under CUBE.PS, byte for byte.
  const std::string page = ReadAll(run.workdir + "/PS/CUBE.PS");
  const size_t stamp = page.find("\r\n") + 2;
  ASSERT_EQ(page.compare(stamp, 4, "%   "), 0);
  EXPECT_EQ(page, PageText(ws, page.substr(stamp + 4, page.find("\r\n", stamp) - stamp - 4)));
}

bool Red(uint32_t rgb) { return (rgb >> 16 & 0xFF) > 0x70 && (rgb >> 8 & 0xFF) < 0x40 && (rgb & 0xFF) < 0x40; }
bool Cyan(uint32_t rgb) { return (rgb >> 16 & 0xFF) < 0x40 && (rgb >> 8 & 0xFF) > 0x70 && (rgb & 0xFF) > 0x70; }

// A stereo picture in colour is the screen's anaglyph: where the screen shows
// the left eye's red or the right eye's cyan, the 300 dpi figure does too.
TEST(FiguresThroughThePrintMenu, ColourStereoFigureIsTheScreensAnaglyph) {
  harness::ProgramRun run = harness::RunInProcess(
      "print-anaglyph", harness::Joined({{"shot stereo.png"}, SaveAs("cube-c.png"), {kQuit}}),
      [](Workspace& w, Ui& ui) { Cube(w, ui, true); });
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const harness::Screen screen = harness::LoadShot(run, "stereo.png");
  ASSERT_TRUE(screen.ok());
  std::vector<uint32_t> figure;
  int width = 0, height = 0;
  std::string error;
  ASSERT_TRUE(ReadPng(run.workdir + "/PS/CUBE-C.PNG", figure, width, height, &error)) << error;
  const double scale = 300 / 72.0;
  int seen[2] = {0, 0}, found[2] = {0, 0};
  for (int y = 57; y <= 444; ++y)
    for (int x = 69; x <= 583; ++x) {
      const int colour = screen.Colour(x, y);
      if (colour != 4 && colour != 3) continue;
      const int eye = colour == 4 ? 0 : 1;
      ++seen[eye];
      // Screen pixel (sx, sy) of the drawing area is the page's point (40 + sx, 254 + sy) from the top.
      const int cx = static_cast<int>((40 + x - 69 + 0.5) * scale), cy = static_cast<int>((254 + y - 57 + 0.5) * scale);
      bool hit = false;
      for (int dy = -6; dy <= 6 && !hit; ++dy)
        for (int dx = -6; dx <= 6 && !hit; ++dx) {
          const int fx = cx + dx, fy = cy + dy;
          if (fx < 0 || fy < 0 || fx >= width || fy >= height) continue;
          const uint32_t p = figure[fy * width + fx];
          hit = eye == 0 ? Red(p) : Cyan(p);
        }
      found[eye] += hit;
    }
  EXPECT_GT(seen[0], 100);
  EXPECT_GT(seen[1], 100);
  EXPECT_GE(found[0], seen[0] * 95 / 100) << found[0] << " of " << seen[0] << " red pixels";
  EXPECT_GE(found[1], seen[1] * 95 / 100) << found[1] << " of " << seen[1] << " cyan pixels";
}

}  // namespace
}  // namespace orv

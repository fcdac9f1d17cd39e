// The mouse on a structure's picture through the real program: clicks on
// atoms answer a command's question for vector numbers as typing their
// numbers does, and on the main screen the message line names the atom the
// pointer comes to rest on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "shell/menu_commands.h"
#include "tests/harness.h"
#include "view/pick.h"
#include "view/structure_scene.h"
#include "widgets/work_area.h"

namespace orv {
namespace {

using harness::Joined;
using harness::MenuItem;
using harness::ProgramRun;
using harness::RunInProcess;
using harness::TranscriptLines;
using harness::kQuit;

const std::string kSrTiO3 = std::string(ORVANTA_SOURCE_DIR) + "/data/VECTOR/srtio3.cif";

ProgramRun OnSrTiO3(const std::string& name, const std::vector<std::string>& script, Workspace* ws = nullptr) {
  return RunInProcess(name, script, [](Workspace& w, Ui& ui) { OpenPictureFile(w, ui, kSrTiO3); }, ws);
}

struct Target {
  int number = 0;
  int x = 0, y = 0;  // screen pixel of its centre
  std::string Move() const { return "move " + std::to_string(x) + " " + std::to_string(y); }
  std::string Click() const { return "click " + std::to_string(x) + " " + std::to_string(y); }
};

// The picture as it stands after opening the file, and in it the atoms of a
// site that are in front at their own centres.
class SrTiO3Picture {
 public:
  SrTiO3Picture() {
    ProgramRun run = OnSrTiO3("picking-picture", {kQuit}, &ws_);
    EXPECT_EQ(run.exit_code, 0) << run.errors;
    scene_ = BuildStructureScene(ws_);
  }
  std::vector<Target> Visible(int site) const {
    std::vector<Target> found;
    for (const SceneAtom& atom : scene_.atoms) {
      if (ws_.structure.atoms[atom.number - 1].site != site) continue;
      if (PickVectorAt(ws_, &scene_, atom.centre.x, atom.centre.y) != atom.number) continue;
      found.push_back({atom.number, atom.centre.x + kDrawingLeft, atom.centre.y + kDrawingTop + kWorkAreaTop});
    }
    return found;
  }
  // An Sr atom (site Sr1) and an O atom (O1) in front at their centres.
  std::pair<Target, Target> SrAndO() const {
    const std::vector<Target> sr = Visible(0), o = Visible(2);
    EXPECT_FALSE(sr.empty());
    EXPECT_FALSE(o.empty());
    return {sr.empty() ? Target{} : sr.front(), o.empty() ? Target{} : o.front()};
  }
  // A pixel of the drawing area on no atom.
  Target Paper() const {
    EXPECT_EQ(PickVectorAt(ws_, &scene_, 4, 4), 0);
    return {0, kDrawingLeft + 4, kDrawingTop + kWorkAreaTop + 4};
  }
  // The message line's text for an atom: "LABEL ELEMENT x y z", the element
  // left out when that is too long for the line and the label names it.
  std::string Named(const Target& t) const {
    const StructureAtom& atom = ws_.structure.atoms[t.number - 1];
    const AtomSite& site = ws_.structure.data.sites[atom.site];
    char place[64];
    std::snprintf(place, sizeof place, "%.4f %.4f %.4f", atom.f[0], atom.f[1], atom.f[2]);
    const std::string full = site.label + " " + site.element + " " + place;
    return full.size() <= kMessageColumns ? full : site.label + " " + place;
  }

 private:
  Workspace ws_;
  StructureScene scene_;
};

TEST(PickingThroughTheScreen, ClicksOnAtomsAnswerAsTypedNumbers) {
  const SrTiO3Picture picture;
  const auto [a, b] = picture.SrAndO();
  ASSERT_TRUE(a.number > 0 && b.number > 0);
  for (int item : {13, 14}) {  // "Angle V1-V2", "Distance V1-V2": "#1 #2:  "
    SCOPED_TRACE(item);
    const std::string typed = "key " + std::to_string(a.number) + " " + std::to_string(b.number) + "{Enter}";
    const ProgramRun by_keys = OnSrTiO3("picking-typed", Joined({MenuItem(item), {typed, kQuit}}));
    // A click beside the atoms beeps and leaves the answer open.
    const ProgramRun by_mouse = OnSrTiO3(
        "picking-clicked", Joined({MenuItem(item), {a.Click(), picture.Paper().Click(), b.Click(), "key {Enter}", kQuit}}));
    ASSERT_EQ(by_keys.exit_code, 0) << by_keys.errors;
    ASSERT_EQ(by_mouse.exit_code, 0) << by_mouse.errors;
    std::vector<std::string> expected = TranscriptLines(by_keys);
    const auto prompt = std::find(expected.begin(), expected.end(), "prompt: #1 #2:  ");
    ASSERT_TRUE(prompt != expected.end() && prompt + 1 != expected.end()) << by_keys.transcript;
    EXPECT_EQ(prompt[1].rfind("message: ", 0), 0u) << prompt[1];
    expected.insert(prompt + 1, "beep");
    EXPECT_EQ(TranscriptLines(by_mouse), expected);
  }
}

TEST(PickingThroughTheScreen, TheMessageLineNamesTheAtomUnderThePointer) {
  const SrTiO3Picture picture;
  const auto [a, b] = picture.SrAndO();
  ASSERT_TRUE(a.number > 0 && b.number > 0);
  Target a_again = a;
  a_again.x += 1;  // still on the same atom: nothing new to say
  const ProgramRun run = OnSrTiO3("picking-hover", {a.Move(), "wait 20", a_again.Move(), "wait 20", b.Move(),
                                                    "wait 20", picture.Paper().Move(), "wait 20", a.Move(), "wait 20",
                                                    kQuit});
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  std::vector<std::string> messages;
  for (const std::string& line : TranscriptLines(run))
    if (line.rfind("message: ", 0) == 0) messages.push_back(line.substr(9));
  EXPECT_EQ(messages, (std::vector<std::string>{picture.Named(a), picture.Named(b), picture.Named(a)}))
      << run.transcript;
  EXPECT_EQ(picture.Named(a).substr(0, 4), "Sr1 ");
  EXPECT_EQ(picture.Named(b).substr(0, 5), "O1 O ");
}

}  // namespace
}  // namespace orv

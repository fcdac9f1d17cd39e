#include "shell/picking.h"

#include "shell/viewer.h"
#include "view/pick.h"
#include "widgets/input.h"
#include "widgets/work_area.h"

namespace orv {

namespace {

// The vector drawn at a point of the drawing area (its pixels), 0 for none.
int VectorDrawnAt(const Workspace& ws, const Ui& ui, int x, int y) {
  return PickVectorAt(ws, ShownStructureScene(ws, ui), x, y);
}

// The message line shown from between two frames of the picture: the
// viewport and colour the frame uses are put back.
void ShowMessageAside(Ui& ui, const std::string& text) {
  const Viewport vp = ui.g.viewport();
  const int colour = ui.g.colour();
  UseWorkArea(ui);
  ShowMessage(ui, text);
  ui.g.SetViewport(vp.x1, vp.y1, vp.x2, vp.y2, vp.clip);
  ui.g.SetColour(colour);
}

void NameAtomAt(const Workspace& ws, Ui& ui, int x, int y, std::string& under_pointer) {
  std::string atom;
  if (!ws.structure.empty() && InDrawingArea(x, y)) {
    const int number = VectorDrawnAt(ws, ui, x - kDrawingLeft, y - kDrawingTop - kWorkAreaTop);
    if (number > 0) atom = DescribeAtom(ws, number, kMessageColumns);
  }
  if (atom == under_pointer) return;
  under_pointer = atom;
  if (!atom.empty()) ShowMessageAside(ui, atom);
}

}  // namespace

const StructureScene* ShownStructureScene(const Workspace& ws, const Ui& ui) {
  // As the viewer chooses: the mono view draws a structure in any style but
  // the wire from a scene, kept in ui.frame_scene; stereo draws points.
  const bool scene_drawn =
      !ws.structure.empty() && !ws.settings.stereo && ws.view.structure_style != StructureStyle::kWire;
  return scene_drawn && ui.frame_scene ? static_cast<const StructureScene*>(ui.frame_scene.get()) : nullptr;
}

std::string AskVectorNumbers(const Workspace& ws, Ui& ui, std::string_view prompt) {
  ui.pick_vector = [&ws, &ui](int x, int y) { return VectorDrawnAt(ws, ui, x, y); };
  struct Done {
    Ui& ui;
    ~Done() { ui.pick_vector = nullptr; }
  } done{ui};
  return AskInLine(ui, prompt, "", 255);
}

AtomHover::AtomHover(const Workspace& ws, Ui& ui, std::string& under_pointer) : ui_(ui) {
  WatchPointer(ui, [&ws, &ui, &under_pointer](int x, int y) { NameAtomAt(ws, ui, x, y, under_pointer); });
}

AtomHover::~AtomHover() { WatchPointer(ui_, nullptr); }

void RunViewLoopNamingAtoms(Workspace& ws, Ui& ui, std::string& under_pointer) {
  AtomHover hover(ws, ui, under_pointer);
  RunViewLoop(ws, ui);
}

}  // namespace orv

#include "shell/viewer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <system_error>
#include <thread>

#include "view/structure_scene.h"
#include "widgets/input.h"
#include "widgets/work_area.h"

namespace orv {

namespace {

bool InputWaiting(Ui& ui) { return KeyWaiting(ui) || MouseButtonState(ui) != 0; }

bool Visible(const Workspace& ws, const VectorNode& v) { return v.x >= 0 || ws.settings.show_rear; }

// The marks of one vector: line from the origin, number, pixel, reflection.
// `colour` < 0 draws each in the vector's own colour (mono), else in that colour.
void DrawVectorMarks(const Workspace& ws, GraphicsDevice& g, const VectorNode& v, int pass_colour) {
  const Settings& s = ws.settings;
  const int colour = pass_colour >= 0 ? pass_colour : v.colour;
  if (v.active && Visible(ws, v)) {
    if (s.show_vector_lines) g.Line(ws.view.origin_x, ws.view.origin_y, v.screen_x, v.screen_y);
    if (s.show_numbers) {  // IntToText's "12 ", without a string for every point of every frame
      char label[16];
      char* end = std::to_chars(label, label + sizeof label - 1, v.number).ptr;
      *end++ = ' ';
      g.OutTextXY(v.screen_x, v.screen_y, std::string_view(label, size_t(end - label)));
    }
    if (!s.show_numbers && !s.show_connections && !s.diffraction_display) g.PutPixel(v.screen_x, v.screen_y, colour);
  }
  if (s.diffraction_display) {
    const int reflection_colour = pass_colour >= 0 ? pass_colour : ws.view.single_colour;
    if (s.reflection_pixels) {
      g.PutPixel(v.screen_x, v.screen_y, reflection_colour);
    } else {
      g.SetColour(reflection_colour);
      g.Circle(v.screen_x, v.screen_y, ReflectionRadius(ws.view, v.number));
      g.SetColour(colour);
    }
  }
}

// The connections [first, last); `stereo` draws every part solid in the
// current colour.
void DrawConnectionRange(const Workspace& ws, GraphicsDevice& g, bool stereo, size_t first, size_t last) {
  const Settings& s = ws.settings;
  for (size_t i = first; i < last; ++i) {
    const ConnectionNode& c = ws.store.connections[i];
    // A connection to a number no vector carries has no end point: skip it.
    // The vector a number finds is the one the frame mapped last for it.
    const VectorNode* p1 = ws.store.FindVector(c.v1);
    const VectorNode* p2 = ws.store.FindVector(c.v2);
    if (!p1 || !p2) continue;
    if (p1->behind_eye || p2->behind_eye) continue;
    if (!stereo) g.SetColour(ws.view.single_colour_connections ? ws.view.single_colour : c.colour);
    const LineStyle rear = stereo ? LineStyle::Solid : LineStyle::Dashed;
    const Real a[3] = {p1->x, p1->y, p1->z}, b[3] = {p2->x, p2->y, p2->z};
    if (a[0] * b[0] <= 0) {
      ScreenPoint cross = PlaneCrossing(ws, a, b);
      if (a[0] < 0) {
        g.SetLineStyle(LineStyle::Solid, 1);
        g.Line(p2->screen_x, p2->screen_y, cross.x, cross.y);
        g.SetLineStyle(rear, 1);
        if (s.show_rear) g.Line(cross.x, cross.y, p1->screen_x, p1->screen_y);
      }
      if (b[0] < 0) {
        g.SetLineStyle(LineStyle::Solid, 1);
        g.Line(p1->screen_x, p1->screen_y, cross.x, cross.y);
        g.SetLineStyle(rear, 1);
        if (s.show_rear) g.Line(cross.x, cross.y, p2->screen_x, p2->screen_y);
      }
    }
    if (a[0] < 0 && b[0] < 0) {
      g.SetLineStyle(rear, 1);
      if (s.show_rear) g.Line(p1->screen_x, p1->screen_y, p2->screen_x, p2->screen_y);
    }
    if (a[0] >= 0 && b[0] >= 0) {
      g.SetLineStyle(LineStyle::Solid, 1);
      g.Line(p1->screen_x, p1->screen_y, p2->screen_x, p2->screen_y);
    }
  }
  g.SetLineStyle(LineStyle::Solid, 1);
}

// The connections of a large picture are drawn on two threads: the first
// half straight onto the screen, the second half onto a blank layer that is
// then laid over it. A line only sets pixels (no mixing with what is
// there), so where the halves overlap the later connection's pixel wins, as
// it does drawn in one go: the same picture. The vectors' marks are drawn
// before and stay on this thread. (Split into bands of screen rows instead,
// each thread would still run every connection: most of a connection's cost
// at a million is not its few pixels.)
void DrawConnections(const Workspace& ws, Ui& ui, bool stereo) {
  if (!ws.settings.show_connections || ws.store.connections.empty()) return;
  GraphicsDevice& g = ui.g;
  const size_t count = ws.store.connections.size();
  if (ws.store.vectors.size() < kParallelMapping || ui.drawing_threads < 2) {
    DrawConnectionRange(ws, g, stereo, 0, count);
    return;
  }
  if (!ui.layer) ui.layer = std::make_unique<GraphicsDevice>();
  GraphicsDevice& layer = *ui.layer;
  const Viewport& vp = g.viewport();
  layer.SetViewport(vp.x1, vp.y1, vp.x2, vp.y2, vp.clip);
  layer.SetColour(g.colour());
  layer.BlankPage();
  const size_t half = count / 2;
  std::thread second;  // none to be had: this thread draws them all
  try {
    second = std::thread([&ws, &layer, stereo, half, count] { DrawConnectionRange(ws, layer, stereo, half, count); });
  } catch (const std::system_error&) {
  }
  DrawConnectionRange(ws, g, stereo, 0, second.joinable() ? half : count);
  if (!second.joinable()) return;
  second.join();
  g.Overlay(layer);
}

// Rotates, maps and draws the vectors. A small picture goes a block at a
// time: a block's nodes are drawn while they are still in the processor's
// cache. A large one is rotated and mapped whole over both cores, then drawn.
// A vector's marks need only its own point, so the picture is the same.
template <class Draw>
void MapAndDraw(Workspace& ws, int eye, Draw&& draw) {
  const size_t count = ws.store.vectors.size();
  if (count >= kParallelMapping) {
    RotateAndMap(ws, eye);
    draw(size_t{0}, count);
    return;
  }
  constexpr size_t kBlock = 128;
  for (size_t first = 0; first < count; first += kBlock) {
    const size_t last = std::min(count, first + kBlock);
    RotateAndMap(ws, eye, first, last);
    draw(first, last);
  }
}

// An atom filled row by row in `colour`, its form scaled by `scale` (> 1 shrinks it).
void FillAtom(GraphicsDevice& g, SceneAtom atom, Real scale, int colour) {
  atom.a *= scale, atom.b *= scale, atom.c *= scale;
  g.SetColour(colour);
  const int half = AtomHalfHeight(atom);
  for (int dy = -half; dy <= half; ++dy) {
    int dx1 = 0, dx2 = 0;
    if (AtomRow(atom, dy, dx1, dx2)) g.Line(atom.centre.x + dx1, atom.centre.y + dy, atom.centre.x + dx2, atom.centre.y + dy);
  }
}

// A structure's scene: the cell, then atoms and bond halves far to near, each
// atom with a one-pixel rim, then the cell's letters.
void DrawStructureScene(GraphicsDevice& g, const StructureScene& scene) {
  g.SetLineStyle(LineStyle::Solid, 1);
  g.SetColour(scene.rim);
  for (const SceneLine& edge : scene.cell) g.Line(edge.from.x, edge.from.y, edge.to.x, edge.to.y);
  for (const SceneItem& item : scene.order) {
    if (item.kind == SceneItem::Kind::kBond) {
      const SceneLine& bond = scene.bonds[item.index];
      g.SetLineStyle(LineStyle::Solid, scene.thick_bonds ? 3 : 1);
      g.SetColour(bond.colour);
      g.Line(bond.from.x, bond.from.y, bond.to.x, bond.to.y);
      continue;
    }
    const SceneAtom& atom = scene.atoms[item.index];
    FillAtom(g, atom, 1, scene.rim);
    // The inside one pixel short of the rim across its narrowest width.
    const Real narrowest = 1 / std::sqrt((atom.a + atom.c) / 2 + std::hypot((atom.a - atom.c) / 2, atom.b));
    if (narrowest > 1.5) FillAtom(g, atom, std::pow(narrowest / (narrowest - 1), 2), atom.colour);
  }
  g.SetLineStyle(LineStyle::Solid, 1);
  g.SetColour(scene.rim);
  for (const SceneLabel& label : scene.labels) g.OutTextXY(label.at.x, label.at.y, std::string_view(&label.letter, 1));
}

// The pixels of an atom with a neighbour outside it, row by row.
void DrawAtomOutline(GraphicsDevice& g, const SceneAtom& atom) {
  const int half = AtomHalfHeight(atom);
  auto span = [&](int dy, int& x1, int& x2) {
    if (dy < -half || dy > half || !AtomRow(atom, dy, x1, x2)) x1 = 0, x2 = -1;
  };
  for (int dy = -half; dy <= half; ++dy) {
    int x1, x2, a1, a2, b1, b2;
    span(dy, x1, x2);
    span(dy - 1, a1, a2);
    span(dy + 1, b1, b2);
    if (x1 > x2) continue;
    const int inner1 = std::max({x1 + 1, a1, b1}), inner2 = std::min({x2 - 1, a2, b2});
    const int x = atom.centre.x, y = atom.centre.y + dy;
    if (inner1 > inner2) {
      g.Line(x + x1, y, x + x2, y);
      continue;
    }
    g.Line(x + x1, y, x + inner1 - 1, y);
    g.Line(x + inner2 + 1, y, x + x2, y);
  }
}

// One eye's image of a structure's scene, all in the eye's colour: the
// cell, the bonds as lines and each atom's outline, so that the two images
// fuse through red/cyan glasses.
void DrawStructureOutlines(GraphicsDevice& g, const StructureScene& scene, int colour) {
  g.SetLineStyle(LineStyle::Solid, 1);
  g.SetColour(colour);
  for (const SceneLine& edge : scene.cell) g.Line(edge.from.x, edge.from.y, edge.to.x, edge.to.y);
  for (const SceneLine& bond : scene.bonds) g.Line(bond.from.x, bond.from.y, bond.to.x, bond.to.y);
  for (const SceneItem& item : scene.order) {
    if (item.kind != SceneItem::Kind::kAtom) continue;
    const SceneAtom& atom = scene.atoms[item.index];
    DrawAtomOutline(g, atom);
  }
  g.SetColour(colour);
  for (const SceneLabel& label : scene.labels) g.OutTextXY(label.at.x, label.at.y, std::string_view(&label.letter, 1));
}

bool DrawsStructureScene(const Workspace& ws) {
  return !ws.structure.empty() && ws.view.structure_style != StructureStyle::kWire;
}

}  // namespace

void DrawMonoView(Workspace& ws, Ui& ui) {
  Settings& s = ws.settings;
  if (!s.rotating && ws.view.picture_up_to_date) return;
  HiddenCursor hide(ui);
  GraphicsDevice& g = ui.g;
  UseDrawingArea(ui);
  ClearDrawingArea(ui, ws);
  if (DrawsStructureScene(ws)) {
    RotateAndMap(ws, 0);
    if (!ui.frame_scene) ui.frame_scene = std::make_shared<StructureScene>();
    StructureScene& scene = *static_cast<StructureScene*>(ui.frame_scene.get());
    BuildStructureScene(ws, scene);
    DrawStructureScene(g, scene);
    if (!s.rotating) {
      ws.view.picture_up_to_date = true;
      Pause(ui);
    }
    return;
  }
  MapAndDraw(ws, 0, [&](size_t first, size_t last) {
    for (size_t i = first; i < last; ++i) {
      const VectorNode& v = ws.store.vectors[i];
      g.SetColour(v.colour);
      g.SetLineStyle(v.x >= 0 ? LineStyle::Solid : LineStyle::Dashed, 1);
      DrawVectorMarks(ws, g, v, -1);
    }
  });
  g.SetLineStyle(LineStyle::Solid, 1);
  DrawConnections(ws, ui, false);
  if (!s.rotating) {
    ws.view.picture_up_to_date = true;
    Pause(ui);
  }
}

void DrawStereoView(Workspace& ws, Ui& ui) {
  Settings& s = ws.settings;
  HiddenCursor hide(ui);
  GraphicsDevice& g = ui.g;
  if (s.rotating || !ws.view.picture_up_to_date) BlankDrawingArea(ui);
  int e = -kEyeOffset, colour = 4;  // red for the left eye, then cyan for the right
  for (int pass = 0; pass < 2; ++pass) {
    if (!s.rotating && ws.view.picture_up_to_date) return;
    UseDrawingArea(ui);
    g.SetColour(colour);
    g.SetLineStyle(LineStyle::Solid, 1);
    if (DrawsStructureScene(ws)) {
      MapAndDraw(ws, e, [](size_t, size_t) {});
      if (!ui.frame_scene) ui.frame_scene = std::make_shared<StructureScene>();
      StructureScene& scene = *static_cast<StructureScene*>(ui.frame_scene.get());
      BuildStructureScene(ws, scene, e);
      DrawStructureOutlines(g, scene, colour);
      e = -e;
      colour = 3;
      continue;
    }
    MapAndDraw(ws, e, [&](size_t first, size_t last) {
      for (size_t i = first; i < last; ++i) {
        const VectorNode& v = ws.store.vectors[i];
        if (!v.behind_eye) DrawVectorMarks(ws, g, v, colour);
      }
    });
    DrawConnections(ws, ui, true);
    e = -e;
    colour = 3;
  }
  if (!s.rotating) {
    ws.view.picture_up_to_date = true;
    Pause(ui);
  }
}

void DrawFrame(Workspace& ws, Ui& ui) {
  for (int k = 0; k < 3; ++k) ws.view.rotation.theta[k] += ws.view.rotation_increment[k];
  ComputeRotation(ws.view.rotation);
  if (ws.settings.stereo) DrawStereoView(ws, ui);
  else DrawMonoView(ws, ui);
}

void RunViewLoop(Workspace& ws, Ui& ui) {
  do {
    bool moving = ws.settings.rotating || !ws.view.picture_up_to_date;
    DrawFrame(ws, ui);
    if (moving && ws.settings.rotating) ui.machine.EndFrame(ws.store.vectors.size() + ws.store.connections.size());
  } while (!InputWaiting(ui));
}

}  // namespace orv

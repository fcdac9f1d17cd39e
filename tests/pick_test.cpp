// Picking a vector in the drawing area: the frontmost atom whose drawn shape
// holds the pixel, else the nearest point within reach; and the text that
// names an atom.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "files/element_table.h"
#include "model/text_scanner.h"
#include "symmetry/crystal_structure.h"
#include "view/pick.h"
#include "view/structure_scene.h"

namespace orv {
namespace {

SceneAtom Disc(int x, int y, Real radius, int number, Real depth) {
  SceneAtom atom;
  atom.centre = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
  atom.a = atom.c = 1 / (radius * radius);
  atom.number = number;
  atom.depth = depth;
  return atom;
}

TEST(PickVector, TheFrontmostAtomThatCoversThePixel) {
  Workspace ws;
  StructureScene scene;
  // Two discs overlapping between x 110 and 120; the one with the larger
  // depth is in front whatever its place in the list.
  scene.atoms = {Disc(100, 100, 20, 1, 5.0), Disc(130, 100, 20, 2, -1.0), Disc(300, 300, 10, 3, 9.0)};
  EXPECT_EQ(PickVectorAt(ws, &scene, 115, 100), 1);
  std::swap(scene.atoms[0].depth, scene.atoms[1].depth);
  EXPECT_EQ(PickVectorAt(ws, &scene, 115, 100), 2);
  EXPECT_EQ(PickVectorAt(ws, &scene, 85, 100), 1);   // only the first covers it
  EXPECT_EQ(PickVectorAt(ws, &scene, 100, 125), 0);  // below both
  EXPECT_EQ(PickVectorAt(ws, &scene, 305, 305), 3);
  EXPECT_EQ(PickVectorAt(ws, &scene, 309, 309), 0);  // in the third's square, outside its disc
}

TEST(PickVector, AnEllipseByItsShapeNotItsBox) {
  Workspace ws;
  StructureScene scene;
  // Semi-axes 20 along the diagonal x = y and 3 across it: a dx² + 2b dx dy + c dy² ≤ 1.
  SceneAtom atom = Disc(200, 200, 1, 4, 0);
  atom.a = atom.c = 1.0 / 800 + 1.0 / 18;
  atom.b = 1.0 / 800 - 1.0 / 18;
  scene.atoms = {atom};
  EXPECT_EQ(PickVectorAt(ws, &scene, 212, 212), 4);
  EXPECT_EQ(PickVectorAt(ws, &scene, 188, 188), 4);
  EXPECT_EQ(PickVectorAt(ws, &scene, 210, 190), 0);  // across the diagonal, inside the bounding box
  EXPECT_EQ(PickVectorAt(ws, &scene, 190, 210), 0);
  EXPECT_EQ(PickVectorAt(ws, &scene, 230, 230), 0);  // beyond its end
}

VectorNode Point(int number, int x, int y) {
  VectorNode v;
  v.number = number;
  v.screen_x = static_cast<int16_t>(x), v.screen_y = static_cast<int16_t>(y);
  return v;
}

// Without a scene: the nearest point shown within kPickReach pixels.
TEST(PickVector, TheNearestShownPointWithinReach) {
  Workspace ws;
  ws.store.vectors = {Point(1, 50, 50), Point(2, 53, 50), Point(3, 200, 80), Point(4, 120, 120), Point(5, 150, 150)};
  ws.store.vectors[3].active = false;  // deleted
  ws.store.vectors[4].x = -1;          // behind the picture plane, the rear part hidden
  ws.settings.show_rear = false;
  struct Case {
    int x, y, picked;
  } cases[] = {
      {49, 50, 1}, {52, 51, 2}, {200, 84, 3}, {203, 83, 0}, {200, 85, 0}, {120, 120, 0}, {150, 150, 0}, {400, 300, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PickVectorAt(ws, nullptr, c.x, c.y), c.picked) << c.x << "," << c.y;
  ws.settings.show_rear = true;  // now drawn, so picked
  EXPECT_EQ(PickVectorAt(ws, nullptr, 151, 149), 5);
}

std::string Shipped(const std::string& file) {
  return ReadWholeFile(std::string(ORVANTA_SOURCE_DIR) + "/data/" + file).value_or("");
}

TEST(DescribeAtom, LabelElementAndFractionalCoordinates) {
  CrystalData data;
  data.cell = {4, 5, 6, 90, 90, 90};
  data.it_number = 1;
  data.sites = {{"Ti1", "Ti", "Ti4+", 0, 0, 0, 1, 0, {}}, {"O1", "O", "O2-", 0.5, 0, 0.25, 1, 0, {}}};
  ElementTable elements;
  ASSERT_TRUE(ReadElementTable(Shipped("elements.dat"), "elements.dat", elements).ok());
  Workspace ws;
  CrystalPicture picture;
  ASSERT_EQ(BuildCrystalPicture(ws.settings, ws.lattice, data, elements, Shipped("oz.sgr"), "t.cif",
                                kMaxVectorNumber, kMaxConnectionNumber, picture)
                .message(),
            "");
  ResetForNewPicture(ws);
  CommitCrystalPicture(ws, std::move(picture), "t.cif");
  int oxygen = 0;
  for (size_t i = 0; i < ws.structure.atoms.size(); ++i)
    if (ws.structure.atoms[i].site == 1 && !ws.structure.atoms[i].repeat) oxygen = static_cast<int>(i) + 1;
  ASSERT_GT(oxygen, 0);
  EXPECT_EQ(DescribeAtom(ws, oxygen), "O1 O 0.5000 0.0000 0.2500");
  // Too long for the columns given: the element goes where the label names it.
  EXPECT_EQ(DescribeAtom(ws, oxygen, 24), "O1 0.5000 0.0000 0.2500");
  ws.structure.data.sites[1].label = "Apex";  // a label that does not name the element
  EXPECT_EQ(DescribeAtom(ws, oxygen, 24), "Apex O 0.5000 0.0000 0.2500");
  EXPECT_EQ(DescribeAtom(ws, 0), "");
  EXPECT_EQ(DescribeAtom(ws, static_cast<int>(ws.structure.atoms.size()) + 1), "");
  // A vector moved off its atom's place is no atom any more.
  ws.store.SetComponent(*ws.store.FindVector(oxygen), 0, 0.75);
  EXPECT_EQ(DescribeAtom(ws, oxygen), "");
}

}  // namespace
}  // namespace orv

// A structure's scene: one atom per active vector, the cell's twelve edges
// and three letters, everything far to near with each bond half just before
// its atom, points where parallel projection puts them, and ellipses whose
// axes are those of their tensors.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "files/element_table.h"
#include "model/text_scanner.h"
#include "symmetry/crystal_structure.h"
#include "view/picture.h"
#include "view/structure_scene.h"

namespace orv {
namespace {

std::string Shipped(const std::string& file) {
  return ReadWholeFile(std::string(ORVANTA_SOURCE_DIR) + "/data/" + file).value_or("");
}

// The structure committed, turned as given and mapped as the mono view maps it.
void Show(Workspace& ws, const CrystalData& data, Real about_x = 0, Real about_y = 0) {
  ElementTable elements;
  ASSERT_TRUE(ReadElementTable(Shipped("elements.dat"), "elements.dat", elements).ok());
  CrystalPicture picture;
  ASSERT_EQ(BuildCrystalPicture(ws.settings, ws.lattice, data, elements, Shipped("oz.sgr"), "t.cif", kMaxVectorNumber,
                                kMaxConnectionNumber, picture)
                .message(),
            "");
  ResetForNewPicture(ws);
  CommitCrystalPicture(ws, std::move(picture), "t.cif");
  TurnPicture(ws, about_x, about_y, 0);
  ws.view.rotation = Rotation{};
  RotateAndMap(ws, 0);
}

CrystalData Aluminium() {
  CrystalData d;
  d.cell = {4.05, 4.05, 4.05, 90, 90, 90};
  d.it_number = 225;
  d.sites = {{"Al1", "Al", "", 0, 0, 0, 1, 0, {}}};
  return d;
}

TEST(StructureScene, HoldsEveryAtomTheCellAndTheBondsFarToNear) {
  Workspace ws;
  Show(ws, Aluminium(), 20, 30);
  const StructureScene scene = BuildStructureScene(ws);
  EXPECT_EQ(scene.atoms.size(), 14u);
  EXPECT_EQ(scene.bonds.size(), 2u * 36);
  EXPECT_EQ(scene.cell.size(), 12u);
  ASSERT_EQ(scene.labels.size(), 3u);
  EXPECT_EQ(std::string() + scene.labels[0].letter + scene.labels[1].letter + scene.labels[2].letter, "abc");
  EXPECT_EQ(scene.order.size(), scene.atoms.size() + scene.bonds.size());
  // Far to near: depth never falls; a bond half comes before its own atom.
  std::vector<Real> depth_of_number(15);
  for (const VectorNode& v : ws.store.vectors) depth_of_number[v.number] = v.x;
  Real last = -1e9;
  std::set<std::pair<int, int>> drawn_atoms;  // screen centres of the atoms drawn so far
  for (const SceneItem& item : scene.order) {
    if (item.kind == SceneItem::Kind::kAtom) {
      const Real depth = depth_of_number[scene.atoms[item.index].number];
      EXPECT_GE(depth, last);
      last = depth;
      drawn_atoms.insert({scene.atoms[item.index].centre.x, scene.atoms[item.index].centre.y});
    } else {
      const SceneLine& half = scene.bonds[item.index];
      EXPECT_EQ(drawn_atoms.count({half.from.x, half.from.y}), 0u) << "a bond half after its atom";
    }
  }
  // The cell hidden: no edges, no letters.
  ws.view.show_cell = false;
  const StructureScene bare = BuildStructureScene(ws);
  EXPECT_TRUE(bare.cell.empty() && bare.labels.empty());
  EXPECT_EQ(bare.atoms.size(), 14u);
}

// The atoms' sizes follow the style: balls 0.4 covalent radii, space
// filling the van der Waals radius (its bonds hidden inside the atoms), the
// element table's for aluminium (1.21 and 1.84 Å).
TEST(StructureScene, AtomSizesFollowTheStyle) {
  Workspace ws;
  Show(ws, Aluminium(), 20, 30);
  const Real pixels = 20.0 * ws.settings.zoom;
  const struct {
    StructureStyle style;
    Real radius;
    std::size_t bonds;
  } cases[] = {{StructureStyle::kBalls, 0.4 * 1.21, 72}, {StructureStyle::kSpacefill, 1.84, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(StructureStyleName(c.style));
    ws.view.structure_style = c.style;
    const StructureScene scene = BuildStructureScene(ws);
    ASSERT_EQ(scene.atoms.size(), 14u);
    EXPECT_EQ(scene.bonds.size(), c.bonds);
    EXPECT_NEAR(AtomHalfHeight(scene.atoms[0]), c.radius * pixels, 1.0);
    EXPECT_EQ(StructureStyleOfName(StructureStyleName(c.style)), c.style);
  }
  EXPECT_EQ(StructureStyleOfName("SpaceFill"), StructureStyle::kSpacefill);
  EXPECT_EQ(StructureStyleOfName("sticks"), std::nullopt);
}

// Seen along a (the view a structure opens in), the F cell's eight corners
// and six face centres fall on nine points: parallel projection.
TEST(StructureScene, ParallelProjectionPutsTheFCellOnNinePoints) {
  Workspace ws;
  Show(ws, Aluminium());
  std::set<std::pair<int, int>> points;
  for (const SceneAtom& atom : BuildStructureScene(ws).atoms) points.insert({atom.centre.x, atom.centre.y});
  EXPECT_EQ(points.size(), 9u);
}

// An atom in the middle of a cubic cell with a diagonal tensor, seen along a:
// the ellipse's half-widths are 1.5382 √U22 and √U33 times the pixels of an Å,
// and after a quarter turn about the vertical axis (seen along b) √U11.
TEST(StructureScene, EllipsesFollowTheirTensors) {
  CrystalData d;
  d.cell = {10, 10, 10, 90, 90, 90};
  d.symops = {"x,y,z"};
  d.sites = {{"O1", "O", "", 0.5, 0.5, 0.5, 1, 0, {}}, {"O2", "O", "", 0.1, 0.1, 0.1, 1, 0, {}},
             {"O3", "O", "", 0.9, 0.1, 0.1, 1, 0, {}}, {"O4", "O", "", 0.1, 0.9, 0.1, 1, 0, {}},
             {"O5", "O", "", 0.1, 0.1, 0.9, 1, 0, {}}};
  d.sites[0].u_aniso = AnisotropicU{0.04, 0.01, 0.0225, 0, 0, 0};
  for (auto [about_y, across, up] : {std::tuple(0.0, 0.01, 0.0225), std::tuple(90.0, 0.04, 0.0225)}) {
    SCOPED_TRACE(about_y);
    Workspace ws;
    Show(ws, d, 0, about_y);
    ws.view.structure_style = StructureStyle::kEllipsoids;
    const StructureScene scene = BuildStructureScene(ws);
    const SceneAtom* middle = nullptr;
    for (const SceneAtom& atom : scene.atoms)
      if (atom.number == 1) middle = &atom;
    ASSERT_NE(middle, nullptr);
    const Real pixels = 20.0 * ws.settings.zoom;
    int dx1 = 0, dx2 = 0;
    ASSERT_TRUE(AtomRow(*middle, 0, dx1, dx2));
    EXPECT_NEAR((dx2 - dx1) / 2.0, kHalfProbability * std::sqrt(across) * pixels, 1.0);
    EXPECT_NEAR(AtomHalfHeight(*middle), kHalfProbability * std::sqrt(up) * pixels, 1.0);
    EXPECT_LT(std::fabs(middle->b), 1e-4 * middle->a);  // axes along the screen's, up to the set-up's angle constant
  }
}

}  // namespace
}  // namespace orv

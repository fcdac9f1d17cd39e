// The projection, the transformation and the start-up lattice set-up, through
// the store and the shipped matrix table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "lattice/bases.h"
#include "lattice/transform.h"
#include "shell/app.h"
#include "tests/harness.h"
#include "tests/support.h"
#include "view/projection.h"

namespace orv {
namespace {

// The tests build on the defaults set here, such as internal space and lattice matrix 13, and
// change only the settings they are about.
Workspace Fresh() {
  Workspace ws;
  ResetWorkspace(ws);
  return ws;
}

// Shorter rows are filled with zeros by the array: {1, 0, 0} becomes (1, 0, 0, 0, 0, 0). Call it
// after SetUpLattice where that changes settings.dimension, because the list is built with the
// dimension in force at the time.
void SetVectors(Workspace& ws, const std::vector<std::array<Real, 6>>& cs) {
  std::vector<VectorEntry> entries(cs.size());
  for (size_t i = 0; i < cs.size(); ++i)
    for (int k = 0; k < 6; ++k) entries[i].c[k] = cs[i][k];
  ws.store.BuildVectorList(entries, ws.settings.dimension);
}

TEST(Projection, CrystalRowsAndReciprocalRows) {
  Workspace ws = Fresh();
  ws.settings.a = 2; ws.settings.b = 3; ws.settings.c = 4; ws.settings.gamma = 120;
  // An empty message means success here and in the other set-up and transformation calls.
  ASSERT_EQ(SetUpLattice(ws).message(), "");
  SetVectors(ws, {{1, 0, 0}, {0, 0, 1}});
  ProjectPicture(ws);
  // The pointer is used again after the second projection, which writes new positions into the
  // same nodes.
  const VectorNode* v = ws.store.FindVector(1);
  EXPECT_DOUBLE_EQ(v->x, ws.lattice.direct_basis[0][0]);
  EXPECT_DOUBLE_EQ(v->y, ws.lattice.direct_basis[0][1]);
  EXPECT_DOUBLE_EQ(v->z, ws.lattice.direct_basis[0][2]);
  ws.settings.reciprocal = true;
  ProjectPicture(ws);
  EXPECT_DOUBLE_EQ(v->y, ws.lattice.reciprocal_basis[0][1]);
  // With c = 4 upright on the a, b plane, the reciprocal axis has length 1 / 4, with no factor 2π.
  EXPECT_NEAR(ws.store.FindVector(2)->z, 0.25, 1e-6);
  EXPECT_FALSE(ws.view.picture_up_to_date);
}

TEST(Projection, NothingToProjectChangesNothing) {
  Workspace ws = Fresh();
  // A projection that does its work clears this flag, as the test above shows. Still true
  // afterwards, it proves that an empty store was left at once.
  ws.view.picture_up_to_date = true;
  ProjectPicture(ws);
  EXPECT_TRUE(ws.view.picture_up_to_date);
}

TEST(Projection, RotationIsUndoneByANewProjection) {
  Workspace ws = Fresh();
  ASSERT_EQ(SetUpLattice(ws).message(), "");
  SetVectors(ws, {{1, 2, 3}});
  ProjectPicture(ws);
  VectorNode* v = ws.store.FindVector(1);
  Real x = v->x, y = v->y, z = v->z;
  // Only the projected position is spoilt; the components stay, and the projection starts from
  // them. The same arithmetic on the same input gives the same bits, hence the exact comparison.
  v->x = -7; v->y = 0.5; v->z = 9;  // what a rotating picture does to them
  ProjectPicture(ws);
  EXPECT_EQ(v->x, x); EXPECT_EQ(v->y, y); EXPECT_EQ(v->z, z);
}

// Checks with EXPECT because it returns a value. SetUpLattice is what sets the dimension to 6, so
// SetVectors must come after it.
Workspace Icosahedral() {
  Workspace ws = Fresh();
  ws.settings.higher_dimensional = true;  // lattice matrix 13 is the default
  EXPECT_EQ(SetUpLattice(ws).message(), "");
  EXPECT_EQ(ws.settings.dimension, 6);
  return ws;
}

TEST(Projection, IcosahedralUnitVectorsHaveEqualLengthsInBothSpaces) {
  Workspace ws = Icosahedral();
  std::vector<std::array<Real, 6>> units;
  // Both signs of each of the six axes: twelve vectors.
  for (int i = 0; i < 6; ++i)
    for (int sign : {1, -1}) {
      std::array<Real, 6> c{};
      c[i] = sign;
      units.push_back(c);
    }
  SetVectors(ws, units);
  for (bool internal : {false, true}) {
    ws.settings.internal_space = internal;
    ws.settings.external_space = !internal;
    ProjectPicture(ws);
    // Each six-dimensional axis has length 1 in either three-dimensional half, not 1 over the two
    // together.
    for (const VectorNode& v : ws.store.vectors)
      EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 1.0, 1e-6)
          << "vector " << v.number << (internal ? " internal" : " external");
  }
}

TEST(Projection, SpacesPickComponentsOfTheSameTransformedVector) {
  Workspace ws = Icosahedral();
  SetVectors(ws, {{1, 2, 0, -1, 3, 1}});
  ws.settings.internal_space = false; ws.settings.external_space = true;
  ProjectPicture(ws);
  // A copy, because the second projection overwrites x, y and z in the node itself.
  VectorNode v = *ws.store.FindVector(1);
  const std::array<Real, 6> vt = TransformedComponents(ws, *ws.store.FindVector(1));
  ws.settings.internal_space = true; ws.settings.external_space = false;
  ProjectPicture(ws);
  const VectorNode& w = *ws.store.FindVector(1);
  const std::array<Real, 6> wt = TransformedComponents(ws, w);
  // Changing the space must not touch the transformed vector, only which of its parts are shown:
  // components 0 to 2 in external space, 3 to 5 in internal space.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(vt[k], wt[k]);
  EXPECT_EQ(v.x, vt[0]); EXPECT_EQ(v.z, vt[2]);
  EXPECT_EQ(w.x, wt[3]); EXPECT_EQ(w.z, wt[5]);
}

TEST(Projection, FiveDimensionalInternalSpaceIsThePicturePlane) {
  Workspace ws = Fresh();
  ws.settings.higher_dimensional = true;
  ws.settings.lattice_matrix = 14;  // decagonal
  ws.settings.c = 2.5;
  ASSERT_EQ(SetUpLattice(ws).message(), "");
  ASSERT_EQ(ws.settings.dimension, 5);
  SetVectors(ws, {{1, 0, 0, 0, 0}, {0, 0, 0, 0, 1}});
  ProjectPicture(ws);  // internal space is the default
  // Five dimensions leave only two components for internal space. They fill y and z, and the depth
  // x is exactly 0.
  for (const VectorNode& v : ws.store.vectors) EXPECT_EQ(v.x, 0.0);
  ws.settings.internal_space = false; ws.settings.external_space = true;
  ProjectPicture(ws);
  EXPECT_NEAR(ws.store.FindVector(2)->z, 2.5, 1e-9);  // the periodic axis has length c
}

// A list given its points as it is built (a file read, a symmetry expansion)
// against the same list projected afterwards: in every space, to the bit.
TEST(Projection, AListPlacedAsItIsBuiltIsTheListProjectedAfterwards) {
  Workspace crystal = Fresh();
  crystal.settings.a = 2; crystal.settings.b = 3; crystal.settings.gamma = 110;
  ASSERT_EQ(SetUpLattice(crystal).message(), "");
  Workspace decagonal = Fresh();
  decagonal.settings.higher_dimensional = true;
  decagonal.settings.lattice_matrix = 14;
  ASSERT_EQ(SetUpLattice(decagonal).message(), "");
  Workspace icosahedral = Icosahedral();
  for (Workspace* ws : {&crystal, &decagonal, &icosahedral}) {
    for (int space = 0; space < 4; ++space) {
      // The low bit of space selects reciprocal and the next one external: 0 is direct internal, 1
      // reciprocal internal, 2 direct external, 3 reciprocal external.
      ws->settings.reciprocal = space % 2;
      ws->settings.external_space = space / 2;
      ws->settings.internal_space = !ws->settings.external_space;
      const int stride = ws->settings.dimension;
      VectorTable table{stride, {}, {}};
      for (int n = 0; n < 7; ++n) {
        // Components lie one vector after another, stride values each. The uneven values make a
        // difference in rounding visible: n = 2, k = 1 gives 0.2 − 0.37 + 2 = 1.83.
        for (int k = 0; k < stride; ++k) table.components.push_back(0.1 * n - 0.37 * k + (n * k % 3));
        table.colours.push_back(static_cast<uint8_t>(n));
      }
      VectorStore afterwards;
      // Takes a copy, since the original table is moved into the other store two lines below.
      afterwards.BuildVectorList(VectorTable(table));
      ProjectVectors(ws->lattice, ws->settings, afterwards);
      ws->store.BuildVectorList(std::move(table), Projection(ws->lattice, ws->settings));
      // Must stop the test on a mismatch, because the loop indexes both lists by the same i.
      ASSERT_EQ(ws->store.vectors.size(), afterwards.vectors.size());
      for (std::size_t i = 0; i < afterwards.vectors.size(); ++i) {
        const VectorNode &a = ws->store.vectors[i], &b = afterwards.vectors[i];
        EXPECT_EQ(a.number, b.number);
        EXPECT_EQ(a.colour, b.colour);
        EXPECT_EQ(a.x, b.x) << "dimension " << stride << " space " << space << " position " << i;
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.z, b.z);
      }
    }
  }
}

TEST(Transformation, RecordTwoTurnsPrimitiveIntoConventionalComponents) {
  Workspace ws = Fresh();
  ASSERT_EQ(SetUpLattice(ws).message(), "");
  ws.settings.transformation_matrix = 2;
  SetVectors(ws, {{1, 0, 0}, {1, 1, 1}});
  // Made inactive before the transformation, to show that the flag survives it.
  ws.store.SetActive(2, 2, false);
  ASSERT_EQ(TransformVectors(ws).message(), "");
  const VectorNode* v = ws.store.FindVector(1);
  EXPECT_NEAR(ws.store.Component(*v, 0), 0.0, 1e-12); EXPECT_NEAR(ws.store.Component(*v, 1), 0.5, 1e-12); EXPECT_NEAR(ws.store.Component(*v, 2), 0.5, 1e-12);
  // The default cell has unit axes, so the third component 0.5 is also the height z.
  EXPECT_NEAR(v->z, 0.5, 1e-6);  // projected anew
  const VectorNode* deleted = ws.store.FindVector(2);
  EXPECT_FALSE(deleted->active);  // transformed too, still deleted
  EXPECT_NEAR(ws.store.Component(*deleted, 0), 1.0, 1e-12);
}

TEST(Transformation, SmallerRecordZeroesTheRestAndMissingRecordIsRefused) {
  Workspace ws = Icosahedral();
  SetVectors(ws, {{1, 2, 3, 4, 5, 6}});
  // A 3 × 3 record on six components turns (1, 2, 3, 4, 5, 6) into (1, 2, 3, 0, 0, 0).
  ws.settings.transformation_matrix = 1;  // 3 × 3 identity
  ASSERT_EQ(TransformVectors(ws).message(), "");
  const VectorNode* v = ws.store.FindVector(1);
  EXPECT_EQ(ws.store.Component(*v, 2), 3.0);
  EXPECT_EQ(ws.store.Component(*v, 3), 0.0);
  EXPECT_EQ(ws.store.Component(*v, 5), 0.0);
  ws.settings.transformation_matrix = 999;
  EXPECT_NE(TransformVectors(ws).message(), "");
  // The refused call left the components as the earlier transformation made them, and v still
  // points at the vector.
  EXPECT_EQ(ws.store.Component(*v, 0), 1.0);
}

TEST(StartUp, ComputesTheCrystalBasesBeforeTheMainLoop) {
  testing_support::WorkingFolder folder("startup");
  std::string dir = folder.path();
  // Quitting is the only step, so RunProgram gets through its start-up and returns.
  std::ofstream(dir + "/script.txt") << harness::kQuit << "\n";
  MachineOptions options;
  options.headless = true;
  options.script_path = dir + "/script.txt";
  std::string error;
  auto machine = MakeMachine(options, &error);
  ASSERT_NE(machine, nullptr) << error;
  Ui ui(*machine);
  // Not reset here, unlike in the other tests: the bases checked below must come from RunProgram
  // itself.
  Workspace ws;
  EXPECT_EQ(RunProgram(ws, ui), 0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Unit axes at right angles make both the direct and the reciprocal basis the identity.
      EXPECT_NEAR(ws.lattice.direct_basis[i][j], i == j ? 1.0 : 0.0, 1e-5);
      EXPECT_NEAR(ws.lattice.reciprocal_basis[i][j], i == j ? 1.0 : 0.0, 1e-5);
    }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orv

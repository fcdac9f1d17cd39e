// A structure saved as a CIF in P 1: it reads back to the same atoms (within
// 1E-5), the same turned tensors (within 1E-6) and the same diffraction
// pattern, and the saves that could lose or spoil a file are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "diffraction/structure_factors.h"
#include "files/cif_file.h"
#include "files/element_table.h"
#include "files/scattering_table.h"
#include "files/structure_cif.h"
#include "model/text_scanner.h"
#include "symmetry/crystal_structure.h"

namespace orv {
namespace {

std::string Source(const std::string& path) {
  std::optional<std::string> text = ReadWholeFile(std::string(ORVANTA_SOURCE_DIR) + "/" + path);
  EXPECT_TRUE(text.has_value()) << path;
  return text.value_or("");
}

const ElementTable& Elements() {
  static const ElementTable table = [] {
    ElementTable t;
    EXPECT_TRUE(ReadElementTable(Source("data/elements.dat"), "elements.dat", t).ok());
    return t;
  }();
  return table;
}

// The structure of a CIF's text as "Open File" commits it.
void Open(Workspace& ws, const std::string& text, const std::string& name) {
  CrystalData data;
  ASSERT_EQ(ReadCif(text, name, data).message(), "");
  CrystalPicture picture;
  ASSERT_EQ(BuildCrystalPicture(ws.settings, ws.lattice, data, Elements(), Source("data/oz.sgr"), name,
                                kMaxVectorNumber, kMaxConnectionNumber, picture)
                .message(),
            "");
  ResetForNewPicture(ws);
  CommitCrystalPicture(ws, std::move(picture), name);
}

// Each atom of a picture by its place (rounded to 1E-4), with its tensor.
std::map<std::array<long, 3>, const StructureAtom*> AtomsByPlace(const Workspace& ws) {
  std::map<std::array<long, 3>, const StructureAtom*> out;
  for (const StructureAtom& a : ws.structure.atoms)
    out[{std::lround(a.f[0] * 1e4), std::lround(a.f[1] * 1e4), std::lround(a.f[2] * 1e4)}] = &a;
  return out;
}

TEST(StructureCif, ReadsBackAsTheSameStructure) {
  for (const char* path : {"tests/fixtures/cif/monoclinic_aniso.cif", "tests/fixtures/cif/trigonal_aniso.cif",
                           "data/VECTOR/quartz.cif", "data/VECTOR/rocksalt.cif"}) {
    SCOPED_TRACE(path);
    Workspace original, copy;
    Open(original, Source(path), "in.cif");
    std::string text;
    ASSERT_EQ(StructureCifText(original, text).message(), "");
    Open(copy, text, "copy.cif");

    EXPECT_EQ(copy.vector_count(), original.vector_count());
    EXPECT_EQ(copy.connection_count(), original.connection_count());
    const auto before = AtomsByPlace(original), after = AtomsByPlace(copy);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [place, a] : before) {
      const auto found = after.find(place);
      ASSERT_NE(found, after.end()) << place[0] << " " << place[1] << " " << place[2];
      const StructureAtom& b = *found->second;
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(b.f[i], a->f[i], 1e-5);
      const AtomSite &site_a = original.structure.data.sites[a->site], &site_b = copy.structure.data.sites[b.site];
      EXPECT_EQ(site_b.element, site_a.element);
      EXPECT_EQ(site_b.occupancy, site_a.occupancy);
      ASSERT_EQ(b.u_aniso.has_value(), a->u_aniso.has_value());
      if (!a->u_aniso) {
        EXPECT_NEAR(site_b.b_iso, site_a.b_iso, 1e-4);
        continue;
      }
      const AnisotropicU &u = *a->u_aniso, &v = *b.u_aniso;
      const Real want[6] = {u.u11, u.u22, u.u33, u.u12, u.u13, u.u23}, got[6] = {v.u11, v.u22, v.u33, v.u12, v.u13, v.u23};
      for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], 1e-6);
    }
    EXPECT_EQ(copy.structure.data.formula, original.structure.data.formula);
    EXPECT_EQ(copy.structure.data.name, original.structure.data.name);

    // The same pattern: the tensors turned with their images, the isotropic values kept.
    ScatteringTable table;
    ASSERT_TRUE(ReadScatteringTable(Source("data/scattering.dat"), "scattering.dat", table).ok());
    ComputedPattern p, q;
    ASSERT_TRUE(ComputeStructurePattern(original.structure.data, table, Source("data/oz.sgr"), Probe::kXray, {0, 0.7},
                                        "in.cif", 1000000, p).ok());
    ASSERT_TRUE(ComputeStructurePattern(copy.structure.data, table, Source("data/oz.sgr"), Probe::kXray, {0, 0.7},
                                        "copy.cif", 1000000, q).ok());
    ASSERT_EQ(q.reflections.size(), p.reflections.size());
    for (std::size_t i = 0; i < p.reflections.size(); ++i)
      ASSERT_NEAR(q.reflections[i].f, p.reflections[i].f, 1e-4 * p.fmax) << i;
  }
}

// U eq, a third of the Cartesian tensor's trace: for U11 = U22 = 2 U12 in a
// hexagonal cell the tensor is isotropic in the plane, (2 U11 + U33) / 3.
TEST(StructureCif, EquivalentUIsAThirdOfTheCartesianTrace) {
  Workspace ws;
  Open(ws, Source("tests/fixtures/cif/trigonal_aniso.cif"), "in.cif");
  std::string text;
  ASSERT_TRUE(StructureCifText(ws, text).ok());
  CrystalData back;
  ASSERT_TRUE(ReadCif(text, "copy.cif", back).ok());
  const auto mg = std::find_if(back.sites.begin(), back.sites.end(), [](const AtomSite& s) { return s.element == "Mg"; });
  ASSERT_NE(mg, back.sites.end());
  EXPECT_NEAR(mg->b_iso / (8 * std::numbers::pi * std::numbers::pi), (2 * 0.01 + 0.06) / 3, 1e-6);
}

TEST(StructureCif, RefusesWhatACifCouldNotHold) {
  Workspace ws;
  std::string text;
  EXPECT_EQ(StructureCifText(ws, text).message(), "Only a crystal structure is saved as a CIF !");
  Open(ws, Source("data/VECTOR/rocksalt.cif"), "rocksalt.cif");
  ASSERT_TRUE(StructureCifText(ws, text).ok());
  // An atom moved by hand is no longer the structure's.
  const VectorNode& moved = ws.store.vectors[3];
  ws.store.SetComponent(moved, 0, ws.store.Component(moved, 0) + 0.25);
  EXPECT_EQ(StructureCifText(ws, text).message(),
            "Vector #" + std::to_string(moved.number) + " is no atom of the structure: not saved as a CIF !");
}

TEST(StructureCif, LabelsAreUniqueAndTextsQuoted) {
  Workspace ws;
  std::string cif = Source("data/VECTOR/rocksalt.cif");
  Open(ws, cif, "rocksalt.cif");
  ws.structure.data.name = "rock salt, 'halite'";
  std::string text;
  ASSERT_TRUE(StructureCifText(ws, text).ok());
  CrystalData back;
  ASSERT_EQ(ReadCif(text, "copy.cif", back).message(), "");
  EXPECT_EQ(back.name, "rock salt, 'halite'");
  std::vector<std::string> labels;
  for (const AtomSite& s : back.sites) labels.push_back(s.label);
  EXPECT_EQ(labels.size(), 8u);  // four Na and four Cl in the F-centred cell, none repeated at 1
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(std::adjacent_find(labels.begin(), labels.end()), labels.end());
  EXPECT_EQ(back.hm_symbol, "P 1");
}

}  // namespace
}  // namespace orv

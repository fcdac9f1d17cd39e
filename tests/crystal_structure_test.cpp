// Crystal structures as pictures, from CrystalData literals: operator texts,
// the space-group table's records and their matching, the expansion into the
// cell with its repetitions at 1, the bonds, and the refusals.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "model/text_scanner.h"
#include "symmetry/crystal_structure.h"
#include "symmetry/space_group_table.h"
#include "symmetry/symop_text.h"

namespace orv {
namespace {

std::string Shipped(const std::string& file) {
  std::optional<std::string> text = ReadWholeFile(std::string(ORVANTA_SOURCE_DIR) + "/data/" + file);
  EXPECT_TRUE(text.has_value()) << file;
  return text.value_or("");
}

const std::string& Table() {
  static const std::string table = Shipped("oz.sgr");
  return table;
}

// The radii of the bonds worked out by hand below.
ElementTable Elements() {
  return {{{"Na", 5, 1.66}, {"Cl", 10, 1.02}, {"C", 8, 0.73}, {"Al", 7, 1.21}, {"Si", 13, 1.11},
           {"Fe", 4, 1.32}, {"Ni", 2, 1.24}, {"O", 12, 0.66}}};
}

// An operator as a CIF writes it: "-y+1/2,x,z".
std::string OperatorText(const SymOp& op) {
  std::string text;
  for (int i = 0; i < 3; ++i) {
    if (i) text += ",";
    std::string part;
    for (int j = 0; j < 3; ++j)
      if (op.rot[i][j] != 0) part += std::string(op.rot[i][j] < 0 ? "-" : part.empty() ? "" : "+") + "xyz"[j];
    const int twelfths = static_cast<int>(std::lround(op.shift[i] * 24));
    if (twelfths != 0) part += "+" + std::to_string(twelfths) + "/24";
    text += part;
  }
  return text;
}

std::vector<std::string> GroupTexts(const char* hall) {
  const std::vector<SpaceGroupRecord> records = ReadSpaceGroupRecords(Table());
  std::vector<SymOp> ops;
  const SpaceGroupRecord* r = FindByHall(records, hall);
  EXPECT_TRUE(r && RecordOperators(*r, ops)) << hall;
  std::vector<std::string> texts;
  for (const SymOp& op : ops) texts.push_back(OperatorText(op));
  return texts;
}

TEST(SymopText, ReadsTheTextsFilesWrite) {
  struct Case {
    const char* text;
    int rot[3][3];
    Real shift[3];
  };
  const Case cases[] = {
      {"x,y,z", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}},
      {" X , Y ,Z ", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}},
      {"1/2+x,1/2-y,z", {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}}, {0.5, 0.5, 0}},
      {"x+1/2, -y + 1/2, -z", {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {0.5, 0.5, 0}},
      {"-x+y,-x,z+1/3", {{-1, 1, 0}, {-1, 0, 0}, {0, 0, 1}}, {0, 0, 1.0 / 3}},
      {"x-y,x,z+1/6", {{1, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 0, 1.0 / 6}},
      {"x+0.5,y-0.25,.75-z", {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, {0.5, -0.25, 0.75}},
      {"+x,+y,+z", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}},
      {"-Y,-X,-Z+5/6", {{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}}, {0, 0, 5.0 / 6}},
      {"x+1/4+1/4,y,z", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0.5, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SymOp op;
    ASSERT_TRUE(ParseSymop(c.text, op).ok()) << ParseSymop(c.text, op).message();
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) EXPECT_EQ(op.rot[i][j], c.rot[i][j]) << i << j;
      EXPECT_NEAR(op.shift[i], c.shift[i], 1e-15) << i;
    }
  }
}

TEST(SymopText, RefusesWhatIsNoOperator) {
  const std::pair<const char*, const char*> cases[] = {
      {"x,y", "operator 'x,y' has 2 parts"},
      {"x,y,z,x", "operator 'x,y,z,x' has 4 parts"},
      {"", "operator '' has 1 parts"},
      {"2x,y,z", "operator '2x,y,z' puts a factor before a letter"},
      {"x+x,y,z", "operator 'x+x,y,z' names x twice in a part"},
      {"x,y,q", "operator 'x,y,q' holds 'q'"},
      {"x,,z", "operator 'x,,z' has an empty part"},
      {"x,y,z+", "operator 'x,y,z+' ends in a sign"},
      {"x y,y,z", "operator 'x y,y,z' holds 'y'"},
      {"x,y,z+1/0", "operator 'x,y,z+1/0' divides by 0"},
      {"x,y,z+1e9", "operator 'x,y,z+1e9' holds 'e'"},
      {"x,x,z", "operator 'x,x,z' is not a symmetry operation"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    SymOp op;
    Refusal refusal = ParseSymop(text, op);
    EXPECT_EQ(refusal.message(), message);
  }
  SymOp op;
  EXPECT_EQ(ParseSymop("x,y,z+" + std::string(400, '9'), op).message(),
            "operator 'x,y,z+" + std::string(54, '9') + "...' has a number out of range");
}

// Every setting of the table is found again by its Hall symbol and by its
// complete operator list as a CIF writes it, unless it is another name of an
// earlier setting with the same operators and Hall symbol ("A b a m" of
// "A c a m"). Blanks count in Hall symbols: "P 32" is not "P 3 2".
TEST(SpaceGroupTable, MatchesItsSettingsByHallSymbolAndOperators) {
  const std::vector<SpaceGroupRecord> records = ReadSpaceGroupRecords(Table());
  ASSERT_EQ(records.size(), 559u);
  int by_hall = 0, by_operators = 0, same_as_earlier = 0;
  for (const SpaceGroupRecord& r : records) {
    const SpaceGroupRecord* named = FindByHall(records, r.hall);
    ASSERT_NE(named, nullptr) << r.hall;
    if (named == &r) ++by_hall;
    else EXPECT_EQ(NormalSymbol(named->hall), NormalSymbol(r.hall));
    std::vector<SymOp> ops, read;
    ASSERT_TRUE(RecordOperators(r, ops)) << r.hm;
    for (const SymOp& op : ops) ASSERT_TRUE(ParseSymop(OperatorText(op), read.emplace_back()).ok());
    const SpaceGroupRecord* found = FindByOperators(records, read);
    ASSERT_NE(found, nullptr) << r.hm;
    if (found == &r) ++by_operators;
    else if (found == named) ++same_as_earlier;
  }
  EXPECT_EQ(by_hall, 555);
  EXPECT_EQ(by_operators, 555);
  EXPECT_EQ(same_as_earlier, 4);
  EXPECT_EQ(FindByHall(records, "p 3_2")->group, 149);
  EXPECT_EQ(FindByHall(records, " P  32 ")->group, 145);
  std::cout << "settings found by Hall symbol " << by_hall << ", by operators " << by_operators
            << ", operators of an earlier setting " << same_as_earlier << "\n";
}

TEST(SpaceGroupTable, FindsHermannMauguinSymbolsWithAndWithoutTheSetting) {
  const std::vector<SpaceGroupRecord> records = ReadSpaceGroupRecords(Table());
  const SpaceGroupRecord* origin2 = FindByHermannMauguin(records, "Fd-3m");
  const SpaceGroupRecord* origin1 = FindByHermannMauguin(records, "f d -3 m:1");
  ASSERT_TRUE(origin1 && origin2);
  EXPECT_EQ(origin2->group, 227);
  EXPECT_EQ(origin2->setting, 1);
  EXPECT_EQ(origin1->setting, 2);
  EXPECT_EQ(FindByHermannMauguin(records, "Q 1"), nullptr);
  ASSERT_NE(FindByNumber(records, 167), nullptr);
  EXPECT_EQ(FindByNumber(records, 167)->hm, "R -3 c:H");
}

CrystalData RockSalt() {
  CrystalData d;
  d.cell = {5.64, 5.64, 5.64, 90, 90, 90};
  d.formula = "Na Cl";
  d.name = "Halite";
  d.sites = {{"Na1", "Na", "Na+", 0, 0, 0, 1, 0, {}}, {"Cl1", "Cl", "Cl-", 0.5, 0.5, 0.5, 1, 0, {}}};
  return d;
}
CrystalData Diamond(Real x) {
  CrystalData d;
  d.cell = {3.567, 3.567, 3.567, 90, 90, 90};
  d.sites = {{"C1", "C", "", x, x, x, 1, 0, {}}};
  return d;
}
CrystalData Aluminium() {
  CrystalData d;
  d.cell = {4.05, 4.05, 4.05, 90, 90, 90};
  d.it_number = 225;
  d.sites = {{"Al", "Al", "", 0, 0, 0, 1, 0, {}}};
  return d;
}

Refusal Build(const CrystalData& d, CrystalPicture& out, int max_vectors = kMaxVectorNumber,
              int max_connections = kMaxConnectionNumber) {
  return BuildCrystalPicture(Settings{}, Lattice{}, d, Elements(), Table(), "test.cif", max_vectors,
                             max_connections, out);
}

// The bond lengths of a picture, from the cell's metric (right angles only).
std::vector<Real> BondLengths(const CrystalPicture& p) {
  std::vector<Real> lengths;
  const Real cell[3] = {p.settings.a, p.settings.b, p.settings.c};
  for (const ConnectionNode& b : p.bonds) {
    Real sum = 0;
    for (int i = 0; i < 3; ++i) {
      const Real d = (p.points[b.v1 - 1].c[i] - p.points[b.v2 - 1].c[i]) * cell[i];
      sum += d * d;
    }
    lengths.push_back(std::sqrt(sum));
  }
  return lengths;
}

TEST(CrystalStructure, StructuresHaveTheirAtomsAndBonds) {
  CrystalData by_operators = RockSalt();
  by_operators.symops = GroupTexts("-F 4 2 3");
  ASSERT_EQ(by_operators.symops.size(), 192u);
  CrystalData by_hall = RockSalt();
  by_hall.hall_symbol = "-f  4 2 3";
  CrystalData origin1 = Diamond(0);
  origin1.hm_symbol = "F d -3 m:1";
  CrystalData origin2 = Diamond(0.125);
  origin2.hm_symbol = "F d -3 m";
  struct Case {
    const char* label;
    CrystalData data;
    std::size_t points, bonds;
    Real length;  // of every bond
    int group, setting;
  };
  // Rock salt: the 27 atoms form a 3 × 3 × 3 grid of spacing a/2, Na–Cl
  // along its 3 × 9 lines of 2 steps each; Na–Na and Cl–Cl at a/√2 are too far.
  // Diamond: corners 8, faces 6 and 4 inside, each bonded to 4 at a√3/4; with
  // the origin at the centre of symmetry no atom lies on the cell's faces, and
  // of the 8 inside only the 6 of one puckered ring are neighbours.
  // Aluminium: each face centre to its 4 corners (24) and to the centres of
  // the 4 faces beside it (12), all at a/√2 = 2.864 ≤ 2 × 1.21 + 0.45.
  const Case cases[] = {
      {"rock salt by operators", by_operators, 27, 54, 2.820, 225, 1},
      {"rock salt by Hall symbol", by_hall, 27, 54, 2.820, 225, 1},
      {"diamond origin 1 by H-M symbol", origin1, 18, 16, 1.5446, 227, 2},
      {"diamond origin 2 by H-M symbol", origin2, 8, 6, 1.5446, 227, 1},
      {"aluminium by number", Aluminium(), 14, 36, 2.8638, 225, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CrystalPicture p;
    ASSERT_TRUE(Build(c.data, p).ok()) << Build(c.data, p).message();
    EXPECT_EQ(p.points.size(), c.points);
    EXPECT_EQ(p.bonds.size(), c.bonds);
    for (Real length : BondLengths(p)) EXPECT_NEAR(length, c.length, 5e-4);
    EXPECT_EQ(p.settings.space_group, c.group);
    EXPECT_EQ(p.settings.space_group_setting, c.setting);
    for (const VectorEntry& e : p.points)
      for (int i = 0; i < 3; ++i) EXPECT_TRUE(e.c[i] >= 0 && e.c[i] <= 1) << e.c[i];
  }
}

TEST(CrystalStructure, AtomsComeInSiteOrderWithTheirRepetitionsAndColours) {
  CrystalData d = RockSalt();
  d.hall_symbol = "-F 4 2 3";
  CrystalPicture p;
  ASSERT_TRUE(Build(d, p).ok());
  // Na at the origin first, with its 7 repetitions at 1.
  const Real first[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
  for (int n = 0; n < 8; ++n)
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p.points[n].c[i], first[n][i]) << n;
  int na = 0, cl = 0;
  for (const VectorEntry& e : p.points) (e.colour == 5 ? na : cl)++;
  EXPECT_EQ(na, 14);
  EXPECT_EQ(cl, 13);
  EXPECT_EQ(p.points.back().colour, 10);
  for (const ConnectionNode& b : p.bonds) {
    EXPECT_LT(b.v1, b.v2);
    EXPECT_EQ(b.colour, ContrastColour(0));
    EXPECT_NE(p.points[b.v1 - 1].colour, p.points[b.v2 - 1].colour);
  }
  EXPECT_EQ(p.title, "Na Cl  Halite  F m -3 m");

  const Settings& s = p.settings;
  EXPECT_EQ(s.dimension, 3);
  EXPECT_EQ(s.a, 5.64);
  EXPECT_EQ(s.gamma, 90);
  EXPECT_FALSE(s.reciprocal || s.higher_dimensional || s.show_numbers || s.show_vector_lines || s.rotating ||
               s.stereo || s.diffraction_display);
  EXPECT_TRUE(s.show_connections && s.show_rear);
  EXPECT_EQ(s.zoom, 1);  // half of a√3, 4.9 Å, at 40 pixels each would reach 195 of the 145 pixels allowed
  EXPECT_NEAR(p.lattice.picture_centre[2], 2.82, 1e-5);  // the cell's middle
  EXPECT_NEAR(p.lattice.direct_basis[2][2], 5.64, 1e-12);
}

TEST(CrystalStructure, AMixedSiteIsOneAtomInTheColourOfTheLargerOccupancy) {
  for (Real second : {0.3, 0.7}) {
    SCOPED_TRACE(second);
    CrystalData d;
    d.cell = {3, 3, 3, 90, 90, 90};
    d.hall_symbol = "P 1";
    d.sites = {{"Fe1", "Fe", "", 0.5, 0.5, 0.5, 1 - second, 0, {}},
               {"Ni1", "Ni", "", 0.50004, 0.49996, 0.5, second, 0, {}},
               {"O1", "O", "", 0.99996, 0.00002, 0.5, 1, 0, {}}};
    CrystalPicture p;
    ASSERT_TRUE(Build(d, p).ok());
    // The oxygen near the face x = 0 (and y = 0) also shows at x = 1, y = 1 and both.
    ASSERT_EQ(p.points.size(), 5u);
    EXPECT_EQ(p.points[0].colour, second > 0.5 ? 2 : 4);
    EXPECT_EQ(p.points[0].c[0], 0.5);
    EXPECT_NEAR(p.points[1].c[0], -0.00004, 1e-12);
    EXPECT_NEAR(p.points[2].c[0], 0.99996, 1e-12);
    EXPECT_NEAR(p.points[4].c[1], 1.00002, 1e-12);
    for (int n = 1; n < 5; ++n) EXPECT_EQ(p.points[n].colour, 12);
    // The oxygens at x, y = 0 or 1 are 2.12 Å from the centre: bonded at up to 1.24 + 0.66 + 0.45.
    EXPECT_EQ(p.bonds.size(), 4u);
  }
}

TEST(CrystalStructure, FileOperatorsWithoutAHallSymbolNameTheirGroup) {
  CrystalData d;
  d.cell = {5, 6, 7, 90, 100, 90};
  d.symops = {"x, y, z", "-x, 1/2+y, 1/2-z", "-x,-y,-z", "x,1/2-y,z+0.5"};
  d.sites = {{"Si1", "Si", "", 0.1, 0.2, 0.3, 1, 0, {}}, {"Xx1", "Xx", "", 0, 0, 0, 1, 0, {}}};
  CrystalPicture p;
  ASSERT_TRUE(Build(d, p).ok()) << Build(d, p).message();
  EXPECT_EQ(p.settings.space_group, 14);
  EXPECT_EQ(p.settings.space_group_setting, 1);
  EXPECT_EQ(p.title, "P 1 21/c 1");
  // 4 silicon atoms, then the unknown element at 0 0 0 and 0 1/2 1/2 with their repetitions.
  ASSERT_EQ(p.points.size(), 4u + 8 + 2);
  EXPECT_EQ(p.points[4].colour, 15);
}

TEST(CrystalStructure, RefusesWhatGivesNoPicture) {
  auto with = [](auto change) {
    CrystalData d = RockSalt();
    d.hall_symbol = "-F 4 2 3";
    change(d);
    return d;
  };
  struct Case {
    CrystalData data;
    int max_vectors = kMaxVectorNumber, max_connections = kMaxConnectionNumber;
    const char* message;
  };
  const Case cases[] = {
      {RockSalt(), kMaxVectorNumber, kMaxConnectionNumber, "test.cif: no symmetry operators and no space group !"},
      {with([](CrystalData& d) { d.hall_symbol = "Q 9"; }), kMaxVectorNumber, kMaxConnectionNumber,
       "test.cif: space group 'Q 9' not found !"},
      {with([](CrystalData& d) { d.hall_symbol = "", d.hm_symbol = "F x"; }), kMaxVectorNumber,
       kMaxConnectionNumber, "test.cif: space group 'F x' not found !"},
      {with([](CrystalData& d) { d.hall_symbol = "", d.it_number = 231; }), kMaxVectorNumber, kMaxConnectionNumber,
       "test.cif: space group 231 not found !"},
      {with([](CrystalData& d) { d.symops = {"x,y,z", "x,y"}; }), kMaxVectorNumber, kMaxConnectionNumber,
       "test.cif: operator 'x,y' has 2 parts !"},
      {with([](CrystalData& d) { d.cell.a = 0; }), kMaxVectorNumber, kMaxConnectionNumber,
       "test.cif: the cell gives no lattice !"},
      {with([](CrystalData& d) { d.cell.alpha = 10, d.cell.beta = 10, d.cell.gamma = 100; }), kMaxVectorNumber,
       kMaxConnectionNumber, "test.cif: the cell gives no lattice !"},
      {with([](CrystalData& d) { d.cell.gamma = std::nan(""); }), kMaxVectorNumber, kMaxConnectionNumber,
       "test.cif: the cell gives no lattice !"},
      {with([](CrystalData& d) { d.sites.clear(); }), kMaxVectorNumber, kMaxConnectionNumber,
       "test.cif: no atom sites !"},
      {with([](CrystalData& d) { d.sites[1].y = INFINITY; }), kMaxVectorNumber, kMaxConnectionNumber,
       "test.cif: site Cl1 has no position !"},
      // Finite, but its images under "-x+y"-like sums are not.
      {with([](CrystalData& d) { d.symops = {"x,y,z", "x+y,y,z"}, d.sites[1].x = d.sites[1].y = 1e308; }),
       kMaxVectorNumber, kMaxConnectionNumber, "test.cif: site Cl1 has no position !"},
      {with([](CrystalData&) {}), 26, kMaxConnectionNumber, "test.cif: too many atoms (more than 26) !"},
      {with([](CrystalData&) {}), 3, kMaxConnectionNumber, "test.cif: too many atoms (more than 3) !"},
      {with([](CrystalData&) {}), kMaxVectorNumber, 53, "test.cif: too many bonds (more than 53) !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    CrystalPicture p;
    EXPECT_EQ(Build(c.data, p, c.max_vectors, c.max_connections).message(), c.message);
  }
  CrystalPicture p;
  EXPECT_TRUE(Build(with([](CrystalData&) {}), p, 27, 54).ok());
}

TEST(CrystalStructure, CommitsThePictureIntoTheWorkspace) {
  CrystalData d = Aluminium();
  CrystalPicture p;
  ASSERT_TRUE(Build(d, p).ok());
  Workspace ws;
  CommitCrystalPicture(ws, std::move(p), "al.cif");
  EXPECT_EQ(ws.vector_count(), 14);
  EXPECT_EQ(ws.connection_count(), 36);
  EXPECT_EQ(ws.files.current_data_name, "al.cif");
  EXPECT_EQ(ws.files.vector_file_name, "al.cif");
  EXPECT_EQ(ws.settings.space_group, 225);
  EXPECT_FALSE(ws.settings.show_numbers);
  // The picture is centred on the cell's middle: the corners at 0 0 0 and 1 1 1 lie opposite each other.
  const VectorNode* origin = ws.store.FindVector(1);
  const VectorNode* corner = ws.store.FindVector(8);  // 1, 1, 1
  ASSERT_NE(corner, nullptr);
  ASSERT_NE(origin, nullptr);
  EXPECT_NEAR(corner->x * corner->x + corner->y * corner->y + corner->z * corner->z, 3 * 4.05 * 4.05 / 4, 1e-4);
  EXPECT_NEAR(corner->x + origin->x, 0, 1e-9);
  EXPECT_NEAR(corner->z + origin->z, 0, 1e-9);
  // Another picture is not centred so.
  ResetWorkspace(ws);
  EXPECT_EQ(ws.lattice.picture_centre, (std::array<Real, 3>{}));
}

}  // namespace
}  // namespace orv

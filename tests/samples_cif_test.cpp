// The sample structures shipped in data/VECTOR/ and what their pictures must
// hold, worked out independently of the program: every site expanded by every
// operator of the file, reduced into [0, 1) and merged within 1E-4, every point
// with a coordinate within 1E-4 of 0 repeated at 1, then bonds counted among
// those points for 0.4 Å < d ≤ r_i + r_j + 0.45 Å with the covalent radii of
// Cordero et al. (2008).
//
// expected:
//   file           points  bonds  a bond      length (Å)
//   rocksalt.cif       27     54  Na-Cl        2.8201   (54 Na-Cl)
//   diamond.cif        18     16  C-C          1.5445   (16 C-C)
//   rutile.cif         15     26  Ti-O         1.9485   (14 Ti-O 1.9485-1.9800, 12 Ti-Ti 2.959-3.569)
//   srtio3.cif         15     50  Ti-O         1.9526   (6 Ti-O, 24 Sr-O 2.761, 12 Sr-Sr 3.905, 8 Sr-Ti 3.382)
//   quartz.cif         11     10  Si-O         1.6046   (10 Si-O 1.605-1.614)
//   zirconia.cif       12     21  Zr-O         2.0519   (16 Zr-O 2.052-2.267, 5 Zr-Zr 3.447-3.475)
//   kyanite.cif        32     46  Si-O         1.6266   (10 Si-O 1.627-1.649, 32 Al-O 1.846-1.987, 4 Al-Al 2.788-2.855)
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "files/cif_file.h"
#include "files/element_table.h"
#include "model/text_scanner.h"
#include "symmetry/crystal_structure.h"

namespace orv {
namespace {

struct ExpectedSample {
  const char* file;
  int points;        // in the cell [0, 1], corner, edge and face atoms repeated at 1
  int bonds;         // among those points
  const char* pair;  // the elements of the shortest bond
  double length;     // its length in Å
};

constexpr ExpectedSample kExpectedSamples[] = {
    {"rocksalt.cif", 27, 54, "Na-Cl", 2.8201},
    {"diamond.cif", 18, 16, "C-C", 1.5445},
    {"rutile.cif", 15, 26, "Ti-O", 1.9485},
    {"srtio3.cif", 15, 50, "Ti-O", 1.9526},
    {"quartz.cif", 11, 10, "Si-O", 1.6046},
    {"zirconia.cif", 12, 21, "Zr-O", 2.0519},
    {"kyanite.cif", 32, 46, "Si-O", 1.6266},
};

std::string Shipped(const std::string& file) {
  return ReadWholeFile(std::string(ORVANTA_SOURCE_DIR) + "/data/" + file).value_or("");
}

// The length of a bond from the fractional coordinates of its ends and the cell.
double BondLength(const CrystalCell& cell, const VectorEntry& p, const VectorEntry& q) {
  const double d[3] = {p.c[0] - q.c[0], p.c[1] - q.c[1], p.c[2] - q.c[2]};
  const double ca = std::cos(cell.alpha * M_PI / 180), cb = std::cos(cell.beta * M_PI / 180),
               cg = std::cos(cell.gamma * M_PI / 180);
  const double g[3][3] = {{cell.a * cell.a, cell.a * cell.b * cg, cell.a * cell.c * cb},
                          {cell.a * cell.b * cg, cell.b * cell.b, cell.b * cell.c * ca},
                          {cell.a * cell.c * cb, cell.b * cell.c * ca, cell.c * cell.c}};
  double sum = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) sum += d[i] * g[i][j] * d[j];
  return std::sqrt(sum);
}

// Each shipped CIF read and built as "Open File" does it: the points and
// bonds worked out independently, and its shortest bond.
TEST(SampleStructures, EachSampleGivesItsAtomsAndBonds) {
  ElementTable elements;
  ASSERT_TRUE(ReadElementTable(Shipped("elements.dat"), "elements.dat", elements).ok());
  const std::string groups = Shipped("oz.sgr");
  for (const ExpectedSample& s : kExpectedSamples) {
    SCOPED_TRACE(s.file);
    CrystalData data;
    Refusal read = ReadCif(Shipped(std::string("VECTOR/") + s.file), s.file, data);
    ASSERT_TRUE(read.ok()) << read.message();
    CrystalPicture picture;
    Refusal built = BuildCrystalPicture(Settings{}, Lattice{}, data, elements, groups, s.file, kMaxVectorNumber,
                                        kMaxConnectionNumber, picture);
    ASSERT_TRUE(built.ok()) << built.message();
    EXPECT_EQ(static_cast<int>(picture.points.size()), s.points);
    EXPECT_EQ(static_cast<int>(picture.bonds.size()), s.bonds);
    double shortest = 1e9;
    for (const ConnectionNode& b : picture.bonds)
      shortest = std::min(shortest, BondLength(data.cell, picture.points[b.v1 - 1], picture.points[b.v2 - 1]));
    EXPECT_NEAR(shortest, s.length, 5e-4) << s.pair;
  }
}

TEST(SampleStructures, EveryListedSampleIsShipped) {
  for (const ExpectedSample& s : kExpectedSamples)
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(ORVANTA_SOURCE_DIR) + "/data/VECTOR/" + s.file))
        << s.file;
}

}  // namespace
}  // namespace orv

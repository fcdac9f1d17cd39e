// The quasicrystal model files: the shipped ones, what a reader refuses and
// how it says so, the shift's rule, and the windows' boundary rule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "quasi/tiling.h"
#include "quasi/window.h"

namespace orv {
namespace {

// A small valid model; each refusal case below breaks one thing of it.
const std::string kOctagonal =
    "# a test model\n"
    "[title]\nsquares and rhombi\n"
    "[dimension]\n4\n"
    "[embedding]\noctagonal (Ammann-Beenker)\n"
    "[edge]\n2.5\n"
    "[domain]\nposition 0 0 0 0\nshape hypercube\noccupant Al\noccupancy 0.5\nB 1.2\n";

// Takes the text by value, so the shared model stays whole, and changes only the first match. If
// from does not occur, the expectation logs it and replace at npos then throws std::out_of_range,
// so a mistyped case cannot pass by testing the unbroken model.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

// Checks the shipped names against the embedding, dimension and number of domains each must give,
// then that an unknown name is refused with a message that lists the three names in this order.
TEST(QuasiModel, ShippedModelsLoadByName) {
  struct Case {
    const char* name;
    EmbeddingName embedding;
    int dimension, domains;
  };
  for (const Case& c : {Case{"penrose", EmbeddingName::kDecagonal, 5, 4},
                        Case{"ammann-beenker", EmbeddingName::kOctagonal, 4, 1},
                        Case{"icosahedral", EmbeddingName::kIcosahedral, 6, 1}}) {
    QuasiModel model;
    ASSERT_TRUE(LoadQuasiModel(c.name, model).ok()) << c.name;
    EXPECT_EQ(model.embedding.name, c.embedding) << c.name;
    EXPECT_EQ(model.dimension(), c.dimension) << c.name;
    EXPECT_EQ(static_cast<int>(model.domains.size()), c.domains) << c.name;
  }
  QuasiModel model;
  const Refusal missing = LoadQuasiModel("no-such-model", model);
  EXPECT_NE(missing.message().find("penrose, ammann-beenker, icosahedral"), std::string::npos) << missing.message();
}

TEST(QuasiModel, ReadsEveryField) {
  QuasiModel model;
  ASSERT_TRUE(ReadQuasiModel(kOctagonal, "t.qc", model).ok());
  EXPECT_EQ(model.title, "squares and rhombi");
  EXPECT_EQ(model.edge, 2.5);
  const OccupationDomain& d = model.domains.at(0);
  EXPECT_EQ(d.occupant, "Al");
  EXPECT_EQ(d.occupancy, 0.5);
  EXPECT_TRUE(d.has_b);
  EXPECT_EQ(d.b, 1.2);
  // A custom embedding of the same numbers reads as rows "external | internal".
  std::string rows;
  const QuasiEmbedding named = NamedEmbedding(EmbeddingName::kOctagonal);
  // Each of the four basis vectors gives one row. std::to_string keeps six decimals, so the custom
  // embedding is slightly rounded, which is why the density below is compared to 1e-5 and not more
  // closely.
  for (int j = 0; j < 4; ++j)
    rows += std::to_string(named.parallel[j][0]) + " " + std::to_string(named.parallel[j][1]) + " | " +
            std::to_string(named.perpendicular[j][0]) + " " + std::to_string(named.perpendicular[j][1]) + "\n";
  // The newline belongs to the replaced text because rows already ends with one.
  ASSERT_TRUE(ReadQuasiModel(Replaced(kOctagonal, "octagonal (Ammann-Beenker)\n", rows), "t.qc", model).ok());
  EXPECT_EQ(model.embedding.name, EmbeddingName::kCustom);
  // Density falls as 1/edge², so multiplying by 2.5² leaves the value for edge 1. With unit
  // vectors the octagonal window of side 1 has area 2(1 + √2) = 4.828 and the lattice cell volume
  // 4, which gives 1.2071. The occupancy of 0.5 does not enter.
  EXPECT_NEAR(TilingDensity(model) * 2.5 * 2.5, (1 + std::sqrt(2.0)) / 2, 1e-5);
}

TEST(QuasiModel, RefusalsNameTheLineAndTheFault) {
  struct Case {
    std::string from, to, message;
  };
  const Case cases[] = {
      {"[dimension]\n4", "[dimension]\n7", "t.qc: line 5: the dimension is one number: 4, 5 or 6 !"},
      {"octagonal (Ammann-Beenker)", "octagonal (Ammann-Beenker)\n1 0 | 0 1",
       "t.qc: line 8: a named embedding takes no rows !"},
      {"octagonal (Ammann-Beenker)", "decagonal", "t.qc: line 6: an embedding of 5 vectors for dimension 4 !"},
      {"octagonal (Ammann-Beenker)", "1 0 | 1 0\n0 1 | 0 1\n1 1 | 1 1\n1 -1 | 1 -1",
       "t.qc: line 6: the embedding's components are not independent !"},
      {"2.5", "0", "t.qc: line 9: the edge is one length from 0.01 to 100 Angstrom !"},
      {"2.5", "1e999", "t.qc: line 9: the edge is one length from 0.01 to 100 Angstrom !"},
      {"[edge]", "[egde]", "t.qc: line 8: unknown section [egde] !"},
      {"[title]", "[title]\n[title]", "t.qc: line 3: section [title] again !"},
      {"position 0 0 0 0", "position 0 0 0", "t.qc: line 10: a position of 3 fractions for dimension 4 !"},
      {"position 0 0 0 0", "position 0 0 2 0", "t.qc: line 11: a position of fractions from -1 to 1 expected !"},
      {"shape hypercube", "shape cube", "t.qc: line 12: shape \"cube\", not hypercube, polygon, polyhedron or sphere R !"},
      {"shape hypercube", "shape sphere -1", "t.qc: line 12: a sphere needs one radius above 0 and at most 100 !"},
      {"shape hypercube", "shape polygon\nvertex 0 0\nvertex 1 1\nvertex 2 2",
       "t.qc: line 10: the polygon's vertices enclose no area !"},
      {"shape hypercube", "shape polyhedron\nvertex 0 0 0", "t.qc: line 10: a polyhedron is a window of a "
                                                            "3-dimensional internal space, this one has 2 !"},
      {"shape hypercube", "", "t.qc: line 10: a domain without its shape !"},
      {"occupant Al", "occupant Xyzzy", "t.qc: line 13: occupant \"Xyzzy\", not an element symbol or point !"},
      {"occupancy 0.5", "occupancy 1.5", "t.qc: line 14: an occupancy of 0 to 1 expected !"},
      {"B 1.2", "colour 3", "t.qc: line 15: \"colour\", not position, shape, vertex, occupant, occupancy or B !"},
      {"# a test model", "stray", "t.qc: line 1: text before the first section !"},
      {"[domain]\nposition 0 0 0 0\nshape hypercube\noccupant Al\noccupancy 0.5\nB 1.2\n", "", "t.qc: no [domain] !"},
  };
  for (const Case& c : cases) {
    QuasiModel model;
    model.title = "kept";
    const Refusal refused = ReadQuasiModel(Replaced(kOctagonal, c.from, c.to), "t.qc", model);
    EXPECT_EQ(refused.message(), c.message) << c.to;
    EXPECT_EQ(model.title, "kept");
  }
  // Counts and sizes have limits: seventeen domains, a polygon of 65 vertices.
  std::string many = kOctagonal;
  for (int k = 0; k < 16; ++k) many += "[domain]\nposition 0 0 0 0\nshape sphere 0.1\n";
  QuasiModel model;
  EXPECT_EQ(ReadQuasiModel(many, "t.qc", model).message(), "t.qc: line 61: more than 16 domains !");
  std::string vertices = "shape polygon\n";
  for (int k = 0; k < 65; ++k)
    vertices += "vertex " + std::to_string(std::cos(k * 0.0966)) + " " + std::to_string(std::sin(k * 0.0966)) + "\n";
  EXPECT_EQ(ReadQuasiModel(Replaced(kOctagonal, "shape hypercube\n", vertices), "t.qc", model).message(),
            "t.qc: line 77: more than 64 vertices !");
}

// The decagonal embedding sees no part of Z^5 along (1,1,1,1,1): a shift
// with such a part (components that do not sum to 0) is refused.
TEST(QuasiModel, PenroseShiftSumsToZero) {
  QuasiModel model;
  ASSERT_TRUE(LoadQuasiModel("penrose", model).ok());
  Real sum = 0;
  for (Real g : model.shift) sum += g;
  EXPECT_NEAR(sum, 0, 1e-15);
  EXPECT_EQ(SetQuasiShift(model, {0.1, 0, 0, 0, 0}).message(),
            "the shift's components sum to 0.1000; the decagonal (Penrose) embedding needs a sum of 0");
  // These two numbers do not sum to 0 either, so the message also shows that the count is checked
  // before the sum.
  EXPECT_EQ(SetQuasiShift(model, {0.1, 0.2}).message(), "a shift of 5 numbers expected, not 2");
  EXPECT_TRUE(SetQuasiShift(model, {0.1, -0.3, 0.05, 0.1, 0.05}).ok());
  EXPECT_EQ(model.shift[1], -0.3);
}

// On the boundary: u − εt inside for the fixed direction t. Two windows
// that share a face take each point on it once between them.
TEST(QuasiModel, BoundaryPointsBelongToOneSideOnly) {
  Window square;
  ASSERT_TRUE(ConvexWindow({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, 2, square).ok());
  struct Case {
    Vector3 u;
    bool inside;
  };
  // The right and top edges belong to the square, the left and bottom ones do not, so both
  // components of t are positive. At the corner (1, -1) a step along -t stays within the right
  // edge but falls below the bottom one, hence outside.
  for (const Case& c : {Case{{0, 0, 0}, true}, Case{{1, 0, 0}, true}, Case{{-1, 0, 0}, false}, Case{{0, 1, 0}, true},
                        Case{{0, -1, 0}, false}, Case{{1, 1, 0}, true}, Case{{1, -1, 0}, false}, Case{{1.1, 0, 0}, false}})
    EXPECT_EQ(square.Contains(c.u), c.inside) << c.u[0] << " " << c.u[1];

  // The octagon of the Ammann-Beenker tiling cut in two along u_x = 0, with
  // no shift: many points lie on that cut (0 first), and on the octagon's rim.
  const Real s = 1 / std::sqrt(2.0), r = (1 + std::sqrt(2.0)) / 2;  // corners (±1/2, ±r), (±r, ±1/2)
  auto vertex = [](Real x, Real y) {
    char line[80];
    // Seventeen significant digits bring a double back exactly, so the corners the two halves
    // share are read as identical numbers and no gap or overlap opens along the cut.
    std::snprintf(line, sizeof line, "vertex %.17g %.17g\n", x, y);
    return std::string(line);
  };
  auto domain = [&](const std::vector<std::pair<Real, Real>>& corners) {
    std::string text = "[domain]\nposition 0 0 0 0\nshape polygon\n";
    for (const auto& [x, y] : corners) text += vertex(x, y);
    return text;
  };
  // Sign -1 gives the left half and 1 the right. The corners (0, ±r) lie in the middle of the
  // octagon's top and bottom edges and form the side both halves share.
  auto half = [&](Real sign) {
    return domain({{0, r}, {0, -r}, {sign * 0.5, r}, {sign * 0.5, -r}, {sign * r, 0.5}, {sign * r, -0.5}});
  };
  const std::string head = "[dimension]\n4\n[embedding]\noctagonal\n[shift]\n0 0 0 0\n";
  // The corners are not listed in order round the rim; the window is their convex hull.
  const std::string whole =
      head + domain({{0.5, r}, {-0.5, r}, {0.5, -r}, {-0.5, -r}, {r, 0.5}, {r, -0.5}, {-r, 0.5}, {-r, -0.5}});
  const std::string halves = head + half(-1) + half(1);
  QuasiModel one, two;
  ASSERT_TRUE(ReadQuasiModel(whole, "whole.qc", one).ok());
  ASSERT_TRUE(ReadQuasiModel(halves, "halves.qc", two).ok());
  TilingPatch a, b;
  ASSERT_TRUE(BuildTiling(one, 12, SilentProgress(), a).ok());
  ASSERT_TRUE(BuildTiling(two, 12, SilentProgress(), b).ok());
  // A point on the cut that both halves took, or neither, would change the number of vertices.
  EXPECT_EQ(a.size(), b.size());
  EXPECT_EQ(a.edges.size(), b.edges.size());
  int on_cut = 0;
  for (std::size_t k = 0; k < b.size(); ++k) {
    const std::array<int16_t, 6>& m = b.index[k];
    // As √2 is irrational, ux is 0 only for m[0] = 0 and m[1] = m[3]: the index (0, 1, 0, 1) gives
    // -s + s = 0. The tolerance below only absorbs rounding.
    const Real ux = m[0] - s * m[1] + s * m[3];  // e_j⊥ x-parts: 1, −1/√2, 0, 1/√2
    on_cut += std::fabs(ux) < 1e-9;
  }
  // Without enough points on the cut, the equal counts above would say nothing about the boundary
  // rule.
  EXPECT_GT(on_cut, 10);
}

}  // namespace
}  // namespace orv

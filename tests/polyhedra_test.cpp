// Polyhedra files: vertices to vectors, face edges to connections.
#include "files/polyhedra.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/support.h"
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lattice/bases.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Its lines end in CR LF, unlike the cube's plain LF, so the two texts together cover both line
// ends. The base and the four sides list 4 + 4 × 3 = 16 face sides; each edge lies on two faces,
// which leaves 8 connections.
const char* const kPyramid =
    "square pyramid\r\n5 5\r\n1 1 0\r\n-1 1 0\r\n-1 -1 0\r\n1 -1 0\r\n0 0 1.5\r\n"
    "4 1 2 3 4\r\n3 1 2 5\r\n3 2 3 5\r\n3 3 4 5\r\n3 4 1 5\r\n";

// Six faces of four corners give 24 sides, and each edge is shared by two faces, so 12 connections
// are expected.
const char* const kCube =
    "cube\n8 6\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n0 0 1\n1 0 1\n1 1 1\n0 1 1\n"
    "4 1 2 3 4\n4 5 8 7 6\n4 1 5 6 2\n4 2 6 7 3\n4 3 7 8 4\n4 4 8 5 1\n";

class PolyhedraTest : public ::testing::Test {
 protected:
  // The folder must come first: POLY is a relative path and has to land inside it. Tests write
  // into POLY but hand the reader the bare file name.
  void SetUp() override {
    folder_.emplace("poly");
    dir_ = folder_->path();
    fs::create_directory("POLY");
    ResetWorkspace(ws_);
  }
  void TearDown() override {
    folder_.reset();
  }
  // Binary mode keeps CR LF as given. The unnamed stream closes at the end of the statement, so
  // the file is complete before a read starts.
  static void Put(const std::string& name, const std::string& text) {
    std::ofstream("POLY/" + name, std::ios::binary) << text;
  }
  // Connections in the order they were read (the list's head is the last).
  static std::vector<std::array<int, 2>> EdgesAsRead(const Workspace& ws) {
    std::vector<std::array<int, 2>> out;
    for (auto c = ws.store.connections.rbegin(); c != ws.store.connections.rend(); ++c) out.push_back({c->v1, c->v2});
    return out;
  }

  std::optional<testing_support::WorkingFolder> folder_;
  std::string dir_;
  Workspace ws_;
};

TEST_F(PolyhedraTest, SquarePyramidInAPlainCartesianView) {
  Put("pyramid.phd", kPyramid);
  // Values unlike the ones expected after the read, so the checks below show that the read itself
  // sets them.
  ws_.settings.paper_colour = 7;
  ws_.settings.dimension = 6;
  ws_.settings.higher_dimensional = true;
  ws_.settings.a = 4;
  ws_.settings.alpha = 60;
  ws_.settings.zoom = 9;
  ws_.settings.space_group = 225;
  ws_.settings.show_vector_lines = true;
  std::string title;
  ASSERT_EQ(ReadPolyhedron(ws_, "pyramid.phd", &title).message(), "");
  EXPECT_EQ(title, "square pyramid");
  EXPECT_EQ(ws_.files.current_data_name, "pyramid.phd");

  const Settings& s = ws_.settings;
  EXPECT_EQ(s.dimension, 3);
  EXPECT_FALSE(s.higher_dimensional);
  EXPECT_EQ(s.a, 1);
  EXPECT_EQ(s.alpha, 90);
  EXPECT_EQ(s.zoom, 5);
  EXPECT_EQ(s.space_group, 0);
  EXPECT_EQ(s.transformation_matrix, 0);
  EXPECT_FALSE(s.show_numbers);
  EXPECT_FALSE(s.show_vector_lines);
  EXPECT_TRUE(s.show_connections);
  EXPECT_TRUE(s.show_rear);
  // The basis has to be rebuilt along with the cell settings: an axis of length 1 at right angles
  // gives 1 on the diagonal.
  EXPECT_NEAR(ws_.lattice.direct_basis[1][1], 1, 1e-9);
  EXPECT_TRUE(ws_.view.single_colour_connections);
  EXPECT_EQ(ws_.view.single_colour, 15);
  EXPECT_FALSE(ws_.view.picture_up_to_date);

  ASSERT_EQ(ws_.vector_count(), 5);
  const VectorNode* apex = ws_.store.FindVector(5);
  // Component gives the coordinate as read, so it is compared exactly; z comes from the projection
  // and is allowed rounding.
  EXPECT_EQ(ws_.store.Component(*apex, 2), 1.5);
  EXPECT_NEAR(apex->z, 1.5, 1e-6);  // projected
  EXPECT_EQ(ws_.store.Component(*ws_.store.FindVector(2), 0), -1);
  for (const VectorNode& v : ws_.store.vectors) EXPECT_EQ(v.colour, 15);
  // The base gives 1-2, 2-3, 3-4, 4-1. Face 1 2 5 then adds only 2-5 and 5-1, since 1-2 is there
  // already; face 2 3 5 adds 3-5, face 3 4 5 adds 4-5, and the last face adds nothing. An edge met
  // again in the other direction counts as the same one.
  EXPECT_EQ(EdgesAsRead(ws_), (std::vector<std::array<int, 2>>{
                                  {1, 2}, {2, 3}, {3, 4}, {4, 1}, {2, 5}, {5, 1}, {3, 5}, {4, 5}}));
  for (const ConnectionNode& c : ws_.store.connections) EXPECT_EQ(c.colour, 15);
}

TEST_F(PolyhedraTest, EdgeCountsOfWholeFiles) {
  struct Case {
    const char* text;
    int vectors, connections;
  };
  // In the third case both faces can name only vertex 1, and together they leave a single
  // connection. The last has an empty title and no vertices, which is accepted.
  const std::vector<Case> cases = {
      {kCube, 8, 12},
      {"no faces\n3 0\n0 0 0\n1 0 0\n0 1 0\n", 3, 0},
      {"one corner, one line\n1 2\n0 0 0\n1 1\n2 1 1\n", 1, 1},
      {"\n0 0\n", 0, 0},
  };
  // All cases go into one workspace, so each count also shows that the earlier picture was
  // replaced, not added to.
  for (const Case& c : cases) {
    Put("p.phd", c.text);
    ASSERT_EQ(ReadPolyhedron(ws_, "p.phd", nullptr).message(), "") << c.text;
    EXPECT_EQ(ws_.vector_count(), c.vectors) << c.text;
    EXPECT_EQ(ws_.connection_count(), c.connections) << c.text;
  }
}

TEST_F(PolyhedraTest, RefusedFilesLeaveTheWorkspaceAlone) {
  // The 101 corners alternate between vertices 2 and 1, both valid, so the corner count alone is
  // wrong.
  std::string face101 = "big\n3 1\n0 0 0\n1 0 0\n0 1 0\n101";
  for (int k = 0; k < 101; ++k) face101 += k % 2 ? " 1" : " 2";
  struct Case {
    std::string text, message;
  };
  // Messages count faces and vertices from 1. The second case has a good face before the bad one,
  // so a reader that stored faces as it went would be caught.
  const std::vector<Case> cases = {
      {face101 + "\n", "p.phd: face 1 has 101 corners, not 1 to 100 !"},
      {"t\n3 2\n0 0 0\n1 0 0\n0 1 0\n3 1 2 3\n3 1 2 4\n", "p.phd: face 2 names vertex 4, not 1 to 3 !"},
      {"t\n3 1\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", "p.phd: face 1 names vertex 0, not 1 to 3 !"},
      {"t\n3 1\n0 0 0\n1 0 0\n0 1 0\n0\n", "p.phd: face 1 has 0 corners, not 1 to 100 !"},
      {"t\n3 1\n0 0 0\n1 0 0\n0 1 0\n3 1 2\n", "p.phd: face 1 unreadable !"},
      {"t\n3 1\n0 0 0\n1 0 0\n", "p.phd: vertex 3 unreadable !"},
      {"t\n", "p.phd: numbers of vertices and faces missing !"},
      {"t\n-1 0\n", "p.phd: negative number of vertices or faces !"},
      {"t\n1000001 0\n", "p.phd: too many vertices (1000001, at most 1000000) !"},
  };
  Put("pyramid.phd", kPyramid);
  ASSERT_EQ(ReadPolyhedron(ws_, "pyramid.phd", nullptr).message(), "");
  ws_.settings.zoom = 7;  // changed after the read, so a refusal must keep it
  const Settings before = ws_.settings;
  for (const Case& c : cases) {
    Put("p.phd", c.text);
    // A fresh marker for each case: a refused read must not write the title either, even though
    // the title line itself was readable.
    std::string title = "kept";
    EXPECT_EQ(ReadPolyhedron(ws_, "p.phd", &title).message(), c.message) << c.text;
    EXPECT_EQ(title, "kept");
    EXPECT_EQ(ws_.vector_count(), 5);
    EXPECT_EQ(ws_.connection_count(), 8);
    EXPECT_EQ(ws_.settings.zoom, before.zoom);
    EXPECT_EQ(ws_.files.current_data_name, "pyramid.phd");
  }
  EXPECT_EQ(ReadPolyhedron(ws_, "gone.phd", nullptr).message(), "gone.phd: cannot open !");
  EXPECT_EQ(ws_.vector_count(), 5);
}

}  // namespace
}  // namespace orv

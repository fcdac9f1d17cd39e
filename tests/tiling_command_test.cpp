// `orvanta --tiling` through the real program: the XYZ and vector files it
// writes, and the errors that write nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "files/vector_file.h"
#include "tests/support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

using testing_support::CommandRun;
using testing_support::ReadAll;

// A fresh folder: start/ to run in, in/square.qc (a model of its own: an
// octagonal lattice with a disc for a window and iron on its points).
class TilingCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("orvanta-tiling-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "start");
    fs::create_directory(root_ / "in");
    std::ofstream(root_ / "in/square.qc") << "[dimension]\n4\n[embedding]\noctagonal\n[edge]\n3\n"
                                             "[domain]\nposition 0 0 0 0\nshape sphere 1\noccupant Fe\n";
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(root_);
  }
  CommandRun Start(const std::string& args) const {
    return testing_support::RunProgramIn((root_ / "start").string(), args);
  }
  fs::path root_;
};

TEST_F(TilingCommand, WritesXyzAndVectorFiles) {
  CommandRun o = Start("--tiling penrose --radius 8 -o patch.xyz");
  ASSERT_EQ(o.exit_code, 0) << o.err;
  std::istringstream xyz(ReadAll(root_ / "start/patch.xyz"));
  int count = 0;
  std::string comment;
  xyz >> count;
  std::getline(xyz >> std::ws, comment);
  EXPECT_NE(comment.find("Penrose rhombus tiling (penrose)"), std::string::npos) << comment;
  // The disc of radius 8 holds some 1.231 × π × 64 points.
  EXPECT_NEAR(count, 1.231073 * M_PI * 64, 12);
  EXPECT_EQ(o.out.find(std::to_string(count) + " points and "), 0u) << o.out;
  int lines = 0;
  for (std::string element; xyz >> element; ++lines) {
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(xyz >> x >> y >> z);
    EXPECT_EQ(element, "X");
    EXPECT_LE(std::hypot(x, y), 8 + 1e-9);
    EXPECT_EQ(z, 0);
  }
  EXPECT_EQ(lines, count);

  // A model file of its own, with an edge of 2 Å instead of its 3 Å, as a
  // vector file of the octagonal lattice: every point 2 Å from its neighbours.
  o = Start("--tiling ../in/square.qc --radius 10 --edge 2 -o square.vec");
  ASSERT_EQ(o.exit_code, 0) << o.err;
  auto ws = std::make_unique<Workspace>();
  ASSERT_TRUE(ReadVectorText(*ws, ReadAll(root_ / "start/square.vec"), "square.vec").ok());
  EXPECT_EQ(ws->settings.lattice_matrix, 15);
  EXPECT_GT(ws->vector_count(), 20);
  for (const ConnectionNode& c : ws->store.connections) {
    const VectorNode* a = ws->store.FindVector(c.v1);
    const VectorNode* b = ws->store.FindVector(c.v2);
    ASSERT_TRUE(a && b);
    EXPECT_NEAR(std::hypot(a->x - b->x, a->y - b->y, a->z - b->z), 2, 1e-6);
  }
  o = Start("--tiling ../in/square.qc --radius 4 -o fe.xyz");
  ASSERT_EQ(o.exit_code, 0) << o.err;
  EXPECT_NE(ReadAll(root_ / "start/fe.xyz").find("\nFe "), std::string::npos);
}

TEST_F(TilingCommand, ErrorsWriteNothing) {
  const std::map<std::string, std::string> before = testing_support::FilesUnder(root_);
  struct Case {
    std::string args, message;
  };
  const Case cases[] = {
      {"--tiling kite --radius 5 -o a.xyz", "kite: no such model file (or one of penrose, ammann-beenker, icosahedral) !"},
      {"--tiling penrose --radius -5 -o a.xyz", "--radius needs a length above 0 in Angstrom, not \"-5\""},
      {"--tiling penrose --radius 5 -o a.txt", "-o names a .vec or .xyz file, not \""},
      {"--tiling penrose --radius 5 --shift 0.1,0,0,0,0 -o a.xyz",
       "--shift: the shift's components sum to 0.1000; the decagonal (Penrose) embedding needs a sum of 0"},
      {"--tiling penrose --radius 5 --shift 0.1,x -o a.xyz", "--shift needs numbers separated by commas"},
      {"--tiling penrose --radius 5 --edge 1000 -o a.xyz", "--edge needs a length from 0.01 to 100 Angstrom"},
      {"--tiling icosahedral --radius 300 -o a.xyz", "more than 4000000; a smaller radius"},
      {"--tiling penrose -o a.xyz", "--tiling needs --radius R and -o OUT"},
      {"--radius 5 -o a.xyz", "--radius, --edge and --shift go with --tiling"},
  };
  for (const Case& c : cases) {
    const CommandRun o = Start(c.args);
    EXPECT_EQ(o.exit_code, 1) << c.args;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << c.args << "\n" << o.err;
  }
  EXPECT_EQ(testing_support::FilesUnder(root_), before);
}

}  // namespace
}  // namespace orv

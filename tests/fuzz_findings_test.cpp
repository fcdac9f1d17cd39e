// Inputs the fuzz targets (fuzz/) found to break a reader, cut down to the
// lines that matter: each must be handled as the reader's header promises.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "files/vector_file.h"
#include "model/workspace.h"
#include "tests/support.h"

namespace orv {
namespace {

// A working folder with a matrix table of one six-dimensional record.
class FuzzFindingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.emplace("fuzzfind");
    std::ofstream("qmatrix.dat") << "#13 \nsix\n6 0 1\n1 0 0 0 0 0\n0 1 0 0 0 0\n0 0 1 0 0 0\n"
                                    "0 0 0 1 0 0\n0 0 0 0 1 0\n0 0 0 0 0 1\n";
    ResetWorkspace(ws_);
  }
  void TearDown() override { folder_.reset(); }

  std::optional<testing_support::WorkingFolder> folder_;
  Workspace ws_;
};

// The line after "[operatorfile]" is itself a section header, here the one
// the reader looks for next. Taken as the operator file name, it was saved
// as a second header line, and the saved text no longer read back. The
// reader may refuse the file; what it accepts must save readably.
TEST_F(FuzzFindingsTest, VectorFileWithHeaderAsOperatorFileSavesReadably) {
  const std::string text =
      "[dimension]\n6\n[lattice parameters]\n1 1\n[internal(1)/external(2) space]\n2\n"
      "[operatorfile]\n[lattice matrix number in \"qmatrix.dat\"]\n13\n"
      "[transformation matrix number in \"qmatrix.dat\"]\n0\n[direct(1)/reciprocal(2) lattice]\n1\n"
      "[number of vectors]\n1\n[number of connections]\n0\n[vectors]\n1 0 0 0 0 0 14\n[connections]\n";
  const std::string error = ReadVectorText(ws_, text, "op.vec", 100).message();
  if (!error.empty()) return;  // refusing such a file is as good
  const std::string saved = VectorFileText(ws_);
  Workspace again;
  ResetWorkspace(again);
  EXPECT_EQ(ReadVectorText(again, saved, "op.vec", 100).message(), "") << saved;
  EXPECT_EQ(VectorFileText(again), saved);
}

}  // namespace
}  // namespace orv

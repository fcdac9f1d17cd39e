// Vector files: reading, the saved text, saving and importing.
#include "files/vector_file.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/support.h"
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lattice/bases.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// A small crystal file as the writer saves it: three vectors, two connections, CR LF ends.
const char* const kWorkedExample =
    "[dimension]\r\n3\r\n"
    "[lattice parameters]\r\n4.0500 4.0500 4.0500 90.0000 90.0000 90.0000\r\n"
    "[spacegroup number]\r\n225\r\n"
    "[transformation matrix number in \"qmatrix.dat\"]\r\n0\r\n"
    "[direct(1)/reciprocal(2) lattice]\r\n1\r\n"
    "[number of vectors]\r\n3\r\n"
    "[number of connections]\r\n2\r\n"
    "[vectors]\r\n1.00 0.00 0.00 15\r\n0.00 1.00 0.00 15\r\n0.50 0.50 0.50 14\r\n"
    "[connections]\r\n2 3 4\r\n1 3 4\r\n";

// Each test runs in a fresh working folder with a small matrix table:
// #13 six-dimensional, #14 five-dimensional, #1 three-dimensional.
class VectorFileTest : public ::testing::Test {
 protected:
  // The folder comes first because the paths after it are relative: VECTOR and qmatrix.dat land in
  // the fresh folder. The table is on disk before SetUpLattice runs, and an empty message from it
  // means the lattice was accepted.
  void SetUp() override {
    folder_.emplace("vecfile");
    dir_ = folder_->path();
    fs::create_directory("VECTOR");
    // The stream is a temporary, so it is closed and flushed at the end of the statement. Later
    // tests rely on these entries: dimension 6 goes with #13, dimension 5 with #14, and a mismatch
    // between the two is refused.
    std::ofstream("qmatrix.dat") << "#13 \nsix\n6 0 1\n1 0 0 0 0 0\n0 1 0 0 0 0\n0 0 1 0 0 0\n"
                                    "0 0 0 1 0 0\n0 0 0 0 1 0\n0 0 0 0 0 1\n"
                                    "#14 \nfive\n5 0 1\n1 0 0 0 0\n0 1 0 0 0\n0 0 1 0 0\n0 0 0 1 0\n0 0 0 0 1\n"
                                    "#1 \nthree\n3 0 1\n1 0 0\n0 1 0\n0 0 1\n";
    ResetWorkspace(ws_);
    ASSERT_EQ(SetUpLattice(ws_).message(), "");
  }
  // Destroying the folder object here ends its use before the next test's SetUp makes another one.
  void TearDown() override {
    folder_.reset();
  }
  // Binary mode keeps the CR LF or LF ends just as the text spells them. An existing file is
  // truncated, and the temporary stream closes before Put returns, so a read right after it sees
  // the whole text.
  static void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // A file that cannot be opened yields an empty string, not an error, so comparing against a
  // non-empty text also proves that the file exists.
  static std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // What a refused read or import must leave as it was.
  static std::string Snapshot(const Workspace& ws) {
    // The saved text alone would miss changes, since it rounds to two decimals and leaves deleted
    // vectors out. The settings, lattice values and file names are therefore appended, and then
    // the loop adds number, first component, x and active flag for deleted vectors too.
    std::ostringstream s;
    const Settings& t = ws.settings;
    s << VectorFileText(ws) << t.a << ' ' << t.b << ' ' << t.c << ' ' << t.alpha << ' ' << t.beta << ' '
      << t.gamma << ' ' << t.dimension << t.higher_dimensional << t.internal_space << t.external_space
      << t.reciprocal << ' ' << t.operator_file << ' ' << t.lattice_matrix << ' ' << ws.lattice.direct_basis[0][0]
      << ' ' << ws.lattice.direct_lattice[0][0] << ' ' << ws.lattice.external_index[2] << ws.lattice.internal_index[2] << ' '
      << ws.files.vector_file_name << ' ' << ws.files.current_data_name << ' ' << ws.vector_count();
    for (const VectorNode& v : ws.store.vectors) s << ' ' << v.number << ':' << ws.store.Component(v, 0) << ':' << v.x << v.active;
    return s.str();
  }
  // Copies the connections in list order, head first, into arrays that compare with ==. The order
  // matters, because reading a file reverses it.
  static std::vector<std::array<int, 3>> Connections(const Workspace& ws) {
    std::vector<std::array<int, 3>> out;
    for (const ConnectionNode& c : ws.store.connections) out.push_back({c.v1, c.v2, c.colour});
    return out;
  }
  // Vectors 1..n as (c1, c2, c3).
  static void Give(Workspace& ws, std::vector<VectorEntry> entries) {
    // The entries get numbers 1 to n in the order given. The dimension is taken from the settings
    // at this moment, so a test that wants 5 or 6 sets it before calling Give.
    ws.store.BuildVectorList(entries, ws.settings.dimension);
  }

  // Held in an optional so that the folder is made in SetUp and ended in TearDown, not tied to the
  // construction of the fixture.
  std::optional<testing_support::WorkingFolder> folder_;
  std::string dir_;
  Workspace ws_;
};

TEST_F(VectorFileTest, WritesTheWorkedExampleByteForByte) {
  Settings& s = ws_.settings;
  // Dimension 3, the 90 degree angles and the direct lattice in the expected text are not set
  // here: they are what SetUp left. A parameter is printed with four decimals, so 4.05 becomes
  // 4.0500.
  s.a = s.b = s.c = 4.05;
  s.space_group = 225;
  Give(ws_, {{{1, 0, 0}, 15}, {{0, 1, 0}, 15}, {{0.5, 0.5, 0.5}, 14}});
  // Assigned straight to the list, so the head is 2-3 and the saved lines follow in this same
  // order.
  ws_.store.connections = {{2, 3, 4}, {1, 3, 4}};
  EXPECT_EQ(VectorFileText(ws_), kWorkedExample);

  // The name is completed in place: the writer changes save_as_name itself to example.VEC, and the
  // file on disk carries that spelling.
  ws_.files.save_as_name = "example";
  ASSERT_EQ(WriteVectorFile(ws_).message(), "");
  EXPECT_EQ(ws_.files.save_as_name, "example.VEC");
  EXPECT_EQ(Get("VECTOR/example.VEC"), kWorkedExample);
}

TEST_F(VectorFileTest, WritesTheQuasicrystalSections) {
  // Above three dimensions the parameter line holds a and c, with a blank before its CR LF, and
  // there is no space group section. The external and reciprocal flags are both saved as 2, and
  // the lattice matrix 13 is the value SetUp left.
  Settings& s = ws_.settings;
  s.dimension = 6;
  s.higher_dimensional = true;
  s.a = s.c = 5.1;
  s.internal_space = false;
  s.external_space = true;
  s.reciprocal = true;
  s.operator_file = "icosa hed.opr";
  Give(ws_, {{{1, 0, -1, 0, 0.5, 0}, 15}});
  EXPECT_EQ(VectorFileText(ws_),
            "[dimension]\r\n6\r\n"
            "[lattice parameters]\r\n5.1000 5.1000 \r\n"
            "[internal(1)/external(2) space]\r\n2\r\n"
            "[operatorfile]\r\nicosa hed.opr\r\n"
            "[lattice matrix number in \"qmatrix.dat\"]\r\n13\r\n"
            "[transformation matrix number in \"qmatrix.dat\"]\r\n0\r\n"
            "[direct(1)/reciprocal(2) lattice]\r\n2\r\n"
            "[number of vectors]\r\n1\r\n[number of connections]\r\n0\r\n"
            "[vectors]\r\n1.00 0.00 -1.00 0.00 0.50 0.00 15\r\n[connections]\r\n");
}

TEST_F(VectorFileTest, DeletedVectorsAreLeftOutAndConnectionsRenumbered) {
  // With vector 2 deleted, vector 3 is saved as number 2, so connection 1-3 becomes 1-2.
  // Connections 1-2 and 2-3 touch the deleted vector and 3-9 names a vector that does not exist,
  // which makes the three dropped ones. The 0.333 is saved as 0.33.
  Give(ws_, {{{2.5, 0, 0}, 1}, {{0, 1, 0}, 2}, {{0.333, 0, 1}, 3}});
  ws_.store.FindVector(2)->active = false;
  ws_.store.connections = {{1, 3, 7}, {1, 2, 8}, {2, 3, 9}, {3, 9, 10}};
  int dropped = 0;
  const std::string text = VectorFileText(ws_, &dropped);
  EXPECT_NE(text.find("[number of vectors]\r\n2\r\n[number of connections]\r\n1\r\n"
                      "[vectors]\r\n2.50 0.00 0.00 1\r\n0.33 0.00 1.00 3\r\n[connections]\r\n1 2 7\r\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(dropped, 3);

  // Reading the text back shows the lasting effect of the save: the list has two vectors, the old
  // number 3 is now number 2 with its colour 3, and its first component is 0.33 for good.
  Put("VECTOR/two.vec", text);
  ResetWorkspace(ws_);
  ASSERT_EQ(ReadVectorFile(ws_, "two.vec").message(), "");
  ASSERT_EQ(ws_.vector_count(), 2);
  EXPECT_EQ(ws_.store.Component(*ws_.store.FindVector(2), 0), 0.33);
  EXPECT_EQ(ws_.store.FindVector(2)->colour, 3);
  EXPECT_EQ(Connections(ws_), (std::vector<std::array<int, 3>>{{1, 2, 7}}));
}

struct ReadCase {
  const char* what;
  std::string text;
};

// Sections are found by their headers, wherever they stand in the file. In the second case the
// coordinates of vector 2 run over a line end, words after the colour are skipped, and colour 271
// comes back as 15, that is 271 - 256.
TEST_F(VectorFileTest, ReadsCrystalFilesInAnyLayout) {
  const std::vector<ReadCase> cases = {
      {"as written", kWorkedExample},
      {"reordered, LF ends, short header, exponents, values on later lines",
       "[vectors]\n1e0 0 0 15\n0.0 1.0\n 0.0 271 extra words\n5E-1 .5 +0.5 14\n"
       "[connections]\n2 3 4 ; a note\n1 3 4\n"
       "[number of connections]\n2\n[number of vectors]\n\n\n3 vectors\n"
       "[transformation matrix]\n0\n[direct(1)/reciprocal(2) lattice]\n1\n"
       "[spacegroup number]\n225\n[dimension] of the picture\n3\n"
       "[lattice parameters]\n4.05 4.05\n4.05 90 90 90 ignored\n"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Stored as Cubic.Vec but asked for as cubic.vec: the lookup ignores case, while the workspace
    // remembers the name as it was asked for.
    Put("VECTOR/Cubic.Vec", c.text);
    // Resetting before each read keeps values loaded by the previous layout from passing for
    // values of this one.
    ResetWorkspace(ws_);
    ASSERT_EQ(ReadVectorFile(ws_, "cubic.vec").message(), "");
    const Settings& s = ws_.settings;
    EXPECT_EQ(s.dimension, 3);
    EXPECT_FALSE(s.higher_dimensional);
    EXPECT_EQ(s.c, 4.05);
    EXPECT_EQ(s.gamma, 90);
    EXPECT_EQ(s.space_group, 225);
    EXPECT_NEAR(ws_.lattice.direct_basis[0][0], 4.05, 1e-6);  // the lattice was set up
    EXPECT_EQ(ws_.files.vector_file_name, "cubic.vec");
    EXPECT_EQ(ws_.files.current_data_name, "cubic.vec");
    ASSERT_EQ(ws_.vector_count(), 3);
    // Vector 3 is (0.5, 0.5, 0.5) on a cubic lattice with edge 4.05, so its projected x is 2.025.
    // The stored component stays in lattice units.
    const VectorNode* v3 = ws_.store.FindVector(3);
    EXPECT_EQ(ws_.store.Component(*v3, 2), 0.5);
    EXPECT_EQ(v3->colour, 14);
    EXPECT_EQ(ws_.store.FindVector(2)->colour, 15);
    EXPECT_NEAR(v3->x, 0.5 * 4.05, 1e-5);  // projected
    // The list's head is the connection read last, so saving writes them reversed.
    EXPECT_EQ(Connections(ws_), (std::vector<std::array<int, 3>>{{1, 3, 4}, {2, 3, 4}}));
    EXPECT_NE(VectorFileText(ws_).find("[connections]\r\n1 3 4\r\n2 3 4\r\n"), std::string::npos);
  }
}

TEST_F(VectorFileTest, ReadsQuasicrystalFilesAndKeepsWhatTheyDoNotCarry) {
  const std::string body =
      "[internal(1)/external(2) space]\r\n2\r\n[operatorfile]\r\n  my ops.opr\r\n"
      "[direct(1)/reciprocal(2) lattice]\r\n2\r\n[number of vectors]\r\n1\r\n[number of connections]\r\n0\r\n"
      "[vectors]\r\n1.00 0.00 -1.00 0.00 0.50 0.00 15\r\n[connections]\r\n";
  const std::vector<ReadCase> cases = {
      {"full headers", "[dimension]\r\n6\r\n[lattice parameters]\r\n5.1000 5.2000 \r\n" + body +
                           "[lattice matrix number in \"qmatrix.dat\"]\r\n13\r\n"
                           "[transformation matrix number in \"qmatrix.dat\"]\r\n0\r\n"},
      {"short headers", "[lattice matrix]\r\n13\r\n[transformation matrix]\r\n0\r\n" + body +
                            "[dimension]\r\n6\r\n[lattice parameters]\r\n51e-1\r\n5.2\r\n"},
  };
  // Both layouts must give the same settings; 51e-1 in the short one is read as exactly the same
  // number as 5.1000.
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    Put("VECTOR/q.vec", c.text);
    ResetWorkspace(ws_);
    // A file above three dimensions carries no b, no angles and no space group. These odd values
    // are set after the reset, which could overwrite them, and must still be there once the file
    // is read.
    ws_.settings.b = 2;
    ws_.settings.alpha = 70;
    ws_.settings.space_group = 99;
    ASSERT_EQ(ReadVectorFile(ws_, "q.vec").message(), "");
    const Settings& s = ws_.settings;
    EXPECT_EQ(s.dimension, 6);
    EXPECT_TRUE(s.higher_dimensional);
    EXPECT_EQ(s.a, 5.1);
    EXPECT_EQ(s.c, 5.2);
    EXPECT_EQ(s.b, 2);
    EXPECT_EQ(s.alpha, 70);
    EXPECT_EQ(s.space_group, 99);
    EXPECT_TRUE(s.external_space);
    EXPECT_FALSE(s.internal_space);
    EXPECT_TRUE(s.reciprocal);
    // The operator file name is the line as it stands: leading blanks belong to it, just the line
    // end is cut off.
    EXPECT_EQ(s.operator_file, "  my ops.opr");
    EXPECT_EQ(s.lattice_matrix, 13);
    EXPECT_NE(ws_.lattice.direct_lattice[0][0], 0);
    ASSERT_EQ(ws_.vector_count(), 1);
    EXPECT_EQ(ws_.store.Component(*ws_.store.FindVector(1), 4), 0.5);
  }
}

TEST_F(VectorFileTest, WrittenFilesReadBackTheSame) {
  for (int dimension : {3, 5, 6}) {
    SCOPED_TRACE(dimension);
    ResetWorkspace(ws_);
    Settings& s = ws_.settings;
    s.dimension = dimension;
    s.higher_dimensional = dimension > 3;
    // The lattice matrix must have as many dimensions as the file, or reading is refused: #14 has
    // five, #13 six. In three dimensions the number is not saved, so its value does not matter
    // there.
    s.lattice_matrix = dimension == 5 ? 14 : 13;
    s.a = 3.25;
    s.c = 7.5;
    s.space_group = 12;
    s.transformation_matrix = 3;
    s.alpha = 80;
    std::vector<VectorEntry> entries;
    // Six components are given whatever the dimension; a three-dimensional text uses the first
    // three. Multiples of 0.25 survive the two decimals unchanged, while 1e-3 does not, which is
    // checked below.
    for (int i = 0; i < 5; ++i) entries.push_back({{0.25 * i, -1.5, 2, 1e-3, 0.75, -0.5}, i + 1});
    Give(ws_, entries);
    // BuildConnectionList puts the last entry at the head, so the file lists 5-1, 4-5, 1-2.
    // Reading reverses that once more, and 1-2 is again at the front.
    ws_.store.BuildConnectionList(std::vector<ConnectionNode>{{1, 2, 3}, {4, 5, 6}, {5, 1, 7}});
    ws_.files.save_as_name = "Round";
    ASSERT_EQ(WriteVectorFile(ws_).message(), "");
    const std::string first = VectorFileText(ws_);

    // Reading into a second workspace makes sure that a value checked below came from the file and
    // not from the settings that were saved.
    Workspace back;
    ResetWorkspace(back);
    ASSERT_EQ(ReadVectorFile(back, "ROUND.VEC").message(), "");
    EXPECT_EQ(back.settings.dimension, dimension);
    EXPECT_EQ(back.settings.a, 3.25);
    EXPECT_EQ(back.settings.transformation_matrix, 3);
    EXPECT_EQ(back.vector_count(), 5);
    EXPECT_EQ(back.store.Component(*back.store.FindVector(2), 0), 0.25);
    if (dimension > 3) {
      EXPECT_EQ(back.store.Component(*back.store.FindVector(2), 3), 0.0);  // 1e-3 was written as 0.00
    }
    EXPECT_EQ(back.connection_count(), 3);
    // Same content; only the connection lines come back in reverse.
    std::string again = VectorFileText(back);
    // The cut is at the [connections] header. The earlier [number of connections] does not match
    // it, because there a blank and not a bracket stands before the word.
    EXPECT_EQ(again.substr(0, again.find("[connections]")), first.substr(0, first.find("[connections]")));
    EXPECT_EQ(Connections(back).front(), (std::array<int, 3>{1, 2, 3}));
  }
}

TEST_F(VectorFileTest, RefusedFilesLeaveTheWorkspaceAlone) {
  // A correct start of a crystal file. The cases add to it, so that the refusal comes from what
  // follows and not from a section before it.
  const std::string crystal_head =
      "[dimension]\r\n3\r\n[lattice parameters]\r\n1 1 1 90 90 90\r\n[spacegroup number]\r\n1\r\n"
      "[transformation matrix]\r\n0\r\n[direct(1)/reciprocal(2) lattice]\r\n1\r\n";
  struct Case {
    std::string text, message;
  };
  // The cases also fix the order of the checks. A wrong dimension is reported though the rest is
  // absent, and a count of -1 or 1000001 is refused before the absent [vectors] section is
  // noticed. Angles of 10, 10 and 170 degrees cannot meet in a cell, since 10 + 10 is less than
  // 170; that message comes without the file name.
  const std::vector<Case> cases = {
      {crystal_head + "[number of vectors]\r\n0\r\n[number of connections]\r\n0\r\n[connections]\r\n",
       "bad.vec: section [vectors] missing !"},
      {"[dimension]\r\n7\r\n", "bad.vec: dimension 7, not 3, 5 or 6 !"},
      {"[dimension]\r\n4\r\n", "bad.vec: dimension 4, not 3, 5 or 6 !"},
      {"[dimension]\r\nthree\r\n", "bad.vec: no whole number after [dimension] !"},
      {"[dimension]\r\n", "bad.vec: no whole number after [dimension] !"},
      {"[dimension]\r\n3\r\n[lattice parameters]\r\n1 1 1 90 90\r\n",
       "bad.vec: numbers missing after [lattice parameters] !"},
      {"[dimension]\r\n6\r\n[lattice parameters]\r\n5 5\r\n[internal(1)/external(2) space]\r\n1\r\n"
       "[operatorfile]\r\nx.opr\r\n[transformation matrix]\r\n0\r\n",
       "bad.vec: section [lattice matrix ...] missing !"},
      {crystal_head + "[number of vectors]\r\n1000001\r\n[number of connections]\r\n0\r\n",
       "bad.vec: too many vectors (1000001, at most 1000000) !"},
      {crystal_head + "[number of vectors]\r\n-1\r\n", "bad.vec: negative number of vectors !"},
      {crystal_head + "[number of vectors]\r\n3\r\n[number of connections]\r\n0\r\n"
                      "[vectors]\r\n1 0 0 15\r\n0 1 0 15\r\n[connections]\r\n",
       "bad.vec: vector 3 unreadable !"},
      {crystal_head + "[number of vectors]\r\n1\r\n[number of connections]\r\n0\r\n[vectors]\r\n1 0 0\r\n",
       "bad.vec: vector 1 has no colour !"},
      {crystal_head + "[number of vectors]\r\n1\r\n[number of connections]\r\n1\r\n"
                      "[vectors]\r\n1 0 0 15\r\n[connections]\r\n1 1\r\n",
       "bad.vec: connection 1 unreadable !"},
      {"[dimension]\r\n3\r\n[lattice parameters]\r\n1 1 1 10 10 170\r\n[spacegroup number]\r\n1\r\n"
       "[transformation matrix]\r\n0\r\n[direct(1)/reciprocal(2) lattice]\r\n1\r\n"
       "[number of vectors]\r\n0\r\n[number of connections]\r\n0\r\n[vectors]\r\n[connections]\r\n",
       "Impossible lattice angles !"},
      {"[dimension]\r\n6\r\n[lattice parameters]\r\n5 5\r\n[internal(1)/external(2) space]\r\n1\r\n"
       "[operatorfile]\r\nx.opr\r\n[lattice matrix]\r\n14\r\n[transformation matrix]\r\n0\r\n"
       "[direct(1)/reciprocal(2) lattice]\r\n1\r\n[number of vectors]\r\n0\r\n[number of connections]\r\n0\r\n"
       "[vectors]\r\n[connections]\r\n",
       "bad.vec: dimension 6, lattice matrix #14 has 5 !"},
  };
  // A loaded picture to protect.
  Put("VECTOR/good.vec", kWorkedExample);
  // An empty workspace would hide damage, so a picture with vectors, connections and file names is
  // loaded first. The snapshot taken here is compared after each refused file.
  ASSERT_EQ(ReadVectorFile(ws_, "good.vec").message(), "");
  const std::string before = Snapshot(ws_);
  for (const Case& c : cases) {
    Put("VECTOR/bad.vec", c.text);
    EXPECT_EQ(ReadVectorFile(ws_, "bad.vec").message(), c.message) << c.text;
    EXPECT_EQ(Snapshot(ws_), before) << c.text;
  }
  EXPECT_EQ(ReadVectorFile(ws_, "none.vec").message(), "none.vec: cannot open !");
  EXPECT_EQ(Snapshot(ws_), before);
}

// The cap itself is allowed: three vectors are refused with a cap of 2 and read with a cap of 3.
TEST_F(VectorFileTest, TheVectorCapIsAParameter) {
  std::string text = std::string(kWorkedExample);
  Put("VECTOR/x.vec", text);
  EXPECT_EQ(ReadVectorFile(ws_, "x.vec", 2).message(), "x.vec: too many vectors (3, at most 2) !");
  EXPECT_EQ(ReadVectorFile(ws_, "x.vec", 3).message(), "");
}

TEST_F(VectorFileTest, CompletesSaveAsNames) {
  struct Case {
    const char *in, *out;
  };
  const std::vector<Case> cases = {
      {"test", "test.VEC"},         {"TEST.VEC", "TEST.VEC"},       {"new.vec", "new.vec"},
      {"mine.Vec", "mine.Vec"},     {"abcdefghij", "abcdefghij.VEC"},  // kept whole
      {"a.vec.bak", "a.vec.bak.VEC"}, {"", ".VEC"},
  };
  // The ending is added unless the name already ends in .vec in some mixture of cases, and an
  // existing ending keeps its spelling. In a.vec.bak the .vec is not at the end, so another one is
  // added; an empty name becomes .VEC.
  for (const Case& c : cases) EXPECT_EQ(CompleteSaveAsName(c.in), c.out) << c.in;
}

TEST_F(VectorFileTest, SavesIntoTheFolderAsItIsSpelt) {
  // The folder is still empty here, which fs::remove needs to delete a directory.
  fs::remove("VECTOR");
  ws_.files.save_as_name = "test";
  ASSERT_EQ(WriteVectorFile(ws_).message(), "");  // the folder is created
  EXPECT_TRUE(fs::exists("VECTOR/test.VEC"));

  // Folder and file are both matched without regard to case. The save asked for as OLD.VEC
  // overwrites vector/old.vec under its old spelling, so the folder holds two entries, test.VEC
  // and old.vec, and no side file.
  fs::rename("VECTOR", "vector");
  Put("vector/old.vec", "old");
  ws_.files.save_as_name = "OLD.VEC";
  ASSERT_EQ(WriteVectorFile(ws_).message(), "");
  EXPECT_EQ(Get("vector/old.vec"), VectorFileText(ws_));  // replaced, case ignored
  EXPECT_EQ(std::distance(fs::directory_iterator("vector"), fs::directory_iterator()), 2);  // no leftovers
}

TEST_F(VectorFileTest, AFailedSaveKeepsTheOldFile) {
  Put("VECTOR/TEST.VEC", "old contents");
  ws_.files.save_as_name = "TEST";
  // A save goes to a side file named after the target with .~tmp added, and the target is replaced
  // afterwards. A directory of that name makes opening the side file fail, so the target is not
  // touched. The name is completed even though the save fails.
  fs::create_directory("VECTOR/TEST.VEC.~tmp");  // the side file cannot be written
  EXPECT_EQ(WriteVectorFile(ws_).message(), "Cannot write VECTOR\\TEST.VEC !");
  EXPECT_EQ(Get("VECTOR/TEST.VEC"), "old contents");
  EXPECT_EQ(ws_.files.save_as_name, "TEST.VEC");
}

// An operator file name holding a header would stand in for it when read
// again: such a name is refused when read and when saved.
TEST_F(VectorFileTest, AnOperatorFileNameThatHoldsAHeaderIsRefused) {
  Put("VECTOR/TEST.VEC", "old contents");
  // Operator file names are saved in files above three dimensions, so the dimension is raised to
  // make the name count. The refusal comes before the old file is replaced.
  ws_.settings.dimension = 6;
  ws_.settings.operator_file = "[vectors] of mine";
  ws_.files.save_as_name = "TEST";
  EXPECT_EQ(WriteVectorFile(ws_).message(), "Operator file name [vectors] of mine holds a section header: not saved !");
  EXPECT_EQ(Get("VECTOR/TEST.VEC"), "old contents");
  Workspace read;
  ResetWorkspace(read);
  // The line after [operatorfile] is already the next header. It is not taken as a name, so the
  // reader reports the name as absent instead of losing the lattice matrix section.
  EXPECT_EQ(ReadVectorText(read, "[dimension]\n6\n[lattice parameters]\n1 1\n[internal(1)/external(2) space]\n2\n"
                                 "[operatorfile]\n[lattice matrix number in \"qmatrix.dat\"]\n13\n",
                           "op.vec").message(),
            "op.vec: no operator file name after [operatorfile] !");
}

TEST_F(VectorFileTest, ASaveIntoAReadOnlyFolderIsReported) {
  Put("VECTOR/TEST.VEC", "old contents");
  ws_.files.save_as_name = "TEST";
  // Without write permission no side file can be created in the folder, though the existing file
  // can still be read.
  fs::permissions("VECTOR", fs::perms::owner_read | fs::perms::owner_exec);
  const bool writable = access("VECTOR", W_OK) == 0;  // root writes anyway
  if (!writable) {
    // An EXPECT, not an ASSERT: a failure here must not leave the test before the permissions are
    // put back.
    EXPECT_EQ(WriteVectorFile(ws_).message(), "Cannot write VECTOR\\TEST.VEC !");
  }
  // Write permission is restored before the skip, which returns from the test, so the folder can
  // be emptied afterwards in both cases.
  fs::permissions("VECTOR", fs::perms::owner_all);
  if (writable) GTEST_SKIP() << "a read-only folder stays writable for this user";
  EXPECT_EQ(Get("VECTOR/TEST.VEC"), "old contents");
}

TEST_F(VectorFileTest, ImportAddsNewVectorsInTheContrastColour) {
  ws_.settings.paper_colour = 7;  // contrast colour 15
  Give(ws_, {{{0.333, 0, 0}, 2}, {{0, 1, 0}, 3}, {{0, 0, 1}, 4}});
  ws_.store.FindVector(3)->active = false;  // every present vector goes through, deleted or not
  ws_.store.connections = {{1, 2, 5}, {2, 9, 6}};
  // An import needs just the dimension and the vectors. The first and third lines lie within 0.01
  // of vectors 1 and 3 in each component and add nothing; 2 2 2 becomes vector 4, and the last
  // line is then a near duplicate of that new one. Three vectors become four, and colour 9 from
  // the file is not used.
  Put("VECTOR/more.vec", "[dimension]\r\n3\r\n[number of vectors]\r\n4\r\n[vectors]\r\n"
                         "0.335 0.005 0 9\r\n2 2 2 9\r\n0 0 1.009 9\r\n2.005 2 1.995 9\r\n");
  ASSERT_EQ(ImportVectorFile(ws_, "more.vec").message(), "");
  ASSERT_EQ(ws_.vector_count(), 4);
  EXPECT_EQ(ws_.store.Component(*ws_.store.FindVector(1), 0), 0.333);  // present vectors keep full precision
  EXPECT_EQ(ws_.store.FindVector(1)->colour, 2);
  // Vector 3 was deleted before the import and is present again after it, so an import brings
  // deleted vectors back. The connection to the absent vector 9 stays as it was.
  EXPECT_TRUE(ws_.store.FindVector(3)->active);
  EXPECT_EQ(ws_.store.Component(*ws_.store.FindVector(4), 0), 2);
  EXPECT_EQ(ws_.store.FindVector(4)->colour, 15);
  EXPECT_NEAR(ws_.store.FindVector(4)->x, 2, 1e-5);  // projected
  EXPECT_EQ(Connections(ws_), (std::vector<std::array<int, 3>>{{1, 2, 5}, {2, 9, 6}}));
  EXPECT_FALSE(ws_.view.picture_up_to_date);
}

TEST_F(VectorFileTest, ImportOfNearDuplicatesChangesNothingButThePicture) {
  Give(ws_, {{{1, 0, 0}, 2}, {{0, 1, 0}, 3}});
  // The components differ from the present ones by 0.005 or 0.01, so a difference of 0.01 still
  // counts as the same vector. The colours of the present vectors win.
  Put("VECTOR/near.vec", "[dimension]\r\n3\r\n[number of vectors]\r\n2\r\n[vectors]\r\n"
                         "1.005 -0.01 0 1\r\n0.005 0.995 0.01 1\r\n");
  ASSERT_EQ(ImportVectorFile(ws_, "near.vec").message(), "");
  EXPECT_EQ(ws_.vector_count(), 2);
  EXPECT_EQ(ws_.store.FindVector(2)->colour, 3);
}

TEST_F(VectorFileTest, RefusedImportsLeaveTheWorkspaceAlone) {
  Give(ws_, {{{1, 0, 0}, 2}, {{0, 1, 0}, 3}});
  (void)SetUpLattice(ws_);
  const std::string before = Snapshot(ws_);
  struct Case {
    std::string text, message;
  };
  // The second case has one good vector before the unreadable one: it must not be added either, so
  // nothing enters the workspace until the whole file is read. The dimension mismatch is reported
  // without a file name.
  const std::vector<Case> cases = {
      {"[dimension]\r\n6\r\n[number of vectors]\r\n1\r\n[vectors]\r\n1 1 1 1 1 1 1\r\n", "Dimension Mismatch !!!"},
      {"[dimension]\r\n3\r\n[number of vectors]\r\n2\r\n[vectors]\r\n5 5 5 1\r\n", "imp.vec: vector 2 unreadable !"},
      {"[dimension]\r\n3\r\n[vectors]\r\n5 5 5 1\r\n", "imp.vec: section [number of vectors] missing !"},
  };
  for (const Case& c : cases) {
    Put("VECTOR/imp.vec", c.text);
    EXPECT_EQ(ImportVectorFile(ws_, "imp.vec").message(), c.message);
    EXPECT_EQ(Snapshot(ws_), before);
  }
  EXPECT_EQ(ImportVectorFile(ws_, "gone.vec").message(), "gone.vec: cannot open !");

  // The cap counts present and imported vectors together: two here and two in the file make 4,
  // over the limit of 3.
  Put("VECTOR/imp.vec", "[dimension]\r\n3\r\n[number of vectors]\r\n2\r\n[vectors]\r\n5 5 5\r\n6 6 6\r\n");
  EXPECT_EQ(ImportVectorFile(ws_, "imp.vec", 3).message(), "imp.vec: too many vectors (4, at most 3) !");
  EXPECT_EQ(Snapshot(ws_), before);
}

// ---- many lines: two threads, progress ----

// A crystal file of n vectors (lines given) and the connections given.
std::string CrystalFile(int n, const std::vector<std::string>& vector_lines, int m,
                        const std::vector<std::string>& connection_lines) {
  // The counts n and m are written as given and not taken from the lines, so a caller can announce
  // more or fewer entries than follow. The lines bring their own line ends.
  std::string text = "[dimension]\r\n3\r\n[lattice parameters]\r\n4.05 4.05 4.05 90 90 90\r\n[spacegroup number]\r\n225\r\n"
                     "[transformation matrix\r\n0\r\n[direct(1)/reciprocal(2) lattice]\r\n1\r\n[number of vectors]\r\n" +
                     std::to_string(n) + "\r\n[number of connections]\r\n" + std::to_string(m) + "\r\n[vectors]\r\n";
  for (const std::string& l : vector_lines) text += l;
  text += "[connections]\r\n";
  for (const std::string& l : connection_lines) text += l;
  return text;
}

// Everything a picture read aside holds, every number exact.
std::string PictureText(const Refusal& refusal, const VectorPicture& p) {
  std::string out = refusal.message() + "|";
  // A refused read is compared by its message alone; what the picture holds by then plays no part.
  if (refusal) return out;
  char buf[64];
  for (const VectorNode& v : p.store.vectors) {
    out += std::to_string(v.number) + ":" + std::to_string(v.colour);
    const VectorStore& s = p.store;
    for (Real r : {s.Component(v, 0), s.Component(v, 1), s.Component(v, 2), s.Component(v, 3), s.Component(v, 4),
                   s.Component(v, 5), v.x, v.y, v.z}) {
      // The hexadecimal form shows a floating point number without rounding, so a difference in
      // the last bit between two readings becomes a difference in the text. snprintf cuts at the
      // size of the buffer.
      std::snprintf(buf, sizeof buf, " %a", r);
      out += buf;
    }
    out += "\n";
  }
  for (const ConnectionNode& c : p.store.connections)
    out += std::to_string(c.v1) + "-" + std::to_string(c.v2) + ":" + std::to_string(c.colour) + "\n";
  return out;
}

TEST_F(VectorFileTest, TwoThreadsReadWhatOnePassReads) {
  // Every oddity a hand-written file may have, put at each line in turn so
  // that one of them meets the line where the second thread starts.
  constexpr int kLines = 24;
  const std::vector<std::pair<std::string, std::string>> oddities = {
      {"a vector over two lines", "1.25 -2\r\n+3.5E1 7\r\n"},
      {"blank lines", "\r\n\r\n  \r\n1 2 3 4\r\n"},
      {"words after the colour", "1 2 3 4 [connections] 9 9 9\r\n"},
      {"an unreadable number", "1 2,5 3 4\r\n"},
      {"no colour", "1 2 3 x\r\n"},
      {"LF only", "0.1 0.2 0.3 300\n"},
      {"tabs and a lone CR", "\t1e-3\t.5\r7. 12\r\n"},
      {"two vectors on a line", "1 2 3 4 5 6 7 8\r\n"},
  };
  // Two readings that are refused alike also agree. This counts the runs that were read, so that
  // the test cannot pass on refusals alone; there are 8 oddities times 24 places times 3 counts,
  // 576 runs.
  int split_runs = 0;
  for (const auto& [what, oddity] : oddities)
    for (int at = 0; at < kLines; ++at)
      for (int count : {kLines - 2, kLines, kLines + 2}) {
        std::vector<std::string> lines;
        for (int i = 0; i < kLines; ++i)
          lines.push_back(i == at ? oddity : std::to_string(i) + ".50 " + std::to_string(-i) + " 0.25 " + std::to_string(i % 16) + "\r\n");
        std::vector<std::string> connections;
        for (int i = 0; i < kLines; ++i)
          connections.push_back(i == at ? oddity : std::to_string(i + 1) + " " + std::to_string(kLines - i) + " 3\r\n");
        const std::string text = CrystalFile(count, lines, count, connections);
        VectorPicture one, two;
        // The last argument decides when the text is split between threads. With 1 << 30 this
        // short text is read in one pass; with 1 in the next call it is split. The rest of the
        // arguments are alike.
        const Refusal r1 = ReadVectorPictureText(ws_.settings, ws_.lattice, ws_.matrix_table, text, "x.vec", 1000, one,
                                                 SilentProgress(), std::size_t{1} << 30);
        const Refusal r2 = ReadVectorPictureText(ws_.settings, ws_.lattice, ws_.matrix_table, text, "x.vec", 1000, two,
                                                 SilentProgress(), 1);
        ASSERT_EQ(PictureText(r2, two), PictureText(r1, one)) << what << " at line " << at + 1 << ", " << count;
        split_runs += r1.ok();
      }
  EXPECT_GT(split_runs, 100);  // most of them read
}

using testing_support::CountingProgress;

// n vectors in a row along x and n connections, as "Save File" writes them.
std::string RowFile(int n) {
  std::vector<std::string> lines, connections;
  // The vectors are all different, so an import finds no duplicates within the file: i = 1234
  // gives 234.00 1.00 0.00. The connections close a ring; for n = 3 they are 1-2, 2-3 and 3-1. The
  // two decimals match the writer's, which a later byte comparison needs.
  for (int i = 0; i < n; ++i) {
    lines.push_back(std::to_string(i % 1000) + ".00 " + std::to_string(i / 1000) + ".00 0.00 15\r\n");
    connections.push_back(std::to_string(i + 1) + " " + std::to_string((i + 1) % n + 1) + " 4\r\n");
  }
  return CrystalFile(n, lines, n, connections);
}

TEST_F(VectorFileTest, ManyVectorsReportTheirProgressAndMayBeStopped) {
  // The two sizes stand on either side of the limit: exactly kProgressVectors vectors are read
  // silently, one more is reported.
  const std::string small = RowFile(kProgressVectors), large = RowFile(kProgressVectors + 1);
  VectorPicture picture;
  CountingProgress quiet;
  ASSERT_TRUE(ReadVectorPictureText(ws_.settings, ws_.lattice, ws_.matrix_table, small, "s.vec", kMaxVectorNumber,
                                    picture, quiet).ok());
  EXPECT_TRUE(quiet.steps.empty());

  CountingProgress heard;
  ASSERT_TRUE(ReadVectorPictureText(ws_.settings, ws_.lattice, ws_.matrix_table, large, "l.vec", kMaxVectorNumber,
                                    picture, heard).ok());
  // The total covers vectors and connections together, and the row file has as many of one as of
  // the other. The steps count through both sections and may not go back.
  EXPECT_EQ(heard.last_total, 2 * (kProgressVectors + 1));
  ASSERT_GE(heard.steps.size(), 10u);
  EXPECT_TRUE(std::is_sorted(heard.steps.begin(), heard.steps.end()));
  EXPECT_GT(heard.steps.back(), kProgressVectors);  // into the connections

  // This progress asks to stop at its third report. Exactly three recorded steps show that the
  // reader reports nothing more once it was told to stop.
  CountingProgress stopping(3);
  VectorPicture stopped;
  EXPECT_TRUE(ReadVectorPictureText(ws_.settings, ws_.lattice, ws_.matrix_table, large, "l.vec", kMaxVectorNumber,
                                    stopped, stopping).stopped());
  EXPECT_EQ(stopping.steps.size(), 3u);

  // Saving: the same picture written with its progress, and a stopped save
  // keeps the old file.
  Put("VECTOR/l.vec", large);
  ASSERT_EQ(ReadVectorFile(ws_, "l.vec").message(), "");
  CountingProgress saving;
  ws_.files.save_as_name = "again";
  ASSERT_EQ(WriteVectorFile(ws_, saving).message(), "");
  // The vectors line for line as the file gave them (the header writes its
  // numbers in full, the connections come in list order), and the whole as
  // the text made in one piece.
  const std::string again = Get("VECTOR/again.VEC");
  // Cuts out the part from the vector count up to the connections, both counts included, which is
  // where the two texts can be equal byte for byte.
  auto vectors = [](const std::string& text) {
    const std::size_t from = text.find("[number of vectors]");
    return text.substr(from, text.find("[connections]") - from);
  };
  // Compared inside EXPECT_TRUE because a failing EXPECT_EQ would print both texts, with more than
  // kProgressVectors lines in each.
  EXPECT_TRUE(vectors(again) == vectors(large));
  EXPECT_TRUE(VectorFileText(ws_) == again);
  EXPECT_EQ(saving.last_total, 2 * (kProgressVectors + 1));
  EXPECT_GE(saving.steps.size(), 10u);
  EXPECT_TRUE(std::is_sorted(saving.steps.begin(), saving.steps.end()));
  // The file just saved is replaced with a short marker, so that the stopped save must show it
  // left the target alone.
  Put("VECTOR/again.VEC", "old contents");
  CountingProgress stop_saving(2);
  ws_.files.save_as_name = "again";
  EXPECT_TRUE(WriteVectorFile(ws_, stop_saving).stopped());
  EXPECT_EQ(Get("VECTOR/again.VEC"), "old contents");
}

TEST_F(VectorFileTest, ImportingManyVectorsReportsItsProgressAndMayBeStopped) {
  // Coordinates of one half lie far from the whole-number row of the imported files, so these two
  // vectors match none of them and the counts below are plain sums.
  Give(ws_, {{{0.5, 0.5, 0.5}, 2}, {{0, 0.5, 0.5}, 3}});
  Put("VECTOR/s.vec", RowFile(kProgressVectors));
  Put("VECTOR/l.vec", RowFile(kProgressVectors + 1));
  const std::string before = Snapshot(ws_);

  // The stopped import comes first, while the two vectors are the whole picture: even those
  // already read when the stop came must not show up in it.
  CountingProgress stopping(3);
  EXPECT_TRUE(ImportVectorFile(ws_, "l.vec", kMaxVectorNumber, stopping).stopped());
  EXPECT_EQ(stopping.steps.size(), 3u);
  EXPECT_EQ(Snapshot(ws_), before);

  CountingProgress quiet;
  ASSERT_EQ(ImportVectorFile(ws_, "s.vec", kMaxVectorNumber, quiet).message(), "");
  EXPECT_TRUE(quiet.steps.empty());
  EXPECT_EQ(ws_.vector_count(), kProgressVectors + 2);

  // The imports build on each other. After the silent one there are kProgressVectors + 2 vectors;
  // the larger file repeats that row and brings a single new vector, hence + 3.
  CountingProgress heard;  // the same row and one vector more: only that one is new
  ASSERT_EQ(ImportVectorFile(ws_, "l.vec", kMaxVectorNumber, heard).message(), "");
  EXPECT_EQ(ws_.vector_count(), kProgressVectors + 3);
  EXPECT_EQ(heard.last_total, kProgressVectors + 1);  // the file's vectors; an import reads no connections
  ASSERT_GE(heard.steps.size(), 10u);
  EXPECT_TRUE(std::is_sorted(heard.steps.begin(), heard.steps.end()));
  // The reading's own half at least; what the second thread has read shows
  // up when it last told, which depends on timing.
  EXPECT_GT(heard.steps.back(), kProgressVectors / 4);
}

}  // namespace
}  // namespace orv

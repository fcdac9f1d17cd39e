// DOS file names on the host file system, and code page 437 text.
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/support.h"
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <iterator>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Runs each test inside a fresh temporary folder.
class PathsTest : public ::testing::Test {
 protected:
  // The tests name files by bare relative paths, and one of them counts the entries of ".", so
  // each test has to start with an empty folder as its working directory. The optional lets SetUp
  // build the folder and TearDown drop it.
  void SetUp() override {
    folder_.emplace("paths");
    dir_ = folder_->path();
  }
  void TearDown() override {
    folder_.reset();
  }
  // Makes a one-byte file along with its missing parent folders. A bare name such as "top.vec" has
  // an empty parent path, so "." stands in for it and create_directories gets a folder that
  // exists.
  static void Touch(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path().empty() ? "." : fs::path(path).parent_path());
    std::ofstream(path) << "x";
  }

  std::optional<testing_support::WorkingFolder> folder_;
  std::string dir_;
};

// Needs a case-sensitive file system: data.DAT and DATA.dat must be two files, or the last lookups
// have nothing to choose between.
TEST_F(PathsTest, HostPathMatchesComponentsIgnoringCase) {
  Touch("Vector/New.VEC");
  Touch("Vector/data.DAT");
  Touch("Vector/DATA.dat");
  struct Case {
    std::string dos, host;
  };
  // A component without a match keeps the spelling it was given. In the lookup of Data.Dat neither
  // file matches exactly, and DATA.dat wins because "D" sorts before "d".
  const std::vector<Case> cases = {
      {"VECTOR\\new.vec", "Vector/New.VEC"},
      {"vector/NEW.vec", "Vector/New.VEC"},
      {"Vector\\New.VEC", "Vector/New.VEC"},
      {"VECTOR\\other.vec", "Vector/other.vec"},  // a new file in an existing folder
      {"NOWHERE\\x.y", "NOWHERE/x.y"},
      {"VECTOR\\data.DAT", "Vector/data.DAT"},    // written as it exists: taken as is
      {"VECTOR\\Data.Dat", "Vector/DATA.dat"},    // else the first match, sorted
      {"VECTOR\\", "Vector"},
  };
  for (const Case& c : cases) EXPECT_EQ(HostPath(c.dos), c.host) << c.dos;
}

// Both install and source hold a match for vector\A.vec, so the result shows that the earlier
// folder in the list wins. A find in "." comes back without a "./" prefix, and a miss is an empty
// string.
TEST_F(PathsTest, FindDataFileTriesEachFolderInTurn) {
  Touch("install/VECTOR/a.vec");
  Touch("source/vector/A.VEC");
  Touch("source/qmatrix.dat");
  Touch("Here.sgr");
  const std::vector<std::string> folders = {".", dir_ + "/install", dir_ + "/source"};
  EXPECT_EQ(FindDataFile("here.SGR", folders), "Here.sgr");
  EXPECT_EQ(FindDataFile("vector\\A.vec", folders), dir_ + "/install/VECTOR/a.vec");
  EXPECT_EQ(FindDataFile("QMATRIX.DAT", folders), dir_ + "/source/qmatrix.dat");
  EXPECT_EQ(FindDataFile("missing.dat", folders), "");
  EXPECT_EQ(FindDataFile("missing.dat"), "");
  EXPECT_EQ(FindDataFile("here.sgr"), "Here.sgr");  // the working directory comes first
}

// Names come back without their folder. The mask *.* also takes "noext", which has no dot, while
// *.vec must match to the end and so leaves out c.vecx.
TEST_F(PathsTest, ListFilesMatchesTheMaskSortedAndSkipsFolders) {
  for (const char* name : {"VECTOR/b.vec", "VECTOR/A.VEC", "VECTOR/c.vecx", "VECTOR/d.dat",
                           "VECTOR/noext", "top.vec"})
    Touch(name);
  fs::create_directories("VECTOR/sub.vec");
  EXPECT_EQ(ListFiles("vector\\*.vec"), (std::vector<std::string>{"A.VEC", "b.vec"}));
  EXPECT_EQ(ListFiles("VECTOR\\*.*"),
            (std::vector<std::string>{"A.VEC", "b.vec", "c.vecx", "d.dat", "noext"}));
  EXPECT_EQ(ListFiles("*.vec"), (std::vector<std::string>{"top.vec"}));
  EXPECT_TRUE(ListFiles("MISSING\\*.vec").empty());
}

// In "acb" against a*b*c the b is found last, which leaves nothing for the c, so the match fails.
// An empty mask does not match "x", but * matches an empty name.
TEST(MatchesMask, WildcardsIgnoringCase) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  };
  const Case cases[] = {
      {"new.vec", "*.vec", true},    {"NEW.VEC", "*.vec", true},  {"new.vecx", "*.vec", false},
      {"a.vec", "?.vec", true},      {"ab.vec", "?.vec", false},  {"oz.sgr", "o*", true},
      {"noext", "*.*", true},        {"a.b.c", "*.c", true},      {"abc", "a*b*c", true},
      {"acb", "a*b*c", false},       {"", "*", true},             {"x", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesMask(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST_F(PathsTest, MakeFolderCreatesOnceAndReusesExistingCase) {
  EXPECT_TRUE(MakeFolder("PS\\out"));
  EXPECT_TRUE(fs::is_directory("PS/out"));
  EXPECT_TRUE(MakeFolder("ps\\OUT"));  // already there, in another case
  // One entry in PS shows that the second call made no OUT beside out.
  EXPECT_EQ(std::distance(fs::directory_iterator("PS"), {}), 1);
  Touch("file");
  EXPECT_FALSE(MakeFolder("file"));
}

// A file written in pieces replaces the old one only when it is complete: an
// abandoned write or one the disk refuses half way keeps the old file, and
// leaves nothing beside it.
TEST_F(PathsTest, AFileReplacementKeepsTheOldFileUntilItIsComplete) {
  auto contents = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // A temporary file left behind would raise the count to 2.
  auto only_the_file = [] { return std::distance(fs::directory_iterator("."), {}) == 1; };
  std::ofstream("old.vec") << "old";
  {
    // The inner block ends without Commit, so the destructor has to throw the written piece away.
    FileReplacement file("old.vec");
    EXPECT_TRUE(file.Write("new, "));
  }
  EXPECT_EQ(contents("old.vec"), "old");
  EXPECT_TRUE(only_the_file());

  {
    // The system refuses what goes past 64 KiB, as a full disk would.
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 64 * 1024;
    // By default SIGXFSZ ends the process. With the signal ignored, a write past the limit fails
    // with an error that the code under test can report.
    auto* const old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    FileReplacement file("old.vec");
    bool written = true;
    // Ten pieces of 30000 bytes are far more than the 65536 allowed; the third, ending at 90000,
    // already crosses the limit.
    for (int piece = 0; piece < 10 && written; ++piece) written = file.Write(std::string(30000, 'x'));
    const bool committed = file.Commit();
    // Limit and handler belong to the whole process, so they are put back before later code writes
    // files again.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, old_handler);
    // Buffering may delay the error until Commit, so a failure in either step counts.
    EXPECT_FALSE(written && committed);
  }
  EXPECT_EQ(contents("old.vec"), "old");
  EXPECT_TRUE(only_the_file());

  FileReplacement file("old.vec");
  EXPECT_TRUE(file.Write("new, ") && file.Write("") && file.Write("in pieces"));
  EXPECT_TRUE(file.Commit());
  EXPECT_EQ(contents("old.vec"), "new, in pieces");
  EXPECT_TRUE(only_the_file());
  EXPECT_FALSE(FileReplacement("no/such/folder/new.vec").Commit());
}

TEST(Cp437, TheProgramsSpecialCharactersRoundTrip) {
  const std::string utf8 = "Å α ß τ ° « » § ±½²";
  const std::string cp437 = "\x8F \xE0 \xE1 \xE7 \xF8 \xAE \xAF \x15 \xF1\xAB\xFD";
  EXPECT_EQ(Utf8ToCp437(utf8), cp437);
  EXPECT_EQ(Cp437ToUtf8(cp437), utf8);
}

TEST(Cp437, EveryByteRoundTrips) {
  // Starts at 1 because byte 0 turns into a space, which converts back to 0x20 and not to 0.
  for (int b = 1; b < 256; ++b) {
    std::string byte(1, char(b));
    std::string utf8 = Cp437ToUtf8(byte);
    EXPECT_EQ(Utf8ToCp437(utf8), byte) << "byte " << b << " as " << utf8;
  }
  EXPECT_EQ(Cp437ToUtf8(std::string(1, '\0')), " ");
  EXPECT_EQ(Cp437ToUtf8("\x01\x1F\x7F\xB0\xFF"), "☺▼⌂░\u00A0");
}

TEST(Cp437, UnknownAndMalformedCharactersAreDropped) {
  EXPECT_EQ(Utf8ToCp437("a☃b€c"), "abc");
  // C3 lacks its continuation byte, FF never occurs in UTF-8, and E2 82 is cut short; the letters
  // after the bad bytes must survive. The literal is split because a hex escape would take the
  // following b or c as another digit.
  EXPECT_EQ(Utf8ToCp437("a\xC3" "b\xFF" "c\xE2\x82"), "abc");
  EXPECT_EQ(Utf8ToCp437("\u212B\u03B2\u03BC"), "\x8F\xE1\xE6");  // look-alikes: Angstrom sign, beta, mu
}

}  // namespace
}  // namespace orv

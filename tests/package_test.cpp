// The program as it is installed: the Debian package made from this build,
// and `cmake --install` into a prefix. Every file lands under the prefix, and
// the program, wherever it was put, finds its tables from where it is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/harness.h"
#include "tests/support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using testing_support::CommandRun;
using testing_support::ReadAll;
using testing_support::RunShell;

const fs::path kSource = ORVANTA_SOURCE_DIR;
const fs::path kBuild = fs::path(ORVANTA_BINARY).parent_path();

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The script both programs run: the sample the command line names opens,
// F12 saves the screen, Quit.
void WriteScript(const fs::path& file) { std::ofstream(file) << "key {F12}\n" << harness::kQuit << "\n"; }

// The same script run by the program of this build in a copy of data/: the
// transcript, and the saved screen's bytes.
struct Session {
  std::string transcript, shot;
};
Session InTheDemoFolder(const fs::path& root) {
  fs::copy(kSource / "data", root / "demo", fs::copy_options::recursive);
  WriteScript(root / "demo-script.txt");
  const CommandRun run = RunShell("cd " + Quoted(root) + " && '" + ORVANTA_BINARY +
                                  "' --workdir demo --headless --seed 1 --script demo-script.txt "
                                  "--transcript demo-transcript.txt VECTOR/rutile.cif");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  return {ReadAll(root / "demo-transcript.txt"), ReadAll(root / "demo/PS/SCREEN01.PNG")};
}

// Width and height of a PNG, from its header; 0 × 0 when it is no PNG.
std::pair<uint32_t, uint32_t> PngSize(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
  auto word = [&](size_t at) {
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
  };
  return {word(16), word(20)};
}

// The package is made once, with CPack from this build's configuration, and
// unpacked into root/unpacked.
class DebianPackage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = fs::temp_directory_path() / ("orvanta-package-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    made_ = RunShell("cpack -G DEB --config " + Quoted(kBuild / "CPackConfig.cmake") + " -B " +
                     Quoted(root_ / "out"));
    for (const auto& entry : fs::directory_iterator(root_ / "out"))
      if (entry.path().extension() == ".deb") deb_ = entry.path();
    if (!deb_.empty()) RunShell("dpkg-deb -x " + Quoted(deb_) + " " + Quoted(root_ / "unpacked"));
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }
  void SetUp() override { ASSERT_FALSE(deb_.empty()) << made_.out << made_.err; }
  static std::string Field(const std::string& name) {
    const CommandRun run = RunShell("dpkg-deb -f " + Quoted(deb_) + " " + name);
    return run.out.substr(0, run.out.find_last_not_of('\n') + 1);
  }
  static inline fs::path root_, deb_;
  static inline CommandRun made_;
};

TEST_F(DebianPackage, HoldsTheProgramItsDataAndItsDesktopFiles) {
  const std::string version = RunShell(std::string("'") + ORVANTA_BINARY + "' --version").out;
  EXPECT_EQ(deb_.filename(), "orvanta_" + version.substr(8, version.size() - 9) + "_amd64.deb");
  EXPECT_EQ(Field("Package"), "orvanta");
  EXPECT_EQ(Field("Architecture"), "amd64");
  // The libraries the program links, as dpkg-shlibdeps names their packages.
  const std::string depends = Field("Depends");
  for (const char* library : {"libsdl2-2.0-0 ", "libpng16-16 ", "libcairo2 ", "libcif1 ", "libc6 "})
    EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;

  std::set<std::string> listed;
  std::istringstream listing(RunShell("dpkg-deb -c " + Quoted(deb_) + " | awk '{print $6}'").out);
  for (std::string line; std::getline(listing, line);) {
    listed.insert(line);
    EXPECT_TRUE(line.starts_with("./usr/")) << line;
  }
  for (const char* file : {"./usr/bin/orvanta", "./usr/share/man/man1/orvanta.1.gz",
                           "./usr/share/applications/orvanta.desktop", "./usr/share/mime/packages/orvanta.xml",
                           "./usr/share/doc/orvanta/README.md"})
    EXPECT_TRUE(listed.count(file)) << file;
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "data")) {
    if (entry.is_regular_file() && entry.path().parent_path().filename() != "PS") {
      EXPECT_TRUE(listed.count("./usr/share/orvanta/" + fs::relative(entry.path(), kSource / "data").string()))
          << entry.path();
    }
  }

  const fs::path usr = root_ / "unpacked/usr";
  const CommandRun page = RunShell("gzip -dc " + Quoted(usr / "share/man/man1/orvanta.1.gz"));
  EXPECT_EQ(page.out, ReadAll(kSource / "man/orvanta.1"));
  for (uint32_t size : {48u, 128u, 256u}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    EXPECT_EQ(PngSize(ReadAll(usr / "share/icons/hicolor" / folder / "apps/orvanta.png")),
              std::make_pair(size, size))
        << folder;
  }
}

// Started from a folder that has nothing of it, with a fresh home folder: it
// makes ~/Orvanta from the demo folder it carries, opens the sample the
// command line names, and shows what this build's program shows.
TEST_F(DebianPackage, UnpackedProgramRunsFromAnUnrelatedFolder) {
  const fs::path dir = root_ / "run";
  fs::create_directories(dir / "elsewhere");
  fs::create_directories(dir / "home");
  WriteScript(dir / "script.txt");
  const CommandRun run =
      RunShell("cd " + Quoted(dir / "elsewhere") + " && env -u ORVANTA_HOME HOME=" + Quoted(dir / "home") + " " +
               Quoted(root_ / "unpacked/usr/bin/orvanta") +
               " --headless --seed 1 --script ../script.txt --transcript ../transcript.txt VECTOR/rutile.cif");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "orvanta: working in " + (dir / "home/Orvanta").string() + ", made from the demo folder " +
                         (root_ / "unpacked/usr/share/orvanta").string() + "\n");
  const Session expected = InTheDemoFolder(dir);
  EXPECT_EQ(ReadAll(dir / "transcript.txt"), expected.transcript);
  EXPECT_NE(expected.transcript.find("title: O2 Ti  Rutile"), std::string::npos) << expected.transcript;
  EXPECT_TRUE(ReadAll(dir / "home/Orvanta/PS/SCREEN01.PNG") == expected.shot) << "the screens differ";
}

// DESTDIR keeps a faulty install off this machine: a file installed outside
// the prefix would land outside dest/prefix.
TEST(InstallPrefix, HoldsEveryFileAndTheProgramFindsItsTablesThere) {
  const fs::path root = fs::temp_directory_path() / ("orvanta-prefix-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "start");
  const fs::path prefix = "/opt/orvanta-test-prefix";
  const CommandRun install = RunShell("DESTDIR=" + Quoted(root / "dest") + " cmake --install " + Quoted(kBuild) +
                                      " --prefix " + prefix.string() + " >/dev/null");
  ASSERT_EQ(install.exit_code, 0) << install.err;
  const fs::path installed = root / "dest" / prefix.relative_path();
  for (const auto& entry : fs::recursive_directory_iterator(root / "dest")) {
    if (!entry.is_directory()) {
      EXPECT_TRUE(entry.path().string().starts_with(installed.string() + "/")) << entry.path();
    }
  }
  for (const char* file : {"bin/orvanta", "share/orvanta/scattering.dat", "share/orvanta/VECTOR/rutile.cif",
                           "share/doc/orvanta/README.md", "share/man/man1/orvanta.1.gz",
                           "share/applications/orvanta.desktop", "share/icons/hicolor/48x48/apps/orvanta.png",
                           "share/mime/packages/orvanta.xml"})
    EXPECT_TRUE(fs::exists(installed / file)) << file;

  // The program was installed for another prefix than where it now is: it
  // finds the scattering table beside itself all the same.
  const std::string args = " --pattern " + Quoted(installed / "share/orvanta/DIFF/srtio3.cif") + " --hmax 2 -o -";
  const CommandRun moved = RunShell("cd " + Quoted(root / "start") + " && " + Quoted(installed / "bin/orvanta") + args);
  ASSERT_EQ(moved.exit_code, 0) << moved.err;
  EXPECT_EQ(moved.out, RunShell(std::string("'") + ORVANTA_BINARY + "'" + args).out);
  if (!::testing::Test::HasFailure()) fs::remove_all(root);
}

}  // namespace
}  // namespace orv

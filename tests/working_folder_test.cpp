// Where the program works when no --workdir names a folder: where it starts
// when that folder holds its files, else in ~/Orvanta ($ORVANTA_HOME), made
// from the demo folder the first time. Run through the real program: F12
// saves the screen into PS\ of the folder it works in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/harness.h"
#include "tests/support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using testing_support::CommandRun;

// root/start (empty) to start in, root/home as $HOME.
class WorkingFolderChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("orvanta-workfolder-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "start");
    fs::create_directories(root_ / "home");
    std::ofstream(root_ / "script.txt") << "key {F12}\n" << harness::kQuit << "\n";
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(root_);
  }
  // The program started headless in start/ with `env` (VAR=value words) and
  // `args`; $ORVANTA_HOME is unset unless env sets it.
  CommandRun Start(const std::string& env = "", const std::string& args = "") const {
    return testing_support::RunShell("cd '" + (root_ / "start").string() + "' && env -u ORVANTA_HOME HOME='" +
                                     (root_ / "home").string() + "' " + env + " '" + ORVANTA_BINARY +
                                     "' --headless --script ../script.txt --transcript ../transcript.txt " + args);
  }
  // Every screen shot under root/, by its path below root/.
  std::set<std::string> Shots() const {
    std::set<std::string> shots;
    for (const auto& entry : fs::recursive_directory_iterator(root_))
      if (entry.path().filename().string().starts_with("SCREEN"))
        shots.insert(fs::relative(entry.path(), root_).string());
    return shots;
  }
  fs::path root_;
};

TEST_F(WorkingFolderChoice, AFolderWithoutTheProgramsFilesSendsItToOrvantaInTheHomeFolder) {
  const fs::path made = root_ / "home/Orvanta";
  CommandRun run = Start();
  ASSERT_EQ(run.exit_code, 0) << run.err;
  ASSERT_TRUE(run.err.starts_with("orvanta: working in " + made.string() + ", made from the demo folder "))
      << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "said once: " << run.err;
  // The demo folder whole: tables, samples and folders.
  for (const auto& entry : fs::recursive_directory_iterator(std::string(ORVANTA_SOURCE_DIR) + "/data")) {
    const fs::path below = fs::relative(entry.path(), std::string(ORVANTA_SOURCE_DIR) + "/data");
    EXPECT_TRUE(fs::exists(made / below)) << below;
  }
  EXPECT_EQ(Shots(), (std::set<std::string>{"home/Orvanta/PS/SCREEN01.PNG"}));

  // The next start works there again and says nothing; what the user keeps
  // there stays.
  std::ofstream(made / "VECTOR/mine.vec") << "kept\n";
  run = Start();
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Shots(), (std::set<std::string>{"home/Orvanta/PS/SCREEN01.PNG", "home/Orvanta/PS/SCREEN02.PNG"}));
  EXPECT_EQ(testing_support::ReadAll(made / "VECTOR/mine.vec"), "kept\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "home"), fs::directory_iterator()), 1)
      << "nothing beside ~/Orvanta";
}

TEST_F(WorkingFolderChoice, OrvantaHomeNamesTheFolderInstead) {
  const CommandRun run = Start("ORVANTA_HOME='" + (root_ / "own/work").string() + "'");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(run.err.starts_with("orvanta: working in " + (root_ / "own/work").string() + ", made")) << run.err;
  EXPECT_EQ(Shots(), (std::set<std::string>{"own/work/PS/SCREEN01.PNG"}));
  EXPECT_TRUE(fs::is_empty(root_ / "home"));
}

TEST_F(WorkingFolderChoice, AFolderWithItsFilesOrWorkdirIsUsedAsIt) {
  // Any one of its folders or tables, in any letter case, makes the start
  // folder a working folder.
  fs::create_directories(root_ / "start/ps");
  CommandRun run = Start();
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Shots(), (std::set<std::string>{"start/ps/SCREEN01.PNG"}));
  fs::remove_all(root_ / "start/ps");

  fs::create_directories(root_ / "elsewhere");
  run = Start("", "--workdir ../elsewhere");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Shots(), (std::set<std::string>{"elsewhere/PS/SCREEN01.PNG"}));
  EXPECT_TRUE(fs::is_empty(root_ / "home"));
}

TEST_F(WorkingFolderChoice, BatchCommandsMakeNoFolder) {
  const std::string cif = std::string(ORVANTA_SOURCE_DIR) + "/data/DIFF/srtio3.cif";
  for (const std::string& args : {"--pattern '" + cif + "' -o out.hkl", "--export out.png '" + cif + "'"}) {
    const CommandRun run = testing_support::RunShell("cd '" + (root_ / "start").string() + "' && HOME='" +
                                                     (root_ / "home").string() + "' '" + ORVANTA_BINARY + "' " +
                                                     args + " >/dev/null");
    EXPECT_EQ(run.exit_code, 0) << args << run.err;
  }
  EXPECT_TRUE(fs::is_empty(root_ / "home"));
}

TEST_F(WorkingFolderChoice, AnOrvantaHomeThatIsNoFolderIsRefused) {
  std::ofstream(root_ / "home/file") << "a file\n";
  const CommandRun run = Start("ORVANTA_HOME='" + (root_ / "home/file").string() + "'");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("cannot use \"" + (root_ / "home/file").string() + "\" as working directory"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(Shots(), std::set<std::string>{});
}

}  // namespace
}  // namespace orv

// Random sessions: seeded scripts of clicks, keys and awkward answers played in
// the real program must end clean — their script used up, no crash, no
// sanitizer report, no freeze. The failures they found stay as fixtures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/monkey.h"

namespace fs = std::filesystem;

namespace orv {
namespace {

constexpr int kEvents = 1500;
constexpr int kLimitSeconds = 30;
const std::string kData = std::string(ORVANTA_SOURCE_DIR) + "/data";

std::string SessionDir(const std::string& name) {
  return (fs::temp_directory_path() / ("orvanta-monkey-" + name + "-" + std::to_string(getpid()))).string();
}

std::string Explain(const monkey::Session& s) {
  return s.signature + " (" + std::to_string(s.seconds) + " s)\n" + s.errors.substr(0, 4000);
}

TEST(MonkeyScript, SameSeedSameScriptAndNeverQuits) {
  EXPECT_EQ(monkey::MakeScript(7, kEvents), monkey::MakeScript(7, kEvents));
  EXPECT_NE(monkey::MakeScript(7, kEvents), monkey::MakeScript(8, kEvents));
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    const std::vector<std::string> script = monkey::MakeScript(seed, kEvents);
    ASSERT_EQ(script.size(), size_t(kEvents));
    for (const std::string& line : script) {
      EXPECT_EQ(line.find("{Esc}"), std::string::npos) << line;
      int x = -1, y = -1;
      if (std::sscanf(line.c_str(), "click %d %d", &x, &y) == 2 || std::sscanf(line.c_str(), "move %d %d", &x, &y) == 2) {
        EXPECT_FALSE(x >= 5 && x <= 55 && y >= 52 && y <= 67) << "seed " << seed << " clicks Quit: " << line;
      }
    }
  }
}

// The sessions of the fixed set: long enough to reach the dialogs and the
// commands on big data, few enough for the sanitized build of ./test. The
// set runs there only: the sanitizers are what it is for.
class RandomSession : public ::testing::TestWithParam<int> {};

TEST_P(RandomSession, EndsClean) {
#ifndef ORVANTA_SANITIZED
  GTEST_SKIP() << "runs in the sanitized build (build/sanitized of ./test)";
#endif
  const int seed = GetParam();
  const monkey::Session s = monkey::RunSession(ORVANTA_BINARY, kData, SessionDir(std::to_string(seed)),
                                               monkey::MakeScript(static_cast<uint64_t>(seed), kEvents),
                                               kLimitSeconds);
  EXPECT_TRUE(s.clean) << "seed " << seed << ": " << Explain(s)
                       << "\nThe shortest failing script: tools/monkey 1 " << kEvents << " --first " << seed;
}

// Seeds 24 to 53. Seeds 21 and 23 below them froze, on "Shortest Connection"
// of coincident points and on lines to points far off screen; their shortest
// scripts are fixtures.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomSession, ::testing::Range(24, 54));

// The scripts in a folder of fixtures: prefixes that failing sessions left,
// as tools/monkey wrote them.
void ExpectFixturesEndClean(const fs::path& folder) {
  if (!fs::exists(folder)) GTEST_SKIP() << "no fixtures in " << folder;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::vector<std::string> script;
    for (std::string line; std::getline(in, line);) script.push_back(line);
    const monkey::Session s = monkey::RunSession(ORVANTA_BINARY, kData, SessionDir("fixture"), script, kLimitSeconds);
    EXPECT_TRUE(s.clean) << entry.path().filename() << ": " << Explain(s);
  }
}

const fs::path kFixtures = fs::path(ORVANTA_SOURCE_DIR) / "tests/fixtures/monkey";

TEST(MonkeyFixtures, EndClean) { ExpectFixturesEndClean(kFixtures); }

}  // namespace
}  // namespace orv

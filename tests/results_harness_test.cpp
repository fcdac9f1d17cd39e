// What the commands leave behind, as the user meets it: every reflection of a
// pattern survives a rebuild, no command makes a component that a saved file
// could not hold, the connections stay within their limit, a command that runs
// out of memory keeps the picture, and zero is saved without a sign.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "files/vector_file.h"
#include "tests/harness.h"

#if defined(__SANITIZE_ADDRESS__)
#define ORVANTA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANTA_ADDRESS_SANITIZER 1
#endif
#endif

namespace orv {
namespace {

using harness::Joined;
using harness::Menu;
using harness::MenuItem;
using harness::PickName;
using harness::ProgramRun;
using harness::RunInProcess;
using harness::kCloseBox;
using harness::kDiffractionOkay;
using harness::kQuit;

std::vector<std::string> SaveAsOut() { return Menu(3, {"key OUT{Enter}"}); }

// The [vectors] section of the saved VECTOR/OUT.VEC, one line each.
std::vector<std::string> SavedVectorLines(const ProgramRun& run) {
  std::ifstream in(run.workdir + "/VECTOR/OUT.VEC", std::ios::binary);
  std::string line;
  std::vector<std::string> out;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("[")) inside = line == "[vectors]";
    else if (inside) out.push_back(line);
  }
  return out;
}

std::string SavedFile(const ProgramRun& run) {
  std::ifstream in(run.workdir + "/VECTOR/OUT.VEC", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// small.hkl through "3D Diffraction" with hmax 1: reflections 1, 6, 7 and 8
// (numbered by their line), so three of them are numbered above the count.
std::vector<std::string> SmallPatternWithHmax1() {
  return Menu(22, {harness::PickDiffractionFile("small.hkl"), "click 150 163", "key 1{Enter}", kDiffractionOkay});
}

TEST(ResultsThroughTheScreen, RebuildsKeepReflectionsNumberedAboveTheCount) {
  struct Case {
    const char* name;
    std::vector<std::string> command;
  };
  const Case cases[] = {
      {"add", Menu(5, {"key 0 0 0{Enter}"})},
      {"combination", Menu(23, {"key 0{Enter}", "key 1 0 0{Enter}", "key 0 1 0{Enter}"})},
  };
  for (const Case& c : cases) {
    Workspace ws;
    ProgramRun run = RunInProcess(std::string("gaps-") + c.name,
                                  Joined({SmallPatternWithHmax1(), c.command, SaveAsOut(), {kQuit}}), {}, &ws);
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_EQ(run.transcript.find("box:"), std::string::npos) << run.transcript;
    // The four reflections in the order of their numbers, then the new vector.
    EXPECT_EQ(SavedVectorLines(run), (std::vector<std::string>{"1.00 1.00 1.00 2", "-1.00 -1.00 -1.00 2",
                                                               "1.00 -1.00 1.00 2", "-2.00 0.00 0.00 2",
                                                               "0.00 0.00 0.00 15"}))
        << c.name;
    EXPECT_EQ(ws.vector_count(), 5) << c.name;
    EXPECT_NE(ws.store.FindVector(5), nullptr) << c.name;
  }
}

TEST(ResultsThroughTheScreen, DeleteWithoutNumbersTakesEveryReflection) {
  // RETURN stands for every vector, also those numbered above the count.
  Workspace ws;
  ProgramRun run = RunInProcess("gaps-delete", Joined({SmallPatternWithHmax1(), Menu(6, {"key {Enter}"}), {kQuit}}),
                                {}, &ws);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  ASSERT_EQ(ws.vector_count(), 4);
  for (const VectorNode& v : ws.store.vectors) EXPECT_FALSE(v.active) << v.number;
}

// cubic_f.vec with every component scaled to 1e308, a transformation record
// whose rows add components, and one operator that adds x and y. The points
// on screen stay those of the cell: a refused command projects nothing anew.
void LoadHugeCubicF(Workspace& ws, Ui&) {
  ASSERT_EQ(ReadVectorFile(ws, "cubic_f.vec").message(), "");
  for (VectorNode& v : ws.store.vectors)
    for (int k = 0; k < 3; ++k) ws.store.Components(v)[k] *= 1e308;
  ws.settings.transformation_matrix = 3;  // conventional to primitive: rows like -x+y+z
  ws.operators.names[0] = "x+y,y,z";
  ws.settings.operator_count = 1;
  ws.settings.inversion_centre = false;
}

TEST(ResultsThroughTheScreen, ComponentsThatWouldNotBeFiniteAreRefused) {
  struct Case {
    const char* name;
    std::vector<std::string> command;
  };
  const Case cases[] = {
      {"scale", Menu(26, {"key 10{Enter}"})},
      {"shift", Menu(10, {"key 1e308 0 0{Enter}"})},
      {"combination", Menu(23, {"key 2{Enter}", "key 1e308 0 0{Enter}", "key 0 1 0{Enter}"})},
      {"transformation", Menu(21)},
      {"symmetry", Menu(19, {"key {Enter}"})},
  };
  ProgramRun plain = RunInProcess("finite-plain", Joined({SaveAsOut(), {kQuit}}), LoadHugeCubicF);
  ASSERT_EQ(plain.exit_code, 0) << plain.errors;
  const std::string unchanged = SavedFile(plain);
  ASSERT_NE(unchanged.find("[vectors]"), std::string::npos);
  for (const Case& c : cases) {
    ProgramRun run = RunInProcess(std::string("finite-") + c.name,
                                  Joined({c.command, {kCloseBox}, SaveAsOut(), {kQuit}}), LoadHugeCubicF);
    ASSERT_EQ(run.exit_code, 0) << c.name << ": " << run.errors;
    EXPECT_NE(run.transcript.find("box: Result out of range: a component would not be finite !"), std::string::npos)
        << c.name << ": " << run.transcript;
    EXPECT_TRUE(SavedFile(run) == unchanged) << c.name << ": the saved file changed";
  }
}

TEST(ResultsThroughTheScreen, ZeroIsSavedWithoutASign) {
  // cubic_f.vec: "Scale Vector" by -1, and the symmetry of group 225 with its
  // inversion centre, both turn zeros negative.
  const std::vector<std::string> open = Menu(1, {harness::PickOpenFile("cubic_f.vec")});
  const std::vector<std::string> scripts[] = {Joined({open, Menu(26, {"key -1{Enter}"}), SaveAsOut(), {kQuit}}),
                                              Joined({open, Menu(19, {"key {Enter}"}), SaveAsOut(), {kQuit}})};
  for (const auto& script : scripts) {
    ProgramRun run = RunInProcess("signed-zero", script, {});
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    std::vector<std::string> lines = SavedVectorLines(run);
    ASSERT_GE(lines.size(), 14u) << run.transcript;
    bool negative = false;
    for (const std::string& line : lines) {
      EXPECT_EQ(line.find("-0.00"), std::string::npos) << line;
      negative = negative || line.find("-1.00") != std::string::npos;
    }
    EXPECT_TRUE(negative) << "the picture was turned";
    EXPECT_NE(std::find(lines.begin(), lines.end(), "0.00 0.00 0.00 14"), lines.end());
  }
}

TEST(ResultsThroughTheScreen, ConnectionsBeyondTheLimitAreRefused) {
  // cubic_f.vec has 36 connections and the limit is 40: the nearest-neighbour
  // distance of the cell (corner to face centre) would add 36 more.
  const std::vector<std::string> open = Menu(1, {harness::PickOpenFile("cubic_f.vec")});
  const std::vector<std::string> tiling = Menu(16, {"key 1 9{Enter}", "key 0.001{Enter}", "key 5{Enter}"});
  Workspace ws;
  ProgramRun run = RunInProcess("connection-limit", Joined({open, tiling, {kCloseBox, kQuit}}),
                                [](Workspace& w, Ui&) { w.connection_limit = 40; }, &ws);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_NE(run.transcript.find("box: Too many connections: at most 40 !"), std::string::npos) << run.transcript;
  EXPECT_EQ(ws.connection_count(), 36);
  EXPECT_EQ(ws.settings.tiling_tolerance, 0.0007);  // nothing changed, the tolerance neither

  // At the limit a new pair is refused; connecting a pair again still removes it.
  const std::vector<std::string> connect_new = Menu(8, {"key 1 8{Enter}", "key {Enter}"});
  run = RunInProcess("connection-limit-connect", Joined({open, connect_new, {kCloseBox, kQuit}}),
                     [](Workspace& w, Ui&) { w.connection_limit = 36; }, &ws);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_NE(run.transcript.find("box: Too many connections: at most 36 !"), std::string::npos) << run.transcript;
  EXPECT_EQ(ws.connection_count(), 36);
  const std::vector<std::string> connect_again = Menu(8, {"key 1 9{Enter}", "key {Enter}"});
  run = RunInProcess("connection-limit-remove", Joined({open, connect_again, {kQuit}}),
                     [](Workspace& w, Ui&) { w.connection_limit = 36; }, &ws);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(run.transcript.find("box:"), std::string::npos) << run.transcript;
  EXPECT_EQ(ws.connection_count(), 35);
}

// Everything a run leaves in its folder goes with it.
[[maybe_unused]] void Forget(const ProgramRun& run) {  // unused where the test below is skipped
  std::error_code ec;
  std::filesystem::remove_all(run.dir, ec);
}

TEST(ResultsThroughTheScreen, RunningOutOfMemoryKeepsThePicture) {
#if defined(ORVANTA_ADDRESS_SANITIZER)
  GTEST_SKIP() << "the address space of a sanitized process cannot be limited";
#else
  // With the connection limit lifted, "Vertex Tiling" with a tolerance that
  // takes in every pair of 10 000 vectors asks for 50 million connections;
  // the address space leaves room for far fewer.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto run_short_of_memory = [] {
    rlimit limit{};
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (!statm || std::fscanf(statm, "%lu", &pages) != 1) std::exit(2);
    std::fclose(statm);
    limit.rlim_cur = limit.rlim_max = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (96u << 20);
    if (setrlimit(RLIMIT_AS, &limit) != 0) std::exit(2);
    Workspace ws;
    const std::vector<std::string> tiling = Menu(16, {"key 1 2{Enter}", "key 1000000{Enter}", "key {Enter}"});
    ProgramRun run = RunInProcess("out-of-memory", Joined({tiling, {kCloseBox, kQuit}}),
                                  [](Workspace& w, Ui&) {
                                    w.connection_limit = INT32_MAX;
                                    std::mt19937 rng(7);
                                    std::vector<VectorEntry> entries(10000);
                                    for (VectorEntry& e : entries)
                                      for (int k = 0; k < 3; ++k) e.c[k] = static_cast<Real>(rng() % 1000) / 100;
                                    w.store.BuildVectorList(entries, 3);
                                  },
                                  &ws);
    Forget(run);
    std::fprintf(stderr, "exit %d, %d vectors, %d connections\n%s", run.exit_code, ws.vector_count(),
                 ws.connection_count(), run.transcript.c_str());
    const bool kept = run.exit_code == 0 && ws.vector_count() == 10000 && ws.connection_count() == 0 &&
                      run.transcript.find("box: Not enough memory !") != std::string::npos;
    std::exit(kept ? 0 : 1);
  };
  EXPECT_EXIT(run_short_of_memory(), ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
}  // namespace orv

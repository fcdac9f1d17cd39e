// Start-up of the real program to its first drawn frame (target: under
// 150 ms): build/orvanta, the program beside this binary, started headless on
// a copy of data/ with a script that quits at the first input poll, when the
// main screen stands drawn. Timed from the spawn to the exit.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace orv {
namespace {

namespace fs = std::filesystem;

// The shipped demo folder of the source tree this binary was built from.
fs::path SourceDataFolder() { return fs::path(__FILE__).parent_path().parent_path() / "data"; }

class TemporaryFolder {
 public:
  TemporaryFolder() {
    char pattern[] = "/tmp/orvanta_startup_bench_XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    path_ = pattern;
  }
  ~TemporaryFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void BM_StartUp(benchmark::State& state) {
  const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "orvanta";
  TemporaryFolder folder;
  const fs::path workdir = folder.path() / "work", script = folder.path() / "first_frame.txt";
  fs::copy(SourceDataFolder(), workdir, fs::copy_options::recursive);
  std::ofstream(script) << "click 30 59\n";  // "Quit", taken at the first poll for input
  const std::vector<std::string> args = {program.string(), "--headless", "--workdir", workdir.string(),
                                         "--script", script.string(), "--seed", "1"};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int status = bench::RunQuietly(args);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (status != 0) {
      state.SkipWithError(("orvanta did not start and quit cleanly: " + program.string()).c_str());
      break;
    }
  }
}
BENCHMARK(BM_StartUp)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

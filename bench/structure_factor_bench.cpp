// Diffraction patterns computed from a crystal structure.
//
// BM_PatternVsCif2hkl: the X-ray pattern of a shipped sample to d = 0.15 Å,
// side by side with cif2hkl (a crystallographers' program that reads a CIF
// and writes its |F|² list), spawned as a process on the same file with
// `--xtal --mode XRA -l 0.3` and timed from the spawn to its exit. Ours,
// timed per iteration: the CIF read from disk and parsed, the pattern
// computed, its file text made and written. Target: cif2hkl's time over
// ours (`ratio`) at least 10.
//
// BM_StructureFactors: some 300 000 reflections of a triclinic cell of 20
// atoms of four elements with their own B. Target: under 50 ms.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_support.h"
#include "diffraction/structure_factors.h"
#include "files/cif_file.h"
#include "files/scattering_table.h"
#include "model/text_scanner.h"
#include "platform/paths.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using bench::SecondsOf;

constexpr int kMaxReflections = 5000000;
constexpr int kSpawns = 5;  // a program is spawned this often; the median counts

// A shipped table, from the working folder or the installed or source data folder.
std::string DataText(const std::string& file) {
  const std::string path = FindDataFile(file);
  return path.empty() ? std::string() : ReadWholeFile(path).value_or("");
}

// The program of that name on PATH, or "".
std::string OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    const std::size_t colon = std::min(rest.find(':'), rest.size());
    const fs::path candidate = fs::path(rest.substr(0, colon)) / program;
    if (colon > 0 && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    rest.remove_prefix(std::min(colon + 1, rest.size()));
  }
  return "";
}

// Seconds of CPU time this process (every thread) has used.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The reflection lines (not '#') of a cif2hkl list.
int ListedReflections(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  int count = 0;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') ++count;
  return count;
}

class TemporaryFolder {
 public:
  TemporaryFolder() {
    char pattern[] = "/tmp/orvanta_pattern_bench_XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    path_ = pattern;
  }
  ~TemporaryFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The median wall time of kSpawns runs of args (output discarded), each
// from the spawn to the exit; false when one fails or leaves no `output`.
bool MedianRunSeconds(const std::vector<std::string>& args, const fs::path& output, double& seconds) {
  std::vector<double> times;
  for (int run = 0; run < kSpawns; ++run) {
    fs::remove(output);
    int status = -1;
    times.push_back(SecondsOf([&] { status = bench::RunQuietly(args); }));
    if (status != 0 || !fs::exists(output)) return false;
  }
  std::sort(times.begin(), times.end());
  seconds = times[times.size() / 2];
  return true;
}

const char* const kSamples[] = {"srtio3", "rutile"};

// Counters: reflections (ours: every h k l with d ≥ 0.15 Å but 0 0 0),
// cif2hkl_reflections (it leaves out the systematically absent ones),
// cif2hkl_ms (the median of its runs), ratio (that over our mean time),
// file_ms (of our time, the file's text made and written), and
// orvanta_process_ms: `orvanta --pattern` spawned as cif2hkl is.
void BM_PatternVsCif2hkl(benchmark::State& state, const std::string& sample) {
  const std::string found = FindDataFile("VECTOR/" + sample + ".cif");
  if (found.empty()) {
    state.SkipWithError(("no sample VECTOR/" + sample + ".cif").c_str());
    return;
  }
  const fs::path cif = fs::absolute(found);
  const std::string cif2hkl = OnPath("cif2hkl");
  if (cif2hkl.empty()) {
    state.SkipWithError("cif2hkl is not on PATH (the Debian package cif2hkl); nothing to compare with");
    return;
  }
  ScatteringTable table;
  if (ReadScatteringTable(DataText("scattering.dat"), "scattering.dat", table)) {
    state.SkipWithError("no scattering table");
    return;
  }
  const std::string space_groups = DataText("oz.sgr");
  TemporaryFolder folder;
  const fs::path ours_file = folder.path() / "ours.hkl", their_file = folder.path() / "out.hkl";
  const ReflectionRange range{0, 0.15};
  double ours_seconds = 0, file_seconds = 0;
  std::size_t reflections = 0;
  for (auto _ : state) {
    fs::remove(ours_file);  // written anew, as cif2hkl writes its list
    Refusal refusal;
    ComputedPattern pattern;
    const double computing = SecondsOf([&] {
      std::optional<std::string> text = ReadWholeFile(cif.string());
      CrystalData data;
      if (!text) refusal = Refuse(cif.string(), ": cannot open !");
      else refusal = ReadCif(*text, cif.filename().string(), data);
      if (!refusal)
        refusal = ComputeStructurePattern(data, table, space_groups, Probe::kXray, range, cif.filename().string(),
                                          kMaxReflections, pattern);
    });
    const double writing = SecondsOf([&] {
      if (!refusal && !ReplaceFile(ours_file.string(), PatternFileText(pattern, cif.filename().string())))
        refusal = Refuse("cannot write ", ours_file.string());
    });
    if (refusal) {
      state.SkipWithError(refusal.message().c_str());
      return;
    }
    reflections = pattern.reflections.size();
    state.SetIterationTime(computing + writing);
    ours_seconds += computing + writing;
    file_seconds += writing;
  }
  double their_seconds = 0;
  if (!MedianRunSeconds({cif2hkl, "--xtal", "--mode", "XRA", "-l", "0.3", "-o", their_file.string(), cif.string()},
                        their_file, their_seconds)) {
    state.SkipWithError(("cif2hkl failed on " + cif.string()).c_str());
    return;
  }
  // The same as a process, as `orvanta --pattern` writes it: start-up and tables included.
  const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "orvanta";
  double process_seconds = 0;
  if (fs::exists(program) &&
      MedianRunSeconds({program.string(), "--pattern", cif.string(), "--dmin", "0.15", "-o", ours_file.string()},
                       ours_file, process_seconds))
    state.counters["orvanta_process_ms"] = 1000 * process_seconds;
  state.counters["reflections"] = static_cast<double>(reflections);
  state.counters["cif2hkl_reflections"] = ListedReflections(their_file);
  state.counters["cif2hkl_ms"] = 1000 * their_seconds;
  state.counters["file_ms"] = 1000 * file_seconds / static_cast<double>(state.iterations());
  state.counters["ratio"] = their_seconds * static_cast<double>(state.iterations()) / ours_seconds;
}
[[maybe_unused]] const bool kComparisonsRegistered = [] {
  for (const char* sample : kSamples)
    benchmark::RegisterBenchmark(("BM_PatternVsCif2hkl/" + std::string(sample)).c_str(), BM_PatternVsCif2hkl,
                                 std::string(sample))
        ->Iterations(10)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  return true;
}();

// A triclinic P1 cell of 20 atoms (Ca, Fe, Si, O at random places, B from
// 0.3 to 1.5 Å²).
CrystalData TwentyAtomCell() {
  CrystalData d;
  d.block = "twenty";
  d.cell = {9.1, 10.3, 11.7, 88, 95, 102};
  d.symops = {"x,y,z"};
  d.it_number = 1;
  std::mt19937 rng(20);
  std::uniform_real_distribution<Real> coordinate(0, 1), b(0.3, 1.5);
  const char* const elements[] = {"Ca", "Fe", "Si", "O", "O"};
  for (int k = 1; k <= 20; ++k) {
    const std::string element = elements[k % 5];
    d.sites.push_back({element + std::to_string(k), element, element, coordinate(rng), coordinate(rng),
                       coordinate(rng), 1, b(rng)});
  }
  return d;
}

// The d whose sphere holds about `count` reflections of the cell.
Real DminFor(const CrystalCell& c, Real count) {
  const Real deg = std::numbers::pi / 180;
  const Real ca = std::cos(c.alpha * deg), cb = std::cos(c.beta * deg), cg = std::cos(c.gamma * deg);
  const Real volume = c.a * c.b * c.c * std::sqrt(1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg);
  return std::cbrt(4 * std::numbers::pi / 3 * volume / count);
}

// ComputeStructurePattern alone (cell expanded, reflections planned and
// computed). Counters: reflections, and cores_used, the process's CPU time
// (every thread) over the wall time.
void BM_StructureFactors(benchmark::State& state) {
  ScatteringTable table;
  if (ReadScatteringTable(DataText("scattering.dat"), "scattering.dat", table)) {
    state.SkipWithError("no scattering table");
    return;
  }
  const std::string space_groups = DataText("oz.sgr");
  const CrystalData data = TwentyAtomCell();
  const ReflectionRange range{0, DminFor(data.cell, static_cast<Real>(state.range(0)))};
  ComputedPattern pattern;
  double wall = 0, cpu = 0;
  for (auto _ : state) {
    const double cpu_start = ProcessCpuSeconds();
    Refusal refusal;
    wall += SecondsOf([&] {
      refusal = ComputeStructurePattern(data, table, space_groups, Probe::kXray, range, "twenty.cif",
                                        kMaxReflections, pattern);
    });
    cpu += ProcessCpuSeconds() - cpu_start;
    if (refusal) {
      state.SkipWithError(refusal.message().c_str());
      return;
    }
    benchmark::DoNotOptimize(pattern.fmax);
  }
  state.counters["reflections"] = static_cast<double>(pattern.reflections.size());
  state.counters["cores_used"] = wall > 0 ? cpu / wall : 0;
}
BENCHMARK(BM_StructureFactors)->Arg(300000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

// The computed patterns against an independent program: Debian's cif2hkl
// lists |F|² of every reflection of a CIF with d ≥ λ/2 that its space group
// does not extinguish. For every sample CIF and both probes, the two lists
// agree: every reflection above 1 % of the strongest |F|² within 2 % (X-rays;
// the programs' tables of form factors may differ slightly) or 0.5 %
// (neutrons); no strong reflection of either list is missing from the other;
// and every reflection cif2hkl leaves out as extinct is below 1E-6 of the
// largest F here. Two fixtures of anisotropic sites (a trigonal group with
// sites on its threefold axes and one in general position, a monoclinic
// group with every site in general position) hold the tensors to cif2hkl's
// reading of the aniso loop, turned from image to image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <unistd.h>

#include "diffraction/structure_factors.h"
#include "files/cif_file.h"
#include "files/scattering_table.h"
#include "model/text_scanner.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

constexpr double kWavelength = 0.5;  // Å: cif2hkl lists d ≥ 0.25 Å

using Hkl = std::tuple<int, int, int>;
struct Listed {
  double d = 0, f2 = 0;
};

std::string Shipped(const std::string& file) {
  return ReadWholeFile(std::string(ORVANTA_SOURCE_DIR) + "/data/" + file).value_or("");
}

bool Cif2hklInstalled() { return std::system("command -v cif2hkl >/dev/null 2>&1") == 0; }

// cif2hkl's list of cif (a path in the source tree) in mode XRA or NUC:
// "h k l multiplicity d |F|²" lines after '#' lines.
std::map<Hkl, Listed> RunCif2hkl(const fs::path& folder, const std::string& cif, const char* mode) {
  const fs::path out = folder / (std::string(mode) + ".hkl");
  const std::string command = "cif2hkl --xtal --mode " + std::string(mode) + " -l " + std::to_string(kWavelength) +
                              " -o '" + out.string() + "' '" + ORVANTA_SOURCE_DIR + "/" + cif +
                              "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::map<Hkl, Listed> listed;
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int h, k, l, multiplicity;
    Listed r;
    if (fields >> h >> k >> l >> multiplicity >> r.d >> r.f2) listed[{h, k, l}] = r;
  }
  return listed;
}

class AgainstCif2hkl : public ::testing::TestWithParam<const char*> {};

TEST_P(AgainstCif2hkl, BothProbesAgree) {
  ASSERT_TRUE(Cif2hklInstalled()) << "cif2hkl is not installed (./test installs it)";
  const std::string path = GetParam();
  const std::string cif = fs::path(path).filename().string();
  CrystalData data;
  ASSERT_TRUE(ReadCif(ReadWholeFile(std::string(ORVANTA_SOURCE_DIR) + "/" + path).value_or(""), cif, data).ok());
  ScatteringTable table;
  ASSERT_TRUE(ReadScatteringTable(Shipped("scattering.dat"), "scattering.dat", table).ok());
  const fs::path folder = fs::temp_directory_path() / ("orvanta-cif2hkl-" + std::to_string(::getpid()) + "-" + cif);
  fs::create_directories(folder);

  const struct {
    const char* mode;
    Probe probe;
    double tolerance;
  } probes[] = {{"XRA", Probe::kXray, 0.02}, {"NUC", Probe::kNeutron, 0.005}};
  for (const auto& p : probes) {
    SCOPED_TRACE(p.mode);
    const std::map<Hkl, Listed> theirs = RunCif2hkl(folder, path, p.mode);
    ASSERT_GT(theirs.size(), 1000u);
    double their_max = 0, their_dmin = 1e9;
    for (const auto& [hkl, r] : theirs) their_max = std::max(their_max, r.f2), their_dmin = std::min(their_dmin, r.d);

    // A little beyond their range, so that no reflection at its edge is lost to rounding.
    ComputedPattern ours;
    ASSERT_EQ(ComputeStructurePattern(data, table, Shipped("oz.sgr"), p.probe, {0, their_dmin - 0.002}, cif, 5000000,
                                      ours).message(), "");
    const double our_max = ours.fmax * ours.fmax;
    EXPECT_NEAR(our_max, their_max, p.tolerance * their_max);

    std::map<Hkl, const ComputedReflection*> by_index;
    for (const ComputedReflection& r : ours.reflections) by_index[{r.h, r.k, r.l}] = &r;
    int compared = 0;
    for (const auto& [hkl, r] : theirs) {
      if (r.f2 <= 0.01 * their_max) continue;
      const auto found = by_index.find(hkl);
      ASSERT_NE(found, by_index.end()) << "missing " << std::get<0>(hkl) << " " << std::get<1>(hkl) << " "
                                       << std::get<2>(hkl);
      const double f2 = found->second->f * found->second->f;
      EXPECT_NEAR(f2, r.f2, p.tolerance * r.f2) << std::get<0>(hkl) << " " << std::get<1>(hkl) << " " << std::get<2>(hkl);
      ++compared;
    }
    EXPECT_GT(compared, 100);
    // Within their range (clear of its edge), what they leave out is extinct here too.
    int extinct = 0;
    for (const ComputedReflection& r : ours.reflections) {
      if (r.d < their_dmin + 1e-4 || theirs.count({r.h, r.k, r.l})) continue;
      EXPECT_LT(r.f, 1e-6 * ours.fmax) << r.h << " " << r.k << " " << r.l << " not listed by cif2hkl";
      ++extinct;
    }
    if (cif == "rocksalt.cif" || cif == "diamond.cif") {
      EXPECT_GT(extinct, 1000);
    }
  }
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Samples, AgainstCif2hkl,
                         ::testing::Values("data/VECTOR/rocksalt.cif", "data/VECTOR/diamond.cif",
                                           "data/VECTOR/rutile.cif", "data/VECTOR/srtio3.cif",
                                           "data/VECTOR/quartz.cif", "data/VECTOR/zirconia.cif",
                                           "data/VECTOR/kyanite.cif", "tests/fixtures/cif/trigonal_aniso.cif",
                                           "tests/fixtures/cif/monoclinic_aniso.cif"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           const std::string name = fs::path(info.param).filename().string();
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace orv

// `orvanta --pattern` through the real program: what it writes where, and
// the errors that write nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "diffraction/pattern.h"
#include "diffraction/quasi_pattern.h"
#include "files/cif_file.h"
#include "model/text_scanner.h"
#include "tests/support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

using testing_support::CommandRun;
using testing_support::ReadAll;

// A fresh folder: start/ to run in, with in/srtio3.cif, in/bad.cif (a CIF
// without a cell) and start/keep.hkl (an earlier output).
class PatternCommand : public ::testing::Test {
 protected:
  // The process id keeps test programs running at the same time apart, and remove_all clears what
  // an earlier test under the same id left.
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("orvanta-pattern-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "start");
    fs::create_directories(root_ / "in");
    fs::copy_file(std::string(ORVANTA_SOURCE_DIR) + "/data/DIFF/srtio3.cif", root_ / "in/srtio3.cif");
    std::string good = ReadAll(root_ / "in/srtio3.cif");
    // Cuts out the whole cell length line, whose length is counted from the text spelled here. The
    // sample must keep that spelling: without the tag, find gives npos and erase throws. The
    // result stays in bad_cif_ so that a test can hand the same text to ReadCif.
    bad_cif_ = good.erase(good.find("_cell_length_a"), std::string("_cell_length_a 3.9051\n").size());
    std::ofstream(root_ / "in/bad.cif", std::ios::binary) << bad_cif_;
    std::ofstream(root_ / "start/keep.hkl", std::ios::binary) << "earlier output\n";
  }
  void TearDown() override {
    // After a failure the folder stays for a look, until the next test of this fixture clears it
    // in SetUp.
    if (!HasFailure()) fs::remove_all(root_);
  }
  // The program started in start/ with `args` (shell words).
  CommandRun Start(const std::string& args) const {
    // The folder and the program are quoted, but args is not, so the shell splits it into words. A
    // path with spaces inside args needs its own quotes.
    return testing_support::RunShell("cd '" + (root_ / "start").string() + "' && '" + ORVANTA_BINARY + "' " + args);
  }
  // Every file under the folder with its text.
  std::map<std::string, std::string> Files() const {
    // Maps relative path to contents, so comparing two results shows added, removed and changed
    // files alike. A stderr.txt is left out and never counts as a difference.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root_))
      if (entry.is_regular_file() && entry.path().filename() != "stderr.txt")
        files[fs::relative(entry.path(), root_).string()] = ReadAll(entry.path());
    return files;
  }
  fs::path root_;
  std::string bad_cif_;
};

// The reflection lines of a pattern file: h k l F d |F|^2.
std::vector<std::vector<double>> Reflections(const std::string& text) {
  std::vector<std::vector<double>> rows;
  // The 7 is the length of "[DATA]\n", so reading starts on the first reflection. The text must
  // contain that line.
  std::istringstream in(text.substr(text.find("[DATA]\n") + 7));
  for (std::string line; std::getline(in, line) && line != "[END]";) {
    std::istringstream fields(line);
    std::vector<double> row;
    for (double v; fields >> v;) row.push_back(v);
    // A line with a wrong number of columns fails the test here but is still added, so callers
    // that index up to r[5] rely on six numbers in every line.
    EXPECT_EQ(row.size(), 6u) << line;
    rows.push_back(row);
  }
  return rows;
}

TEST_F(PatternCommand, WritesThePatternWhereAsked) {
  // By default beside where the program started, named after the CIF; it says so.
  CommandRun o = Start("--pattern ../in/srtio3.cif");
  ASSERT_EQ(o.exit_code, 0) << o.err;
  const fs::path written = root_ / "start/srtio3.hkl";
  EXPECT_EQ(o.out, "4912 reflections of srtio3.cif (X-rays) written to " + written.string() + "\n");
  EXPECT_EQ(o.err, "");
  const std::string xray = ReadAll(written);
  EXPECT_TRUE(xray.starts_with("Diffraction pattern of srtio3.cif, X-rays (F in electrons),\n")) << xray.substr(0, 200);
  EXPECT_EQ(Reflections(xray).size(), 4912u);  // 17³ − 1

  // To standard output: the same text, no file.
  o = Start("--pattern ../in/srtio3.cif -o -");
  ASSERT_EQ(o.exit_code, 0) << o.err;
  EXPECT_EQ(o.out, xray);
  // The dash has to mean standard output and must not be taken as a file name.
  EXPECT_FALSE(fs::exists(root_ / "start/-"));

  o = Start("--pattern ../in/srtio3.cif --probe neutron -o neutron.hkl");
  ASSERT_EQ(o.exit_code, 0) << o.err;
  EXPECT_NE(o.out.find("4912 reflections of srtio3.cif (neutrons) written to "), std::string::npos) << o.out;
  const std::string neutron = ReadAll(root_ / "start/neutron.hkl");
  EXPECT_NE(neutron.find(", neutrons (F in 10^-12 cm, |F|^2 in barn),\n"), std::string::npos);
  EXPECT_NE(neutron, xray);

  o = Start("--pattern ../in/srtio3.cif --hmax 2 -o -");
  ASSERT_EQ(o.exit_code, 0) << o.err;
  // With --hmax 2 each index runs from -2 to 2, which is five values, and 0 0 0 is left out: 125 -
  // 1 = 124. The default count above follows the same rule with 17 values for each index.
  EXPECT_EQ(Reflections(o.out).size(), 124u);  // 5³ − 1

  // Every h k l with d = a / √(h² + k² + l²) ≥ 1 Å, and no other.
  o = Start("--pattern ../in/srtio3.cif --dmin 1 -o -");
  ASSERT_EQ(o.exit_code, 0) << o.err;
  const double a = 3.9051;
  size_t expected = 0;
  // The bounds are wide enough: a / √n ≥ 1 needs n ≤ 3.9051², about 15.2, so no index can go
  // beyond 3.
  for (int h = -4; h <= 4; ++h)
    for (int k = -4; k <= 4; ++k)
      for (int l = -4; l <= 4; ++l) {
        const int n = h * h + k * k + l * l;
        // Testing n > 0 first leaves out 0 0 0 and avoids the division by zero. The bool adds 0 or
        // 1; for 2 2 2, n is 12 and d about 1.127, so it counts.
        expected += n > 0 && a / std::sqrt(n) >= 1;
      }
  const std::vector<std::vector<double>> rows = Reflections(o.out);
  EXPECT_EQ(rows.size(), expected);
  // Column 4 is d. The small allowance covers the rounding of the printed number.
  for (const std::vector<double>& r : rows) EXPECT_GE(r[4], 1 - 1e-5);
}

// A CIF with anisotropic displacements in general positions: the neutron
// pattern written is cif2hkl's, within 0.5 % at every reflection above 1 % of
// the strongest.
TEST_F(PatternCommand, UsesTheAnisotropicDisplacements) {
  const std::string cif = std::string(ORVANTA_SOURCE_DIR) + "/tests/fixtures/cif/monoclinic_aniso.cif";
  // The wavelength of 1.2 given to cif2hkl below reaches down to d = 1.2 / 2 = 0.6. The limit here
  // is set just under that, so rounding at the edge cannot drop a reflection that the other list
  // has.
  CommandRun o = Start("--pattern '" + cif + "' --probe neutron --dmin 0.599 -o -");
  ASSERT_EQ(o.exit_code, 0) << o.err;
  // Keyed by h k l, because the two programs need not list the reflections in the same order.
  std::map<std::tuple<int, int, int>, double> ours;
  for (const std::vector<double>& r : Reflections(o.out))
    ours[{static_cast<int>(r[0]), static_cast<int>(r[1]), static_cast<int>(r[2])}] = r[5];

  const fs::path listed = root_ / "theirs.hkl";
  ASSERT_EQ(testing_support::RunShell("cif2hkl --xtal --mode NUC -l 1.2 -o '" + listed.string() + "' '" + cif + "'")
                .exit_code,
            0);
  std::ifstream in(listed);
  std::vector<std::pair<std::tuple<int, int, int>, double>> theirs;
  double strongest = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    int h, k, l, multiplicity;
    double d, f2;
    // Header lines and lines that do not parse are skipped. Multiplicity and d are read only to
    // reach |F|^2 in the sixth column.
    if (line.starts_with("#") || !(fields >> h >> k >> l >> multiplicity >> d >> f2)) continue;
    theirs.push_back({{h, k, l}, f2});
    strongest = std::max(strongest, f2);
  }
  // Without a minimum, an empty or unreadable list would let the loop below pass with nothing
  // compared.
  ASSERT_GT(theirs.size(), 500u);
  int compared = 0;
  for (const auto& [hkl, f2] : theirs) {
    // If the strongest is 100, reflections under 1 are passed over, and one of 40 may differ by
    // 0.2.
    if (f2 < 0.01 * strongest) continue;
    // Must come before ours[hkl], which would insert a 0 for a missing reflection. The assertion
    // reports it as absent instead.
    ASSERT_EQ(ours.count(hkl), 1u) << std::get<0>(hkl) << " " << std::get<1>(hkl) << " " << std::get<2>(hkl);
    EXPECT_NEAR(ours[hkl], f2, 0.005 * f2) << std::get<0>(hkl) << " " << std::get<1>(hkl) << " " << std::get<2>(hkl);
    ++compared;
  }
  // Guards against a floor that skips nearly everything, which would leave the comparison empty.
  EXPECT_GT(compared, 200);
}

// A quasicrystal model's pattern, by file or by name: the record's indices
// and |F|, then k, |k⊥| and I/I0; "3D Diffraction" reads it back to the
// same reflections as the pattern in memory.
TEST_F(PatternCommand, WritesAModelsPattern) {
  for (const char* name : {"penrose", "ammann-beenker", "icosahedral"}) {
    SCOPED_TRACE(name);
    CommandRun o = Start(std::string("--pattern ") + name + " --kmax 1.5 --imin 0.001 --probe neutron");
    ASSERT_EQ(o.exit_code, 0) << o.err;
    QuasiModel model;
    ASSERT_TRUE(LoadQuasiModel(name, model).ok());
    QuasiPattern want;
    // Computes in memory what the command has just written, so the k limit, intensity limit and
    // probe must stay the same as in the command line above. The scattering table is a
    // default-constructed one, and the neutron pattern has to succeed with it.
    ASSERT_TRUE(ComputeQuasiPattern(model, ScatteringTable{}, Probe::kNeutron, {1.5, 0.001}, 100000, want).ok());
    EXPECT_EQ(o.out, std::to_string(want.reflections.size()) + " reflections of " + name + " (neutrons) written to " +
                         (root_ / "start" / (std::string(name) + ".hkl")).string() + "\n");
    const std::string text = ReadAll(root_ / "start" / (std::string(name) + ".hkl"));
    DiffractionPattern read;
    ASSERT_TRUE(ReadDiffractionPattern(text, name, read).ok());
    const DiffractionPattern memory = AsDiffractionPattern(want);
    ASSERT_EQ(read.lines.size(), memory.lines.size());
    EXPECT_EQ(read.dimension, memory.dimension);
    EXPECT_EQ(read.lattice_matrix, memory.lattice_matrix);
    for (std::size_t i = 0; i < read.lines.size(); ++i) {
      // Compares all six index slots whatever the model's dimension is, so slots a model does not
      // use have to agree as well.
      EXPECT_TRUE(std::equal(read.lines[i].h, read.lines[i].h + 6, memory.lines[i].h)) << "line " << i;
      // There is no tolerance here: F has to come through the text exactly as the in-memory
      // conversion gives it.
      EXPECT_EQ(read.lines[i].f, memory.lines[i].f) << "line " << i;
    }
    // The columns after F: k (1/A), |k⊥| and I/I0 of the first reflection.
    std::istringstream first(text.substr(text.find("[DATA]\n") + 7));
    // Each line holds the indices, then F, three components of k, |k⊥| and I/I0, which makes
    // dimension + 6 columns.
    std::vector<Real> columns(static_cast<std::size_t>(read.dimension) + 6);
    for (Real& c : columns) first >> c;
    const QuasiReflection& r = want.reflections.front();
    // Skips the indices and F. With dimension 6 there are 12 columns: k is in 7 to 9, |k⊥| in 10
    // and I/I0 in 11.
    const std::size_t k = static_cast<std::size_t>(read.dimension) + 1;
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(columns[k + c], r.k[c], 1e-6);
    EXPECT_NEAR(columns[k + 3], std::hypot(r.k_perp[0], r.k_perp[1], r.k_perp[2]), 1e-6);
    // The tolerance scales with the intensity, so a weak first reflection would be checked as
    // strictly as a strong one.
    EXPECT_NEAR(columns[k + 4], r.intensity, 1e-5 * r.intensity);
  }
}

TEST_F(PatternCommand, ErrorsExitWithOneAndWriteNothing) {
  CrystalData data;
  // Asks the reader itself for the message, so the expected text follows any change of wording. It
  // must not be empty, since an empty string is found in any error output and the check would
  // prove nothing.
  const std::string unreadable = ReadCif(bad_cif_, "bad.cif", data).message();
  ASSERT_NE(unreadable, "");
  // Each message is a fragment searched for in the error output. Many cases name keep.hkl as
  // output, so a program that opened its output before checking its arguments would be caught by
  // the changed file. In the last case --kmax and --imin are each within their own range, and only
  // the two together are refused.
  struct Case {
    std::string args, message;
  } cases[] = {
      {"--pattern ../in/srtio3.cif --probe electron -o keep.hkl", "--probe is xray or neutron, not \"electron\""},
      {"--pattern ../in/srtio3.cif --dmin 1 --hmax 2", "--dmin and --hmax: one or the other"},
      {"--pattern ../in/srtio3.cif --dmin 0 -o keep.hkl", "--dmin needs a distance above 0"},
      {"--pattern ../in/srtio3.cif --dmin abc", "--dmin needs a distance above 0 in Angstrom, not \"abc\""},
      {"--pattern ../in/srtio3.cif --hmax 0", "--hmax needs a whole number"},
      {"--pattern ../in/srtio3.cif --probe", "option --probe needs a value"},
      {"--pattern ../in/missing.cif -o keep.hkl", "missing.cif: cannot open !"},
      {"--pattern ../in/bad.cif -o keep.hkl", unreadable},
      {"--pattern ../in/bad.cif", unreadable},
      {"--pattern ../in/srtio3.cif -o nowhere/srtio3.hkl", "cannot write "},
      {"--pattern ../in/srtio3.cif -o ../in/srtio3.cif", "over the CIF"},
      {"--pattern ../in/srtio3.cif --kmax 2 -o keep.hkl", "--kmax, --imin and --edge are for a quasicrystal model"},
      {"--pattern penrose --hmax 2 -o keep.hkl", "--dmin and --hmax are for a CIF"},
      {"--pattern penrose --kmax 0 -o keep.hkl", "--kmax needs a length above 0 and at most 20 1/A, not \"0\""},
      {"--pattern penrose --imin 2 -o keep.hkl", "--imin needs an intensity above 0 and at most 1"},
      {"--pattern icosahedral --edge 0 -o keep.hkl", "--edge needs a length from 0.01 to 100"},
      {"--pattern ../in/none.qc -o keep.hkl", "none.qc"},
      {"--pattern icosahedral --kmax 20 --imin 1e-8 -o keep.hkl", "lattice points to look at; a smaller k range"},
  };
  // Taken once before the loop, so every run is held against the same starting state.
  const std::map<std::string, std::string> before = Files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    CommandRun o = Start(c.args);
    EXPECT_EQ(o.exit_code, 1);
    EXPECT_TRUE(o.err.starts_with("orvanta: ")) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(Files(), before);  // keep.hkl as it was, nothing new
  }
}

}  // namespace
}  // namespace orv

// The shipped operator file data/icosahed.opr: the 60 rotations of the
// icosahedral group as signed permutations of the lattice components in the
// basis of matrix record 13. Both files are read from the source tree, so a
// stray copy in the working folder cannot stand in for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "lattice/matrix_table.h"
#include "model/matrix.h"
#include "model/text_scanner.h"

namespace orv {
namespace {

constexpr const char* kOperatorFile = ORVANTA_SOURCE_DIR "/data/icosahed.opr";
constexpr const char* kShippedTable = ORVANTA_SOURCE_DIR "/data/qmatrix.dat";
constexpr int kIcosahedralRecord = 13;

using Vector6 = std::array<Real, 6>;
using Vector3 = std::array<Real, 3>;

// v'_i = sign[i] · v[source[i]], as an operator text made only of signed letters reads.
struct SignedPermutation {
  std::array<int, 6> source{};
  std::array<int, 6> sign{};
  bool operator<(const SignedPermutation& o) const {
    return std::tie(source, sign) < std::tie(o.source, o.sign);
  }
  bool operator==(const SignedPermutation& o) const = default;
};

// "x,-v,..." → the signed permutation; false unless it is six signed letters, each letter once.
bool ParseSignedPermutation(const std::string& text, SignedPermutation& p) {
  static const std::string kLetters = "xyztuv";
  std::stringstream parts(text);
  std::string part;
  std::array<bool, 6> used{};
  int i = 0;
  while (std::getline(parts, part, ',')) {
    if (i == 6) return false;
    const bool negative = !part.empty() && part[0] == '-';
    const std::string letter = part.substr(negative ? 1 : 0);
    const auto at = letter.size() == 1 ? kLetters.find(letter[0]) : std::string::npos;
    if (at == std::string::npos || used[at]) return false;
    used[at] = true;
    p.source[i] = static_cast<int>(at);
    p.sign[i] = negative ? -1 : 1;
    ++i;
  }
  return i == 6;
}

Vector6 Apply(const SignedPermutation& p, const Vector6& v) {
  Vector6 w{};
  for (int i = 0; i < 6; ++i) w[i] = p.sign[i] * v[p.source[i]];
  return w;
}

// The operator that applies `first`, then `second`.
SignedPermutation Then(const SignedPermutation& first, const SignedPermutation& second) {
  SignedPermutation p;
  for (int i = 0; i < 6; ++i) {
    p.source[i] = first.source[second.source[i]];
    p.sign[i] = second.sign[i] * first.sign[second.source[i]];
  }
  return p;
}

const SignedPermutation kIdentity{{0, 1, 2, 3, 4, 5}, {1, 1, 1, 1, 1, 1}};

class IcosahedralOperators : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(kOperatorFile);
    ASSERT_TRUE(in) << "cannot open " << kOperatorFile;
    ASSERT_TRUE(in >> count);
    std::string rest;
    std::getline(in, rest);
    for (std::string line; std::getline(in, line);) lines.push_back(line);

    std::optional<std::string> table_text = ReadWholeFile(kShippedTable);
    ASSERT_TRUE(table_text) << "cannot open " << kShippedTable;
    MatrixTable table;
    ASSERT_EQ(ReadMatrixRecord(*table_text, kIcosahedralRecord, 1, 1, table).message(), "");
    ASSERT_TRUE(table.symbolic);  // the values carry the scale already; a = 1
    ASSERT_EQ(table.dimension, 6);
    d = table.values;
  }

  std::vector<SignedPermutation> Operators() const {
    std::vector<SignedPermutation> ops;
    for (const std::string& line : lines) {
      SignedPermutation p;
      EXPECT_TRUE(ParseSignedPermutation(line, p)) << line;
      ops.push_back(p);
    }
    return ops;
  }

  // Parallel (first = 0) or perpendicular (first = 3) part: Σ v_i · D[i][first..first + 2].
  Vector3 Project(const Vector6& v, int first) const {
    Vector3 r{};
    for (int i = 0; i < 6; ++i)
      for (int k = 0; k < 3; ++k) r[k] += v[i] * d[i][first + k];
    return r;
  }

  Real Length(const Vector6& v, int first) const {
    const Vector3 r = Project(v, first);
    return std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  }

  // True when p keeps the external and internal length of every probe vector.
  bool KeepsLengths(const SignedPermutation& p, std::string& why) const {
    std::vector<Vector6> probes = {{0.31, -1.7, 2.9, 0.53, -0.83, 1.13}, {1, 2, 3, 4, 5, 6}};
    for (int j = 0; j < 6; ++j) {
      Vector6 e{};
      e[j] = 1;
      probes.push_back(e);
    }
    for (const Vector6& v : probes) {
      const Vector6 w = Apply(p, v);
      for (int first : {0, 3}) {
        if (std::abs(Length(w, first) - Length(v, first)) > 1e-7) {
          why = first == 0 ? "external" : "internal";
          return false;
        }
      }
    }
    return true;
  }

  int count = 0;
  std::vector<std::string> lines;
  Matrix6 d{};
};

TEST_F(IcosahedralOperators, FileHoldsSixtyDistinctSignedPermutationsIdentityFirst) {
  EXPECT_EQ(count, 60);
  ASSERT_EQ(lines.size(), 60u);
  EXPECT_EQ(lines[0], "x,y,z,t,u,v");
  for (const std::string& line : lines) {
    // Six letters and five commas, at most six signs: well inside the 20 characters that count.
    EXPECT_GE(line.size(), 11u) << line;
    EXPECT_LE(line.size(), 17u) << line;
  }
  const std::vector<SignedPermutation> ops = Operators();
  EXPECT_EQ(ops[0], kIdentity);
  EXPECT_EQ(std::set<SignedPermutation>(ops.begin(), ops.end()).size(), ops.size());
}

TEST_F(IcosahedralOperators, FormAGroupUnderComposition) {
  const std::vector<SignedPermutation> ops = Operators();
  const std::set<SignedPermutation> all(ops.begin(), ops.end());
  for (size_t a = 0; a < ops.size(); ++a) {
    bool has_inverse = false;
    for (size_t b = 0; b < ops.size(); ++b) {
      const SignedPermutation ab = Then(ops[a], ops[b]);
      EXPECT_TRUE(all.count(ab)) << lines[a] << " then " << lines[b] << " is not in the file";
      has_inverse = has_inverse || ab == kIdentity;
    }
    EXPECT_TRUE(has_inverse) << lines[a];
  }
}

TEST_F(IcosahedralOperators, KeepLengthsInExternalAndInternalSpace) {
  const std::vector<SignedPermutation> ops = Operators();
  for (size_t k = 0; k < ops.size(); ++k) {
    std::string why;
    EXPECT_TRUE(KeepsLengths(ops[k], why)) << lines[k] << " changes a length in " << why << " space";
  }
}

TEST_F(IcosahedralOperators, LengthCheckRejectsSignedPermutationsOutsideTheGroup) {
  // Signed permutations of the basis that are not icosahedral rotations.
  struct Case { const char* text; } cases[] = {
      {"y,x,z,t,u,v"},    // swaps two neighbours of the pole, keeps the rest
      {"-x,y,z,t,u,v"},   // turns the pole alone
      {"x,y,z,t,v,u"},    // swaps two equatorial vectors
      {"x,y,z,t,u,-v"},   // turns one equatorial vector
  };
  for (const Case& c : cases) {
    SignedPermutation p;
    ASSERT_TRUE(ParseSignedPermutation(c.text, p)) << c.text;
    std::string why;
    EXPECT_FALSE(KeepsLengths(p, why)) << c.text;
  }
}

TEST_F(IcosahedralOperators, WithTheInversionGiveOneHundredTwentyDistinctImages) {
  const Vector6 general = {0.31, -1.7, 2.9, 0.53, -0.83, 1.13};
  std::vector<Vector6> images;
  for (const SignedPermutation& p : Operators()) {
    const Vector6 w = Apply(p, general);
    images.push_back(w);
    Vector6 inverted{};
    for (int i = 0; i < 6; ++i) inverted[i] = -w[i];
    images.push_back(inverted);
  }
  ASSERT_EQ(images.size(), 120u);
  // Distinct within 0.001 in some component, as the symmetry command tells images apart.
  for (size_t a = 0; a < images.size(); ++a)
    for (size_t b = a + 1; b < images.size(); ++b) {
      Real largest = 0;
      for (int i = 0; i < 6; ++i) largest = std::max(largest, std::abs(images[a][i] - images[b][i]));
      EXPECT_GT(largest, 0.001) << "images " << a << " and " << b << " coincide";
    }
}

}  // namespace
}  // namespace orv

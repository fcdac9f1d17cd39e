// The shipped space-group table data/oz.sgr: every record reads the way the
// program reads it, and each setting stands for exactly the operator set of
// tests/fixtures/spacegroups_full.txt (both written by tools/gen_ozsgr.py).
// Operator texts are evaluated here by the reading rules of "Symmetry
// Operation", so a text the program would misread fails the round trip.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/matrix.h"

namespace orv {
namespace {

constexpr const char* kTable = ORVANTA_SOURCE_DIR "/data/oz.sgr";
constexpr const char* kReference = ORVANTA_SOURCE_DIR "/tests/fixtures/spacegroups_full.txt";
constexpr int kDen = 24;  // translations of the reference are in 24ths

// Rotation rows (coefficients −1, 0, 1) and translations in 24ths, reduced mod 1.
using Op = std::array<int, 12>;
using OpSet = std::set<Op>;

struct Record {
  int group = 0, setting = 0, unused = 0, centre = 0, count = 0;
  int keyLine = 0;          // 0-based line number of the key line
  std::string key, description;
  std::vector<std::string> operators;
};

std::vector<std::string> ReadLines(const char* path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The number after the first "#" within the first 20 characters, or 0.
int KeyNumber(const std::string& line) {
  std::string head = line.substr(0, 20);
  size_t hash = head.find('#');
  if (hash == std::string::npos) return 0;
  int number = 0;
  for (size_t i = hash + 1; i < head.size() && std::isdigit(static_cast<unsigned char>(head[i])); ++i)
    number = number * 10 + (head[i] - '0');
  return number;
}

// The program's key test: "#" + number somewhere in the first 20 characters,
// not followed by another digit.
bool MatchesKey(const std::string& line, int number) {
  std::string head = line.substr(0, 20);
  std::string key = "#" + std::to_string(number);
  for (size_t at = head.find(key); at != std::string::npos; at = head.find(key, at + 1)) {
    size_t next = at + key.size();
    if (next >= head.size() || !std::isdigit(static_cast<unsigned char>(head[next]))) return true;
  }
  return false;
}

// Splits the table into records; anything wrong is reported in error.
std::vector<Record> ParseTable(const std::vector<std::string>& lines, std::string& error) {
  std::vector<Record> records;
  size_t i = 0;
  while (i < lines.size() && lines[i].find('#') == std::string::npos) ++i;  // the header
  while (i < lines.size()) {
    Record r;
    r.keyLine = static_cast<int>(i);
    r.key = lines[i];
    r.group = KeyNumber(lines[i]);
    if (r.group == 0) {
      error = "line " + std::to_string(i + 1) + ": no key where a record starts: " + lines[i];
      return records;
    }
    if (i + 2 >= lines.size()) {
      error = "record " + r.key + " is cut short";
      return records;
    }
    std::istringstream parameters(lines[i + 1]);
    if (!(parameters >> r.setting >> r.unused >> r.centre >> r.count)) {
      error = "record " + r.key + ": bad parameter line: " + lines[i + 1];
      return records;
    }
    r.description = lines[i + 2];
    i += 3;
    for (int k = 0; k < r.count; ++k, ++i) {
      if (i >= lines.size()) {
        error = "record " + r.key + " has fewer operator lines than its count";
        return records;
      }
      r.operators.push_back(lines[i]);
    }
    records.push_back(r);
  }
  return records;
}

// The grammar of an operator component: terms [sign] letter or sign digit / digit
// (the first term may leave the sign out), letters x y z, at most one fraction.
bool IsComponent(const std::string& e) {
  size_t i = 0;
  int fractions = 0;
  bool first = true;
  if (e.empty()) return false;
  while (i < e.size()) {
    bool sign = e[i] == '+' || e[i] == '-';
    if (sign) ++i;
    else if (!first) return false;
    if (i >= e.size()) return false;
    if (e[i] == 'x' || e[i] == 'y' || e[i] == 'z') {
      ++i;
    } else if (i + 2 < e.size() && e[i] >= '1' && e[i] <= '9' && e[i + 1] == '/' && e[i + 2] >= '1' &&
               e[i + 2] <= '9') {
      i += 3;
      ++fractions;
    } else {
      return false;
    }
    first = false;
  }
  return fractions <= 1;
}

bool IsOperatorText(const std::string& text) {
  if (text.size() > 20) return false;
  std::vector<std::string> parts;
  std::stringstream s(text);
  for (std::string part; std::getline(s, part, ',');) parts.push_back(part);
  if (parts.size() != 3 || text.back() == ',') return false;
  for (const std::string& part : parts)
    if (!IsComponent(part)) return false;
  return true;
}

struct Evaluated {
  std::array<std::array<int, 3>, 3> rows{};
  std::array<Real, 3> translation{};
};

// An operator text read as the program reads it: letters counted once each,
// "-" directly before a letter negates it, and the translation taken from the
// four-character window around the first "/", trimmed and passed to FractionValue.
Evaluated Evaluate(const std::string& text) {
  Evaluated result;
  std::string s = text + ", ";
  const std::string letters = "xyz";
  for (int i = 0; i < 3; ++i) {
    std::string e;
    size_t comma = s.find(',');
    if (comma != std::string::npos) {
      e = s.substr(0, comma);
      s.erase(0, comma + 1);
    }
    std::string lower = e;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int j = 0; j < 3; ++j) {
      if (lower.find(std::string("-") + letters[j]) != std::string::npos) result.rows[i][j] = -1;
      else if (lower.find(letters[j]) != std::string::npos) result.rows[i][j] = 1;
    }
    size_t slash = e.find('/');
    if (slash != std::string::npos) {
      int p = static_cast<int>(slash) + 1;  // 1-based position of the "/"
      int start = p - 2 < 1 ? 1 : p - 2;
      std::string f = e.substr(start - 1, 4);
      const std::string front = "123456789+-", back = "123456789";
      while (!f.empty() && front.find(f.front()) == std::string::npos) f.erase(0, 1);
      while (!f.empty() && back.find(f.back()) == std::string::npos) f.pop_back();
      result.translation[i] = FractionValue(f);
    }
  }
  return result;
}

int Mod24(int v) { return ((v % kDen) + kDen) % kDen; }

// The operator in 24ths with a centring translation added; false when a
// translation is no whole number of 24ths.
bool ToOp(const Evaluated& e, int sign, const std::array<int, 3>& centring, Op& op) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) op[3 * i + j] = sign * e.rows[i][j];
    Real t = sign * e.translation[i] * kDen;
    if (std::fabs(t - std::round(t)) > 1e-9) return false;
    op[9 + i] = Mod24(static_cast<int>(std::lround(t)) + centring[i]);
  }
  return true;
}

// The lattice symbol is the first letter of the Hermann-Mauguin symbol after
// "H-M: "; rhombohedral axes (":R") are primitive.
std::vector<std::array<int, 3>> Centring(const std::string& description) {
  std::vector<std::array<int, 3>> c = {{0, 0, 0}};
  const std::string tag = "H-M: ";
  size_t at = description.find(tag);
  if (at == std::string::npos || at + tag.size() >= description.size()) return {};
  std::string symbol = description.substr(at + tag.size(), description.find("Hall:") - at - tag.size());
  switch (symbol[0]) {
    case 'P': break;
    case 'A': c.push_back({0, 12, 12}); break;
    case 'B': c.push_back({12, 0, 12}); break;
    case 'C': c.push_back({12, 12, 0}); break;
    case 'I': c.push_back({12, 12, 12}); break;
    case 'F': c.insert(c.end(), {{0, 12, 12}, {12, 0, 12}, {12, 12, 0}}); break;
    case 'R':
      if (symbol.find(":R") == std::string::npos) c.insert(c.end(), {{16, 8, 8}, {8, 16, 16}});
      break;
    default: return {};
  }
  return c;
}

// The complete operator set a record stands for, as the program would apply it
// (operators, their negations under the centre flag) with the lattice's centring.
bool Expand(const Record& r, OpSet& ops) {
  auto centring = Centring(r.description);
  if (centring.empty()) return false;
  for (const std::string& text : r.operators) {
    Evaluated e = Evaluate(text);
    for (int sign : {1, -1}) {
      if (sign == -1 && r.centre != 1) continue;
      for (const auto& c : centring) {
        Op op;
        if (!ToOp(e, sign, c, op)) return false;
        ops.insert(op);
      }
    }
  }
  return true;
}

std::map<std::pair<int, int>, OpSet> ReadReference() {
  std::map<std::pair<int, int>, OpSet> reference;
  std::ifstream in(kReference);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("setting ", 0) != 0) continue;
    std::istringstream head(line.substr(8));
    int group = 0, setting = 0, count = 0;
    head >> group >> setting >> count;
    OpSet& ops = reference[{group, setting}];
    for (int k = 0; k < count && std::getline(in, line); ++k) {
      std::istringstream row(line);
      Op op{};
      for (int& v : op) row >> v;
      ops.insert(op);
    }
  }
  return reference;
}

class OzSgrTable : public ::testing::Test {
 protected:
  void SetUp() override {
    lines_ = ReadLines(kTable);
    ASSERT_FALSE(lines_.empty()) << "cannot read " << kTable;
    std::string error;
    records_ = ParseTable(lines_, error);
    ASSERT_EQ(error, "");
  }
  const Record* Find(int group, int setting) const {
    for (const Record& r : records_)
      if (r.group == group && r.setting == setting) return &r;
    return nullptr;
  }
  std::vector<std::string> lines_;
  std::vector<Record> records_;
};

TEST(OzSgrReading, OperatorTextsEvaluateByTheProgramsRules) {
  struct Case {
    const char* text;
    std::array<std::array<int, 3>, 3> rows;
    std::array<Real, 3> translation;
  };
  const Case cases[] = {
      {"x,y,z", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {0, 0, 0}},
      {"-y,x-y,z+1/3", {{{0, -1, 0}, {1, -1, 0}, {0, 0, 1}}}, {0, 0, 1.0 / 3}},
      {"-x+1/2,y+3/4,1/2-z", {{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}}, {0.5, 0.75, 0.5}},
      {"x-1/4,-z,y", {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}}, {-0.25, 0, 0}},
      {"x+11/12,y+1,2z", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {11, 0, 0}},  // misread texts
  };
  for (const Case& c : cases) {
    Evaluated e = Evaluate(c.text);
    EXPECT_EQ(e.rows, c.rows) << c.text;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(e.translation[i], c.translation[i], 1e-12) << c.text;
  }
  EXPECT_TRUE(IsOperatorText("-x+y+1/6,1/2-z,y"));
  for (const char* bad : {"x,y", "x,y,z,", "x+11/12,y,z", "x,y,z+1", "2x,y,z", "x,y,z+1/2+1/2", "x,,z",
                          "x+1/2,-y+1/2,-z+1/2,t"})
    EXPECT_FALSE(IsOperatorText(bad)) << bad;
}

TEST_F(OzSgrTable, EveryRecordIsWellFormed) {
  std::set<int> groups;
  int previousGroup = 0, previousSetting = 0;
  for (const Record& r : records_) {
    SCOPED_TRACE(r.key);
    EXPECT_TRUE(r.group >= 1 && r.group <= 230);
    EXPECT_NE(r.key.find("#" + std::to_string(r.group)), std::string::npos);
    // Groups in order, settings 1, 2, ... within a group.
    if (r.group == previousGroup) EXPECT_EQ(r.setting, previousSetting + 1);
    else EXPECT_TRUE(r.group == previousGroup + 1 && r.setting == 1);
    previousGroup = r.group;
    previousSetting = r.setting;
    groups.insert(r.group);
    EXPECT_TRUE(r.centre == 0 || r.centre == 1);
    EXPECT_TRUE(r.count >= 1 && r.count <= 48);
    EXPECT_EQ(r.description.find('#'), std::string::npos);
    EXPECT_FALSE(Centring(r.description).empty()) << r.description;
    EXPECT_EQ(r.operators.front(), "x,y,z");
    for (const std::string& text : r.operators) EXPECT_TRUE(IsOperatorText(text)) << '"' << text << '"';
    std::set<std::string> distinct(r.operators.begin(), r.operators.end());
    EXPECT_EQ(distinct.size(), r.operators.size());
  }
  EXPECT_EQ(groups.size(), 230u);
  EXPECT_EQ(previousGroup, 230);
}

TEST_F(OzSgrTable, EverySettingExpandsToTheFullOperatorSet) {
  auto reference = ReadReference();
  ASSERT_FALSE(reference.empty()) << "cannot read " << kReference;
  std::set<std::pair<int, int>> seen;
  for (const Record& r : records_) {
    SCOPED_TRACE(r.key + " setting " + std::to_string(r.setting));
    seen.insert({r.group, r.setting});
    auto wanted = reference.find({r.group, r.setting});
    ASSERT_NE(wanted, reference.end());
    OpSet ops;
    ASSERT_TRUE(Expand(r, ops));
    EXPECT_TRUE(ops == wanted->second) << ops.size() << " operators, " << wanted->second.size() << " wanted";
    // Nothing is listed twice, not even up to centring or inversion.
    const size_t images = r.operators.size() * (r.centre ? 2 : 1) * Centring(r.description).size();
    EXPECT_EQ(images, wanted->second.size());
  }
  for (const auto& [key, ops] : reference) EXPECT_TRUE(seen.count(key)) << key.first << " setting " << key.second;
}

TEST_F(OzSgrTable, Fm3mMakes48ImagesOfAGeneralPoint) {
  const Record* r = Find(225, 1);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->centre, 1);
  const std::array<Real, 3> source = {0.1, 0.2, 0.3};
  std::vector<std::array<Real, 3>> images;
  for (const std::string& text : r->operators) {
    Evaluated e = Evaluate(text);
    for (int sign : {1, -1}) {
      std::array<Real, 3> w{};
      for (int i = 0; i < 3; ++i) {
        w[i] = e.translation[i];
        for (int j = 0; j < 3; ++j) w[i] += e.rows[i][j] * source[j];
        w[i] *= sign;
      }
      bool known = false;
      for (const auto& u : images)
        known = known || (std::fabs(u[0] - w[0]) < 0.001 && std::fabs(u[1] - w[1]) < 0.001 &&
                          std::fabs(u[2] - w[2]) < 0.001);
      if (!known) images.push_back(w);
    }
  }
  EXPECT_EQ(images.size(), 48u);
}

// The key test must not let "#2" stand for "#20" or "#225": every key line
// answers to its own group number and to no other.
TEST_F(OzSgrTable, KeysMatchOnlyTheirOwnGroup) {
  for (const Record& r : records_)
    for (int number = 1; number <= 230; ++number)
      EXPECT_EQ(MatchesKey(r.key, number), number == r.group) << r.key << " against #" << number;
  EXPECT_FALSE(MatchesKey("#20 C2221", 2));
  EXPECT_FALSE(MatchesKey("#225 Fm-3m", 2));
  EXPECT_TRUE(MatchesKey("#2 P-1", 2));
}

// Scanning the file the way the program does (key line, parameter line, and
// on a wrong setting go on with the next line) lands on each record itself.
TEST_F(OzSgrTable, ScanFindsEverySettingAndNoMissingOne) {
  auto scan = [this](int group, int setting) -> int {
    for (size_t i = 0; i + 1 < lines_.size(); ++i) {
      if (!MatchesKey(lines_[i], group)) continue;
      std::istringstream parameters(lines_[i + 1]);
      int s = 0;
      parameters >> s;
      if (s == setting) return static_cast<int>(i);
    }
    return -1;
  };
  for (const Record& r : records_) EXPECT_EQ(scan(r.group, r.setting), r.keyLine) << r.key << " " << r.setting;
  // A setting one past the last of group 1 or 2 is not found, even where a group
  // whose number starts with the same digit has it (14 and 15 have 9 and more).
  for (int group : {1, 2}) {
    int beyond = 0;
    for (const Record& r : records_)
      if (r.group == group) beyond = r.setting + 1;
    const std::string prefix = std::to_string(group);
    bool inLaterGroup = false;
    for (const Record& r : records_)
      inLaterGroup = inLaterGroup || (r.group != group && std::to_string(r.group).rfind(prefix, 0) == 0 &&
                                      r.setting == beyond);
    if (group == 1) {
      ASSERT_TRUE(inLaterGroup);
    }
    EXPECT_EQ(scan(group, beyond), -1) << group;
  }
  EXPECT_EQ(scan(225, 2), -1);
}

}  // namespace
}  // namespace orv

// Reading one record of the matrix table, and the values of symbolic entries.
#include "lattice/matrix_table.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

#include "model/numbers.h"
#include "model/text_scanner.h"
#include "platform/paths.h"

namespace orv {

namespace {

constexpr size_t kRowTextLength = 255;  // longer symbolic row lines are cut here

std::string RemoveBlanks(std::string_view text) {
  std::string out;
  for (char ch : text)
    if (ch != ' ') out += ch;
  return out;
}

// The decimal value of the text with its blanks removed; 0 when it is not a number.
Real TextValue(std::string_view text) { return RealOfText(RemoveBlanks(text)); }

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The next whole line (a carriage return at its end dropped); false at the end
// of the text, as a line reader sees it.
bool NextLine(TextScanner& in, std::string_view& line) {
  if (in.AtEnd()) return false;
  line = in.ReadLine();
  return true;
}

template <typename... Parts>
Refusal RecordRefusal(int number, const Parts&... what) {
  return Refuse("Matrix #", number, " ", what...);
}

// Splits a symbolic row line into n entries; missing entries are empty.
std::array<std::string, 6> SplitRow(std::string row, int n) {
  std::array<std::string, 6> entries;
  if (row.size() > kRowTextLength) row.resize(kRowTextLength);
  size_t pos = 0;
  for (int j = 0; j < n; ++j) {
    while (pos < row.size() && row[pos] == ' ') ++pos;
    size_t end = row.find(' ', pos);
    if (end == std::string::npos) end = row.size();
    entries[j] = row.substr(pos, end - pos);
    pos = end;
  }
  return entries;
}

// θ of the symbols sK and cK; 0 for a code that has none.
Real AngleOf(int angle_code) {
  switch (angle_code) {
    case 1:
    case 10: return 2 * std::numbers::pi / 5;
    case 8: return 2 * std::numbers::pi / 8;
    case 12: return 2 * std::numbers::pi / 12;
    default: return 0;
  }
}

bool IsAngleCode(int code) { return code == 1 || code == 8 || code == 10 || code == 12; }

// What a token of a symbolic entry does to the value.
enum class TokenAction { kTau, kSin, kCos, kDivideSt, kDivideCt, kTimesSt, kTimesCt, kDivideA, kTimesC, kMinusOne, kNegate };

struct Token {
  std::string text;
  TokenAction action;
  int k = 0;  // the multiple of θ for kSin and kCos
};

// The tokens in the order they are tried: a longer name before any shorter
// name it contains ("s12" before "s1", "/st" before "st").
std::vector<Token> MakeTokens() {
  std::vector<Token> tokens{{"tau", TokenAction::kTau}};
  for (auto [letter, action] : {std::pair{'s', TokenAction::kSin}, std::pair{'c', TokenAction::kCos}}) {
    std::vector<int> order{0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 1};
    for (int k : order) tokens.push_back({std::string(1, letter) + std::to_string(k), action, k});
  }
  tokens.push_back({"/st", TokenAction::kDivideSt});
  tokens.push_back({"/ct", TokenAction::kDivideCt});
  tokens.push_back({"st", TokenAction::kTimesSt});
  tokens.push_back({"ct", TokenAction::kTimesCt});
  tokens.push_back({"/a", TokenAction::kDivideA});
  tokens.push_back({"c", TokenAction::kTimesC});
  tokens.push_back({"-1", TokenAction::kMinusOne});
  tokens.push_back({"-", TokenAction::kNegate});
  return tokens;
}

const std::vector<Token>& Tokens() {
  static const std::vector<Token> tokens = MakeTokens();
  return tokens;
}

// Removes the first occurrence of token from entry; false when there is none.
bool ConsumeToken(std::string& entry, const std::string& token) {
  size_t at = entry.find(token);
  if (at == std::string::npos) return false;
  entry.erase(at, token.size());
  return true;
}

}  // namespace

Real SinMultiple(int k, int angle_code) { return std::sin(k * AngleOf(angle_code)); }

Real CosMultiple(int k, int angle_code) { return std::cos(k * AngleOf(angle_code)); }

Real ScaleFactorOf(std::string_view text) {
  if (Contains(text, "st")) return kSinArctan2;
  if (Contains(text, "ct")) return kCosArctan2;
  return TextValue(text);
}

Real EvaluateSymbolicEntry(std::string entry, int angle_code, Real ratio_a, Real ratio_c) {
  if (!Contains(entry, "tau") && !Contains(entry, "s") && !Contains(entry, "c")) return TextValue(entry);
  Real v = 1;
  for (const Token& token : Tokens()) {
    if (!ConsumeToken(entry, token.text)) continue;
    switch (token.action) {
      case TokenAction::kTau: v = kTau; break;
      case TokenAction::kSin: v = SinMultiple(token.k, angle_code); break;
      case TokenAction::kCos: v = CosMultiple(token.k, angle_code); break;
      case TokenAction::kDivideSt: v /= kSinArctan2; break;
      case TokenAction::kDivideCt: v /= kCosArctan2; break;
      case TokenAction::kTimesSt: v *= kSinArctan2; break;
      case TokenAction::kTimesCt: v *= kCosArctan2; break;
      case TokenAction::kDivideA: v = ratio_a == 0 ? 0 : v / ratio_a; break;
      case TokenAction::kTimesC: v *= ratio_c; break;
      case TokenAction::kMinusOne: v -= 1; break;
      case TokenAction::kNegate: v = -v; break;
    }
  }
  return v;
}

// A refusal leaves the table as it was: the record is read into a copy.
// A numeric record never uses θ, so its angle code is not checked.
// A word of the table as a message quotes it: at most 20 characters.
static std::string Shown(std::string_view word) {
  return word.size() > 20 ? std::string(word.substr(0, 20)) + "..." : std::string(word);
}

Refusal ReadMatrixRecord(std::string_view table_text, int number, Real a, Real c, MatrixTable& table) {
  // Words are parted by blanks, tabs and line ends only: another control byte
  // belongs to its word, as it always has.
  TextScanner text(table_text, 0, TextScanner::Separators::kBlankTab);
  const std::string key = "#" + std::to_string(number) + " ";
  std::string_view line;
  do {
    if (!NextLine(text, line)) return RecordRefusal(number, "not found in qmatrix.dat !");
  } while (!line.starts_with(key));

  const Refusal incomplete = RecordRefusal(number, "in qmatrix.dat is incomplete !");
  MatrixTable next = table;
  std::string_view description, dimension_word, code_word;
  if (!NextLine(text, description) || !text.ReadWord(dimension_word) || !text.ReadWord(code_word)) return incomplete;
  next.symbolic = Contains(description, "symbolic") || Contains(description, "SYMBOLIC");
  next.dimension = IntOfText(dimension_word);
  next.angle_code = IntOfText(code_word);
  next.scale = ScaleFactorOf(text.ReadLine());
  const int n = next.dimension;
  if (n < 3 || n > 6) return RecordRefusal(number, "has dimension ", Shown(dimension_word), ", not 3 to 6 !");

  if (!next.symbolic) {
    // Free format: line ends separate numbers, the rest of a row line is ignored.
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        std::string_view word;
        if (!text.ReadWord(word)) return incomplete;
        next.values[i][j] = RealOfText(word);
      }
      text.SkipLine();
    }
    table = next;
    return {};
  }

  if (!IsAngleCode(next.angle_code))
    return RecordRefusal(number, "has the unknown angle code ", Shown(code_word), " !");
  if (n == 5) {
    next.ratio_a = a;
    next.ratio_c = c;
  }
  for (int i = 0; i < n; ++i) {
    std::string_view row;
    if (!NextLine(text, row)) return incomplete;
    std::array<std::string, 6> entries = SplitRow(std::string(row), n);
    for (int j = 0; j < n; ++j) next.entries[i][j] = entries[j];
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      next.values[i][j] =
          EvaluateSymbolicEntry(next.entries[i][j], next.angle_code, next.ratio_a, next.ratio_c) * next.scale;
  table = next;
  return {};
}

Refusal ReadMatrixRecordFile(int number, Real a, Real c, MatrixTable& table) {
  std::string path = FindDataFile("qmatrix.dat");
  if (path.empty()) return Refuse("qmatrix.dat not found !");
  std::optional<std::string> text = ReadWholeFile(path);
  if (!text) return Refuse("qmatrix.dat not found !");
  return ReadMatrixRecord(*text, number, a, c, table);
}

}  // namespace orv

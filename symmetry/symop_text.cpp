#include "symmetry/symop_text.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace orv {

namespace {

constexpr std::size_t kShownLength = 60;  // how much of a long operator a message repeats

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

// Digits with at most one decimal point ("1", "0.5", ".25", "2."); false when none.
bool ReadDecimal(std::string_view s, std::size_t& at, Real& value) {
  const std::size_t start = at;
  bool digits = false, point = false;
  while (at < s.size() && (Digit(s[at]) || (s[at] == '.' && !point))) {
    if (s[at] == '.') point = true;
    else digits = true;
    ++at;
  }
  if (!digits) {
    at = start;
    return false;
  }
  value = std::strtod(std::string(s.substr(start, at - start)).c_str(), nullptr);  // overflow: infinity
  return true;
}

class ComponentReader {
 public:
  ComponentReader(std::string_view text, std::string_view shown) : s_(text), shown_(shown) {}

  // Reads the component into row and shift.
  Refusal Read(Real (&row)[3], Real& shift) {
    SkipBlanks();
    if (at_ == s_.size()) return Fail("has an empty part");
    bool first = true;
    while (at_ < s_.size()) {
      Real sign = 1;
      if (s_[at_] == '+' || s_[at_] == '-') {
        sign = s_[at_] == '-' ? -1 : 1;
        ++at_;
        SkipBlanks();
      } else if (!first) {
        return Unexpected();
      }
      first = false;
      if (at_ == s_.size()) return Fail("ends in a sign");
      if (int letter = Letter(s_[at_]); letter >= 0) {
        if (row[letter] != 0) return Fail("names ", "xyz"[letter], " twice in a part");
        row[letter] = sign;
        ++at_;
      } else {
        Real number = 0;
        if (Refusal refusal = ReadNumber(number)) return refusal;
        shift += sign * number;
      }
      SkipBlanks();
    }
    return {};
  }

 private:
  static int Letter(char c) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'x' && lower <= 'z' ? lower - 'x' : -1;
  }

  // A decimal or a fraction of decimals ("1/2", "0.5", "1 / 3").
  Refusal ReadNumber(Real& number) {
    if (!ReadDecimal(s_, at_, number)) return Unexpected();
    SkipBlanks();
    if (at_ < s_.size() && s_[at_] == '/') {
      ++at_;
      SkipBlanks();
      Real denominator = 0;
      if (!ReadDecimal(s_, at_, denominator)) return Unexpected();
      if (denominator == 0) return Fail("divides by 0");
      number /= denominator;
      SkipBlanks();
    }
    if (at_ < s_.size() && Letter(s_[at_]) >= 0) return Fail("puts a factor before a letter");
    return {};
  }

  void SkipBlanks() {
    while (at_ < s_.size() && Blank(s_[at_])) ++at_;
  }
  Refusal Unexpected() { return Fail("holds '", s_[at_], "'"); }
  template <typename... Parts>
  Refusal Fail(const Parts&... parts) {
    return Refuse("operator '", shown_, "' ", parts...);
  }

  std::string_view s_;
  std::string_view shown_;
  std::size_t at_ = 0;
};

Real Determinant(const Real (&m)[3][3]) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

}  // namespace

Refusal ParseSymop(std::string_view text, SymOp& op) {
  op = SymOp{};
  std::string_view shown = text;
  while (!shown.empty() && Blank(shown.front())) shown.remove_prefix(1);
  while (!shown.empty() && Blank(shown.back())) shown.remove_suffix(1);
  std::string shown_text(shown.substr(0, kShownLength));
  if (shown.size() > kShownLength) shown_text += "...";

  std::string_view parts[3];
  int count = 0;
  std::size_t begin = 0;
  for (std::size_t at = 0; at <= text.size(); ++at) {
    if (at < text.size() && text[at] != ',') continue;
    if (count < 3) parts[count] = text.substr(begin, at - begin);
    ++count;
    begin = at + 1;
  }
  if (count != 3) return Refuse("operator '", shown_text, "' has ", count, " parts");
  for (int i = 0; i < 3; ++i) {
    ComponentReader reader(parts[i], shown_text);
    if (Refusal refusal = reader.Read(op.rot[i], op.shift[i])) return refusal;
    if (!std::isfinite(op.shift[i])) return Refuse("operator '", shown_text, "' has a number out of range");
  }
  if (std::fabs(std::fabs(Determinant(op.rot)) - 1) > 1e-9)
    return Refuse("operator '", shown_text, "' is not a symmetry operation");
  return {};
}

}  // namespace orv

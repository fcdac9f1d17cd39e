#include "model/numbers.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace orv {

int Nearest(Real v) {
  // nearbyint rounds in the default mode: to nearest, a half to even.
  Real r = std::nearbyint(v);
  if (!(r > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (!(r < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(r);
}

std::string Fixed(Real v, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 30) decimals = 30;
  if (width < 0) width = 0;
  if (width > 255) width = 255;
  char buf[400];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
  // A number that rounds to zero is written without a sign ("0.00", not
  // "-0.00"), in the same width.
  if (buf[std::strspn(buf, " -0.")] == '\0') std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, 0.0);
  return buf;
}

static std::string TrimLeft(std::string s) {
  size_t i = s.find_first_not_of(' ');
  return i == std::string::npos ? std::string() : s.substr(i);
}

std::string IntToTextBare(int n) { return std::to_string(n); }
std::string IntToText(int n) { return IntToTextBare(n) + " "; }
std::string RealToTextBare(Real x, int width, int decimals) { return TrimLeft(Fixed(x, width, decimals)); }
std::string RealToText(Real x, int width, int decimals) { return RealToTextBare(x, width, decimals) + " "; }

static std::string_view SkipBlanks(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  return t.substr(i);
}

int IntOfText(std::string_view text) {
  std::string_view t = SkipBlanks(text);
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  int base = 10;
  if (!t.empty() && t[0] == '$') {
    base = 16;
    t.remove_prefix(1);
  }
  if (t.empty()) return 0;
  long long value = 0;
  for (char ch : t) {
    int digit;
    if (ch >= '0' && ch <= '9') digit = ch - '0';
    else if (base == 16 && ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
    else if (base == 16 && ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
    else return 0;
    value = value * base + digit;
    if (value > 2147483648LL) return 0;  // out of range counts as not a number
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) return 0;
  return static_cast<int>(value);
}

Real RealOfText(std::string_view text) {
  std::string t(SkipBlanks(text));
  if (t.empty()) return 0;
  // Only plain decimal notation: digits, one point, optional sign and exponent.
  size_t i = 0;
  if (t[i] == '+' || t[i] == '-') ++i;
  size_t digits = 0;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) { ++i; ++digits; }
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) { ++i; ++digits; }
  }
  if (digits == 0) return 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t exp_digits = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) { ++i; ++exp_digits; }
    if (exp_digits == 0) return 0;
  }
  if (i != t.size()) return 0;
  Real v = std::strtod(t.c_str(), nullptr);
  return std::isfinite(v) ? v : 0;
}

}  // namespace orv

#include "model/numbers.h"

#include <cctype>
#include <charconv>
#include <cstdint>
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

// The common case: up to 6 decimals of a number under 2^42 in units of the
// last decimal, away from a rounding tie; elsewhere printf decides the rounding.
int FastFixed(char* buf, Real v, int width, int decimals) {
  static constexpr Real kScale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
  if (decimals < 0 || decimals > 6 || width > 24) return 0;
  // v times a power of ten up to 10^6 is off from the exact product by half
  // a unit in its last place at most, under 2^-12 below 2^42; a thousandth
  // or more away from a half, both round alike.
  const Real scaled = v * kScale[decimals];
  if (!(std::fabs(scaled) < 4398046511104.0)) return 0;  // 2^42, and no NaN
  const int64_t toward_zero = static_cast<int64_t>(scaled);  // exact below 2^42
  const Real floor = static_cast<Real>(toward_zero - (toward_zero > scaled ? 1 : 0));
  const Real fraction = scaled - floor;
  if (std::fabs(fraction - 0.5) < 1e-3) return 0;
  const Real rounded = fraction > 0.5 ? floor + 1 : floor;
  uint64_t units = static_cast<uint64_t>(std::fabs(rounded));
  // The digits from the last, two at a time, and at least one before the point.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  char digits[24];
  char* const end = digits + sizeof digits;
  char* first = end;
  while (units >= 100) {
    first -= 2;
    std::memcpy(first, kPairs + 2 * (units % 100), 2);
    units /= 100;
  }
  if (units >= 10) {
    first -= 2;
    std::memcpy(first, kPairs + 2 * units, 2);
  } else {
    *--first = static_cast<char>('0' + units);
  }
  while (end - first <= decimals) *--first = '0';
  const int n = static_cast<int>(end - first);
  const bool negative = rounded < 0;  // one that rounds to zero has no sign
  const int length = n + (decimals > 0 ? 1 : 0) + (negative ? 1 : 0);
  int p = 0;
  while (p < width - length) buf[p++] = ' ';
  if (negative) buf[p++] = '-';
  for (const char* d = first; d != end; ++d) {  // a few bytes: no call to memcpy
    if (d == end - decimals) buf[p++] = '.';
    buf[p++] = *d;
  }
  return p;
}

void AppendFixed(std::string& out, Real v, int width, int decimals) {
  char buf[32];
  if (const int length = FastFixed(buf, v, width, decimals)) out.append(buf, static_cast<std::size_t>(length));
  else out += Fixed(v, width, decimals);
}

void AppendInt(std::string& out, int n) {
  char buf[16];
  const auto result = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, result.ptr);
}

std::string Fixed(Real v, int width, int decimals) {
  if (decimals >= 0 && decimals <= 30 && width >= 0 && width <= 255) {
    char buf[32];
    if (const int length = FastFixed(buf, v, width, decimals)) return std::string(buf, static_cast<std::size_t>(length));
  }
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

#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace orv {
namespace {

// 0x01..0x1F: the graphic characters the screen font draws for control codes.
constexpr char16_t kLow[] =
    u"☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
// 0x80..0xFF.
constexpr char16_t kHigh[] =
    u"ÇüéâäàåçêëèïîìÄÅ"
    u"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    u"áíóúñÑªº¿⌐¬½¼¡«»"
    u"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    u"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    u"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    u"αßΓπΣσµτΦΘΩδ∞φε∩"
    u"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
static_assert(sizeof(kLow) / sizeof(char16_t) == 32, "31 codes and the terminator");
static_assert(sizeof(kHigh) / sizeof(char16_t) == 129, "128 codes and the terminator");

// Look-alikes people type that have no code of their own.
constexpr std::pair<char32_t, uint8_t> kAliases[] = {
    {0x212B, 0x8F},  // ANGSTROM SIGN → Å
    {0x03B2, 0xE1},  // Greek beta → ß, as the font draws it
    {0x03BC, 0xE6},  // Greek mu → µ
    {0x2126, 0xEA},  // OHM SIGN → Ω
    {0x2211, 0xE4},  // N-ARY SUMMATION → Σ
    {0x2205, 0xED},  // EMPTY SET → φ
    {0x2208, 0xEE},  // ELEMENT OF → ε
};

// (character, byte) for every byte above 0x7F and the graphic control codes,
// sorted by character for lookup.
using ReverseTable = std::array<std::pair<char32_t, uint8_t>, 31 + 1 + 128>;

ReverseTable MakeReverseTable() {
  ReverseTable table{};
  size_t n = 0;
  for (int b = 1; b < 0x20; ++b) table[n++] = {kLow[b - 1], uint8_t(b)};
  table[n++] = {0x2302, 0x7F};
  for (int b = 0x80; b < 0x100; ++b) table[n++] = {kHigh[b - 0x80], uint8_t(b)};
  std::sort(table.begin(), table.end());
  return table;
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t byte) {
  if (byte == 0) return U' ';
  if (byte < 0x20) return kLow[byte - 1];
  if (byte == 0x7F) return 0x2302;  // ⌂
  if (byte < 0x80) return byte;
  return kHigh[byte - 0x80];
}

int UnicodeToCp437(char32_t ch) {
  if (ch < 0x80) return int(ch);
  static const ReverseTable table = MakeReverseTable();
  auto it = std::lower_bound(table.begin(), table.end(), std::make_pair(ch, uint8_t(0)));
  if (it != table.end() && it->first == ch) return it->second;
  for (const auto& [alias, byte] : kAliases)
    if (alias == ch) return byte;
  return -1;
}

char32_t NextUtf8(std::string_view text, size_t& pos) {
  const auto byte = [&](size_t i) { return uint8_t(text[i]); };
  uint8_t lead = byte(pos++);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || lead >= 0xF8) return 0xFFFD;
  char32_t ch = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    if (pos >= text.size() || (byte(pos) & 0xC0) != 0x80) return 0xFFFD;
    ch = (ch << 6) | (byte(pos++) & 0x3F);
  }
  return ch;
}

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += char(ch);
  } else if (ch < 0x800) {
    out += char(0xC0 | (ch >> 6));
    out += char(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += char(0xE0 | (ch >> 12));
    out += char(0x80 | ((ch >> 6) & 0x3F));
    out += char(0x80 | (ch & 0x3F));
  } else {
    out += char(0xF0 | (ch >> 18));
    out += char(0x80 | ((ch >> 12) & 0x3F));
    out += char(0x80 | ((ch >> 6) & 0x3F));
    out += char(0x80 | (ch & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) AppendUtf8(out, Cp437ToUnicode(uint8_t(c)));
  return out;
}

std::string Utf8ToCp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    int byte = UnicodeToCp437(NextUtf8(text, pos));
    if (byte >= 0) out += char(byte);
  }
  return out;
}

}  // namespace orv

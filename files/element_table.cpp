#include "files/element_table.h"

#include <cctype>
#include <cmath>

#include "model/text_scanner.h"

namespace orv {

namespace {

bool Letters(std::string_view word) {
  for (char c : word)
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  return true;
}

// "#RRGGBB" as 0xRRGGBB; −1 for anything else.
int32_t HexColour(std::string_view word) {
  if (word.size() != 7 || word[0] != '#') return -1;
  int32_t rgb = 0;
  for (char c : word.substr(1)) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return -1;
    rgb = rgb * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
  }
  return rgb;
}

// What may follow the radius, each column optional from the right: the van
// der Waals radius, the figure colour and the electronegativity.
Refusal ReadOptionalColumns(TextScanner& in, ElementStyle& style) {
  if (in.OnlyBlanksLeft()) return {};
  if (!in.ReadReal(style.vdw_radius) || !(style.vdw_radius > 0 && style.vdw_radius <= kMaxCovalentRadius))
    return Refuse("van der Waals radius not above 0 and at most 5");
  if (in.OnlyBlanksLeft()) return {};
  std::string_view word;
  if (!in.ReadWord(word) || (style.figure_rgb = HexColour(word)) < 0) return Refuse("colour not #RRGGBB");
  if (in.OnlyBlanksLeft()) return {};
  if (!in.ReadReal(style.electronegativity) || !(style.electronegativity >= 0 && style.electronegativity <= 5))
    return Refuse("electronegativity not 0 to 5");
  if (!in.OnlyBlanksLeft()) return Refuse("more than six columns");
  return {};
}

}  // namespace

Refusal ReadElementTable(std::string_view text, std::string_view name, ElementTable& out) {
  ElementTable table;
  TextScanner lines(text);
  for (int number = 1; !lines.AtEnd(); ++number) {
    const std::string_view line = lines.ReadLine();
    if (CommentOrBlankLine(line)) continue;
    auto fail = [&](const auto&... what) { return Refuse(name, ": line ", number, ": ", what..., " !"); };
    TextScanner in(line);
    std::string_view symbol;
    int colour = 0;
    Real radius = 0;
    if (!in.ReadWord(symbol) || symbol.size() > 3 || !Letters(symbol)) return fail("no element symbol");
    if (!in.ReadInt(colour) || !in.ReadReal(radius)) return fail("not a symbol, a colour and a radius");
    if (colour < 0 || colour > 15) return fail("colour ", colour, ", not 0 to 15");
    if (!(radius > 0 && radius <= kMaxCovalentRadius)) return fail("radius not above 0 and at most 5");
    ElementStyle style{std::string(symbol), colour, radius};
    if (Refusal refused = ReadOptionalColumns(in, style)) return fail(refused.message());
    if (table.Find(symbol)) return fail(symbol, " again");
    if (static_cast<int>(table.elements.size()) == kMaxElements)
      return fail("more than ", kMaxElements, " elements");
    table.elements.push_back(std::move(style));
  }
  if (table.elements.empty()) return Refuse(name, ": no elements !");
  out = std::move(table);
  return {};
}

}  // namespace orv

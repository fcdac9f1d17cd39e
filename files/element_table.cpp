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
    if (!in.ReadInt(colour) || !in.ReadReal(radius) || !in.OnlyBlanksLeft())
      return fail("not a symbol, a colour and a radius");
    if (colour < 0 || colour > 15) return fail("colour ", colour, ", not 0 to 15");
    if (!(radius > 0 && radius <= kMaxCovalentRadius)) return fail("radius not above 0 and at most 5");
    if (table.Find(symbol)) return fail(symbol, " again");
    if (static_cast<int>(table.elements.size()) == kMaxElements)
      return fail("more than ", kMaxElements, " elements");
    table.elements.push_back({std::string(symbol), colour, radius});
  }
  if (table.elements.empty()) return Refuse(name, ": no elements !");
  out = std::move(table);
  return {};
}

}  // namespace orv

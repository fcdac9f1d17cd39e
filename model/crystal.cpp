#include "model/crystal.h"

#include <cctype>
#include <string>

namespace orv {

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// A charge written after an element symbol, in the table's form: "2-" of
// "O2-" and of "O-2", "1-" of "Cl-", "3+" of "Fe+3"; "" when the rest is
// no charge (nothing, "h" of "Oh", "1" of "O1").
std::string ChargeOf(std::string_view rest) {
  int digit = 0;
  char sign = 0;
  for (char ch : rest) {
    if (ch >= '1' && ch <= '9' && digit == 0) digit = ch - '0';
    else if ((ch == '+' || ch == '-') && sign == 0) sign = ch;
    else return "";
  }
  if (sign == 0) return "";
  return std::string(1, static_cast<char>('0' + (digit == 0 ? 1 : digit))) + sign;
}

}  // namespace

const ScatteringFactor* ScatteringTable::Find(std::string_view symbol) const {
  for (const ScatteringFactor& f : factors)
    if (SameLetters(f.symbol, symbol)) return &f;
  return nullptr;
}

const ScatteringFactor* ScatteringTable::FindForSite(const AtomSite& site) const {
  std::string_view type = site.type_symbol;
  if (type.size() > site.element.size() && SameLetters(type.substr(0, site.element.size()), site.element)) {
    const std::string charge = ChargeOf(type.substr(site.element.size()));
    if (!charge.empty())
      if (const ScatteringFactor* ion = Find(site.element + charge)) return ion;
  }
  return Find(site.element);
}

const ElementStyle* ElementTable::Find(std::string_view symbol) const {
  for (const ElementStyle& e : elements)
    if (SameLetters(e.symbol, symbol)) return &e;
  return nullptr;
}

}  // namespace orv

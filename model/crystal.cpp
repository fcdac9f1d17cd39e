#include "model/crystal.h"

#include <cctype>

namespace orv {

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

const ElementStyle* ElementTable::Find(std::string_view symbol) const {
  for (const ElementStyle& e : elements)
    if (SameLetters(e.symbol, symbol)) return &e;
  return nullptr;
}

}  // namespace orv

#include "files/scattering_table.h"

#include <cctype>
#include <cmath>

#include "model/text_scanner.h"

namespace orv {

namespace {

// "Si", "Si4+", "O2-": one or two letters, then optionally a digit and a sign.
bool ElementOrIon(std::string_view word) {
  std::size_t n = 0;
  while (n < word.size() && std::isalpha(static_cast<unsigned char>(word[n]))) ++n;
  if (n == 0 || n > 2) return false;
  if (n == word.size()) return true;
  return word.size() == n + 2 && word[n] >= '1' && word[n] <= '9' && (word[n + 1] == '+' || word[n + 1] == '-');
}

bool Usable(Real v) { return std::isfinite(v) && std::fabs(v) <= kMaxScatteringCoefficient; }

}  // namespace

Refusal ReadScatteringTable(std::string_view text, std::string_view name, ScatteringTable& out) {
  ScatteringTable table;
  TextScanner lines(text);
  for (int number = 1; !lines.AtEnd(); ++number) {
    const std::string_view line = lines.ReadLine();
    if (CommentOrBlankLine(line)) continue;
    auto fail = [&](const auto&... what) { return Refuse(name, ": line ", number, ": ", what..., " !"); };
    TextScanner in(line);
    std::string_view symbol;
    if (!in.ReadWord(symbol) || !ElementOrIon(symbol)) return fail("no element or ion symbol");
    ScatteringFactor f;
    f.symbol = std::string(symbol);
    bool ok = true;
    for (int i = 0; i < 4 && ok; ++i) ok = in.ReadReal(f.a[i]) && in.ReadReal(f.b[i]);
    ok = ok && in.ReadReal(f.c);
    std::string_view unknown;
    if (ok && in.ReadReal(f.neutron_length)) f.neutron_known = true;
    else ok = ok && in.ReadWord(unknown) && unknown == "?";
    if (!ok || !in.OnlyBlanksLeft()) return fail("not a symbol, nine coefficients and a length");
    bool usable = Usable(f.c) && Usable(f.neutron_length);
    for (int i = 0; i < 4; ++i) usable = usable && Usable(f.a[i]) && Usable(f.b[i]);
    if (!usable) return fail("a coefficient beyond ", kMaxScatteringCoefficient);
    if (table.Find(symbol)) return fail(symbol, " again");
    if (static_cast<int>(table.factors.size()) == kMaxScatteringFactors)
      return fail("more than ", kMaxScatteringFactors, " elements and ions");
    table.factors.push_back(std::move(f));
  }
  if (table.factors.empty()) return Refuse(name, ": no elements !");
  out = std::move(table);
  return {};
}

}  // namespace orv

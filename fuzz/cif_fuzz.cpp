// CIFs: any text is read or refused without a crash, a leak or a runaway
// allocation. What is read stays within the reader's limits: at most
// kMaxVectorNumber sites with finite coordinates, at most kMaxCifOperators
// operators, no kept text longer than kMaxCifTextLength, a cell of positive
// lengths and angles below 180 degrees, a space-group number 0 or 1 to 230.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/cif_file.h"

namespace {

void CheckText(const std::string& text) {
  if (text.size() > orv::kMaxCifTextLength) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  orv::CrystalData crystal;
  crystal.block = "untouched";
  if (orv::ReadCif(text, "fuzz.cif", crystal)) {
    if (crystal.block != "untouched" || !crystal.sites.empty()) __builtin_trap();
    return 0;
  }
  const orv::CrystalCell& c = crystal.cell;
  for (double length : {c.a, c.b, c.c})
    if (!(length > 0) || !std::isfinite(length)) __builtin_trap();
  for (double angle : {c.alpha, c.beta, c.gamma})
    if (!(angle > 0 && angle < 180)) __builtin_trap();
  if (crystal.it_number < 0 || crystal.it_number > 230) __builtin_trap();
  if (crystal.sites.empty() || crystal.sites.size() > static_cast<size_t>(orv::kMaxVectorNumber)) __builtin_trap();
  if (crystal.symops.size() > static_cast<size_t>(orv::kMaxCifOperators)) __builtin_trap();
  for (const std::string& op : crystal.symops) CheckText(op);
  for (const std::string* t : {&crystal.block, &crystal.hall_symbol, &crystal.hm_symbol, &crystal.formula, &crystal.name})
    CheckText(*t);
  for (const orv::AtomSite& site : crystal.sites) {
    CheckText(site.label);
    CheckText(site.type_symbol);
    if (site.element.size() > 2) __builtin_trap();
    for (double v : {site.x, site.y, site.z, site.occupancy, site.b_iso})
      if (!std::isfinite(v)) __builtin_trap();
    if (const auto& u = site.u_aniso)
      for (double v : {u->u11, u->u22, u->u33, u->u12, u->u13, u->u23})
        if (!std::isfinite(v)) __builtin_trap();
  }
  return 0;
}

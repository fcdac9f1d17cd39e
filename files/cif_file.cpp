// Reading a CIF with the CIF API: its parser calls back for each data block,
// loop packet and item; the reader keeps the items it knows, per block, and
// stops at the end of the first block that has atom sites. Of the library's
// own copy of the CIF only the blocks and loop headers are recorded.
#include "files/cif_file.h"

#include <cif.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/types.h"
#include "platform/cp437.h"

namespace orv {
namespace {

// The items the reader keeps; the site fields come last.
enum Field {
  kCellA, kCellB, kCellC, kCellAlpha, kCellBeta, kCellGamma,
  kHallNew, kHallOld, kHmNew, kHmOld, kNumberNew, kNumberOld,
  kFormula, kMineralName, kCommonName, kSymopNew, kSymopOld,
  kLabel, kTypeSymbol, kFractX, kFractY, kFractZ, kOccupancy, kBIso, kUIso, kAdpTypeNew, kAdpTypeOld,
  // The aniso loop: a label, then U^ij, B^ij or β^ij, each in the order 11 22 33 12 13 23.
  kAnisoLabel, kU11, kB11 = kU11 + 6, kBeta11 = kB11 + 6,
  kFieldCount = kBeta11 + 6
};
constexpr int kFirstSiteField = kLabel;
constexpr int kFirstAnisoField = kAnisoLabel;
constexpr int kSiteFieldCount = kFieldCount - kFirstSiteField;

struct Tag {
  std::string_view name;  // lower case
  Field field;
};
constexpr Tag kTags[] = {
    {"_cell_length_a", kCellA},
    {"_cell_length_b", kCellB},
    {"_cell_length_c", kCellC},
    {"_cell_angle_alpha", kCellAlpha},
    {"_cell_angle_beta", kCellBeta},
    {"_cell_angle_gamma", kCellGamma},
    {"_space_group_name_hall", kHallNew},
    {"_symmetry_space_group_name_hall", kHallOld},
    {"_space_group_name_h-m_alt", kHmNew},
    {"_symmetry_space_group_name_h-m", kHmOld},
    {"_space_group_it_number", kNumberNew},
    {"_symmetry_int_tables_number", kNumberOld},
    {"_chemical_formula_sum", kFormula},
    {"_chemical_name_mineral", kMineralName},
    {"_chemical_name_common", kCommonName},
    {"_space_group_symop_operation_xyz", kSymopNew},
    {"_symmetry_equiv_pos_as_xyz", kSymopOld},
    {"_atom_site_label", kLabel},
    {"_atom_site_type_symbol", kTypeSymbol},
    {"_atom_site_fract_x", kFractX},
    {"_atom_site_fract_y", kFractY},
    {"_atom_site_fract_z", kFractZ},
    {"_atom_site_occupancy", kOccupancy},
    {"_atom_site_b_iso_or_equiv", kBIso},
    {"_atom_site_u_iso_or_equiv", kUIso},
    {"_atom_site_adp_type", kAdpTypeNew},
    {"_atom_site_thermal_displace_type", kAdpTypeOld},
    {"_atom_site_aniso_label", kAnisoLabel},
    {"_atom_site_aniso_u_11", Field(kU11)},      {"_atom_site_aniso_u_22", Field(kU11 + 1)},
    {"_atom_site_aniso_u_33", Field(kU11 + 2)},  {"_atom_site_aniso_u_12", Field(kU11 + 3)},
    {"_atom_site_aniso_u_13", Field(kU11 + 4)},  {"_atom_site_aniso_u_23", Field(kU11 + 5)},
    {"_atom_site_aniso_b_11", kB11},             {"_atom_site_aniso_b_22", Field(kB11 + 1)},
    {"_atom_site_aniso_b_33", Field(kB11 + 2)},  {"_atom_site_aniso_b_12", Field(kB11 + 3)},
    {"_atom_site_aniso_b_13", Field(kB11 + 4)},  {"_atom_site_aniso_b_23", Field(kB11 + 5)},
    {"_atom_site_aniso_beta_11", kBeta11},       {"_atom_site_aniso_beta_22", Field(kBeta11 + 1)},
    {"_atom_site_aniso_beta_33", Field(kBeta11 + 2)}, {"_atom_site_aniso_beta_12", Field(kBeta11 + 3)},
    {"_atom_site_aniso_beta_13", Field(kBeta11 + 4)}, {"_atom_site_aniso_beta_23", Field(kBeta11 + 5)},
};

// The field of a data name in any letter case; nullopt for the others.
std::optional<Field> FieldOf(const UChar* name) {
  constexpr std::size_t kLongest = 40;
  char lower[kLongest];
  std::size_t n = 0;
  for (; name[n] != 0; ++n) {
    if (n == kLongest || name[n] >= 128) return std::nullopt;
    const char c = static_cast<char>(name[n]);
    lower[n] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  const std::string_view key(lower, n);
  for (const Tag& tag : kTags)
    if (tag.name == key) return tag.field;
  return std::nullopt;
}

// One value as the reader keeps it.
struct Value {
  bool known = false;    // false for "?" and "."
  bool numeric = false;  // a finite number, its standard uncertainty dropped
  double number = 0;
  std::string text;      // code page 437, blank runs made one blank, at most kMaxCifTextLength
  bool cut = false;      // the text was longer
};

// The code page 437 text of a UTF-16 string with each run of blanks, tabs and
// line ends made one blank and none at either end ('?' for a character code
// page 437 lacks), cut at kMaxCifTextLength.
std::string Cp437Text(const UChar* u, bool& cut) {
  std::string out;
  bool blank = false;
  for (std::size_t i = 0; u[i] != 0; ++i) {
    char32_t ch = u[i];
    if (ch >= 0xD800 && ch < 0xDC00 && u[i + 1] >= 0xDC00 && u[i + 1] < 0xE000) {
      ch = 0x10000 + ((ch - 0xD800) << 10) + (u[i + 1] - 0xDC00);
      ++i;
    }
    if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') {
      blank = !out.empty();
      continue;
    }
    if (out.size() + (blank ? 2 : 1) > kMaxCifTextLength) {
      cut = true;
      break;
    }
    if (blank) out += ' ';
    blank = false;
    const int code = UnicodeToCp437(ch);
    out += code > 0 ? static_cast<char>(code) : '?';
  }
  return out;
}

Value ReadValue(cif_value_tp* value) {
  Value out;
  const cif_kind_tp kind = cif_value_kind(value);
  if (kind == CIF_NA_KIND || kind == CIF_UNK_KIND) return out;
  out.known = true;
  if (kind == CIF_LIST_KIND || kind == CIF_TABLE_KIND) {  // CIF 2.0: neither a text nor a number
    out.text = kind == CIF_LIST_KIND ? "[...]" : "{...}";
    return out;
  }
  UChar* text = nullptr;
  if (cif_value_get_text(value, &text) == CIF_OK && text != nullptr) out.text = Cp437Text(text, out.cut);
  std::free(text);
  if (out.text == "?" || out.text == ".") {  // quoted, but meant the same
    out.known = false;
    return out;
  }
  double number = 0;
  if (cif_value_get_number(value, &number) == CIF_OK && std::isfinite(number)) {
    out.numeric = true;
    out.number = number;
  }
  return out;
}

using SiteValues = std::array<std::optional<Value>, kSiteFieldCount>;

// A row of the aniso loop as written: six numbers in one of its three forms.
enum class AnisoForm { kU, kB, kBeta };
struct AnisoRow {
  std::string label;
  AnisoForm form = AnisoForm::kU;
  Real v[6] = {};  // 11 22 33 12 13 23
};

// What the parse has found so far.
struct Reader {
  explicit Reader(const std::string& file_name) : name(file_name) {}
  const std::string& name;
  Refusal refusal;
  bool done = false;  // `block` is the first block with atom sites, complete
  // The block being read.
  CrystalData block;
  std::array<std::optional<Value>, kFirstSiteField> items;
  std::vector<std::string> symops_new, symops_old;
  std::vector<AnisoRow> aniso_rows;
  std::vector<bool> isotropic_type;  // of each site: its adp type is Uiso or Biso
  SiteValues packet, single;  // the loop packet being read; the site items outside loops
  bool in_packet = false;
  size_t line = 0;  // of the last data name

  void StartBlock(std::string block_name) {
    block = CrystalData{};
    block.block = std::move(block_name);
    items = {};
    symops_new.clear();
    symops_old.clear();
    aniso_rows.clear();
    isotropic_type.clear();
    packet = single = {};
    in_packet = false;
  }
};

// Errors the parser recovers from well, and which real files have: a bare
// value beginning with "[", "]" or "$" (CIF 1.1) is taken as it stands, an
// overlong line is read whole, a byte that is no character of the encoding
// or a control character is replaced or kept (they are met in names and
// remarks), a missing blank is assumed, a quote left open ends at the end of
// its line, a stray first character and a CIF 2.0 file in another encoding
// than UTF-8 are read on, a text field used as a table key is read as one.
// Every other error refuses the file.
bool Recoverable(int code) {
  switch (code) {
    case CIF_INVALID_BARE_VALUE:
    case CIF_OVERLENGTH_LINE:
    case CIF_INVALID_CHAR:
    case CIF_UNMAPPED_CHAR:
    case CIF_DISALLOWED_CHAR:
    case CIF_MISSING_SPACE:
    case CIF_MISSING_ENDQUOTE:
    case CIF_DISALLOWED_INITIAL_CHAR:
    case CIF_WRONG_ENCODING:
    case CIF_MISQUOTED_KEY:
      return true;
    default:
      return false;
  }
}

std::string_view ErrorText(int code) {
  switch (code) {
    case CIF_DUP_BLOCKCODE: return "data block name given twice";
    case CIF_INVALID_BLOCKCODE: return "bad data block name";
    case CIF_DUP_FRAMECODE: return "save frame name given twice";
    case CIF_INVALID_FRAMECODE: return "bad save frame name";
    case CIF_EMPTY_LOOP: return "loop without values";
    case CIF_DUP_ITEMNAME: return "data name given twice";
    case CIF_INVALID_ITEMNAME: return "bad data name";
    case CIF_PARTIAL_PACKET: return "loop values do not fill its rows";
    case CIF_UNCLOSED_TEXT: return "text field not closed";
    case CIF_NO_BLOCK_HEADER: return "text before the first data block";
    case CIF_FRAME_NOT_ALLOWED: return "save frame not allowed";
    case CIF_NO_FRAME_TERM:
    case CIF_EOF_IN_FRAME: return "save frame not closed";
    case CIF_UNEXPECTED_TERM: return "save_ outside a save frame";
    case CIF_RESERVED_WORD: return "reserved word as a value";
    case CIF_MISSING_VALUE: return "data name without a value";
    case CIF_UNEXPECTED_VALUE: return "value without a data name";
    case CIF_UNEXPECTED_DELIM: return "closing bracket outside a list or table";
    case CIF_MISSING_DELIM: return "list or table not closed";
    case CIF_MISSING_KEY:
    case CIF_UNQUOTED_KEY:
    case CIF_NULL_KEY: return "bad table key";
    default: return "not a CIF";
  }
}

// Keeps the first error that refuses the file. The parse goes on with the
// parser's recovery until a handler stops it: stopped here, on some errors
// (a data name given twice) the parser loses memory.
int OnError(int code, size_t line, size_t, const UChar*, size_t, void* context) {
  Reader& r = *static_cast<Reader*>(context);
  if (!Recoverable(code) && !r.refusal) r.refusal = Refuse(r.name, ": line ", line, ": ", ErrorText(code), " !");
  return CIF_OK;
}

// The element a type symbol or label begins with: one letter, and the next
// when it is lower case ("Fe2a" → "Fe", "O2-" → "O", "CA1" → "C").
std::string ElementOf(std::string_view s) {
  auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
  auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
  if (s.empty() || !(upper(s[0]) || lower(s[0]))) return "";
  std::string element(1, upper(s[0]) ? s[0] : static_cast<char>(s[0] - 'a' + 'A'));
  if (s.size() > 1 && lower(s[1])) element += s[1];
  return element;
}

// A site as its loop packet (or the single items) gives it.
Refusal AddSite(Reader& r, const SiteValues& values) {
  auto text = [&](Field f) {
    const std::optional<Value>& v = values[f - kFirstSiteField];
    return v && v->known ? v->text : std::string();
  };
  AtomSite site;
  site.label = text(kLabel);
  site.type_symbol = text(kTypeSymbol);
  site.element = ElementOf(site.type_symbol);
  if (site.element.empty()) site.element = ElementOf(site.label);
  const std::string who = site.label.empty() ? std::to_string(r.block.sites.size() + 1) : site.label.substr(0, 20);
  // Sets *number from the field; false for a value that is there and no number.
  auto number = [&](Field f, Real* number) {
    const std::optional<Value>& v = values[f - kFirstSiteField];
    if (!v || !v->known) return true;
    if (!v->numeric) return false;
    *number = v->number;
    return true;
  };
  for (Field f : {kFractX, kFractY, kFractZ})
    if (const std::optional<Value>& v = values[f - kFirstSiteField]; !v || !v->known)
      return Refuse(r.name, ": site ", who, " has no coordinates !");
  if (!number(kFractX, &site.x) || !number(kFractY, &site.y) || !number(kFractZ, &site.z))
    return Refuse(r.name, ": site ", who, ": a coordinate is not a number !");
  if (!number(kOccupancy, &site.occupancy)) return Refuse(r.name, ": site ", who, ": occupancy is not a number !");
  Real u = 0;
  if (!number(kBIso, &site.b_iso) || !number(kUIso, &u))
    return Refuse(r.name, ": site ", who, ": B or U is not a number !");
  const std::optional<Value>& b = values[kBIso - kFirstSiteField];
  if (!(b && b->known)) site.b_iso = 8 * std::numbers::pi * std::numbers::pi * u;
  if (r.block.sites.size() >= static_cast<std::size_t>(kMaxVectorNumber))
    return Refuse(r.name, ": more than ", kMaxVectorNumber, " atom sites !");
  std::string adp_type = text(kAdpTypeNew);
  if (adp_type.empty()) adp_type = text(kAdpTypeOld);
  for (char& c : adp_type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  r.isotropic_type.push_back(adp_type == "uiso" || adp_type == "biso");
  r.block.sites.push_back(std::move(site));
  return {};
}

// A row of the aniso loop, or the aniso items of a site's own packet (whose
// label is then the site's). Of the three forms the first with a value is
// taken; a row with a component unknown or missing gives no tensor.
Refusal AddAnisoRow(Reader& r, const SiteValues& values, const std::string& site_label) {
  auto value = [&](int f) -> const std::optional<Value>& { return values[f - kFirstSiteField]; };
  AnisoRow row;
  const std::optional<Value>& label = value(kAnisoLabel);
  row.label = label && label->known ? label->text : site_label;
  if (row.label.empty()) return {};  // belongs to no site
  const std::string who = row.label.substr(0, 20);
  int first = -1;
  for (int f : {kU11, kB11, kBeta11})
    for (int i = 0; i < 6 && first < 0; ++i)
      if (value(f + i)) first = f;
  if (first < 0) return {};
  for (int i = 0; i < 6; ++i) {
    const std::optional<Value>& v = value(first + i);
    if (!v || !v->known) return {};
    if (!v->numeric) return Refuse(r.name, ": site ", who, ": anisotropic displacement is not a number !");
    row.v[i] = v->number;
  }
  row.form = first == kU11 ? AnisoForm::kU : first == kB11 ? AnisoForm::kB : AnisoForm::kBeta;
  if (r.aniso_rows.size() >= static_cast<std::size_t>(kMaxVectorNumber))
    return Refuse(r.name, ": more than ", kMaxVectorNumber, " anisotropic displacements !");
  r.aniso_rows.push_back(std::move(row));
  return {};
}

// A loop packet, or the site items outside loops: a site, an aniso row, or both.
Refusal AddPacket(Reader& r, const SiteValues& values) {
  auto any = [&](int from, int to) {
    return std::any_of(values.begin() + (from - kFirstSiteField), values.begin() + (to - kFirstSiteField),
                       [](const auto& v) { return v.has_value(); });
  };
  std::string label;
  if (any(kFirstSiteField, kFirstAnisoField)) {
    if (const std::optional<Value>& v = values[kLabel - kFirstSiteField]; v && v->known) label = v->text;
    if (Refusal refusal = AddSite(r, values)) return refusal;
  }
  if (any(kFirstAnisoField, kFieldCount)) return AddAnisoRow(r, values, label);
  return {};
}

// Each site whose adp type is not Uiso or Biso takes the first aniso row of its label.
Refusal AttachAnisoRows(Reader& r) {
  if (r.aniso_rows.empty()) return {};
  Real star[3] = {};
  if (!ReciprocalLengths(r.block.cell, star)) return Refuse(r.name, ": the cell gives no lattice !");
  std::unordered_map<std::string_view, const AnisoRow*> by_label;
  for (const AnisoRow& row : r.aniso_rows) by_label.emplace(row.label, &row);
  for (std::size_t s = 0; s < r.block.sites.size(); ++s) {
    AtomSite& site = r.block.sites[s];
    const auto found = by_label.find(site.label);
    if (found == by_label.end() || r.isotropic_type[s]) continue;
    const AnisoRow& row = *found->second;
    AnisotropicU u{row.v[0], row.v[1], row.v[2], row.v[3], row.v[4], row.v[5]};
    if (row.form == AnisoForm::kB) u = AnisotropicUOfB(row.v);
    if (row.form == AnisoForm::kBeta) u = AnisotropicUOfBeta(row.v, star);
    for (Real v : {u.u11, u.u22, u.u33, u.u12, u.u13, u.u23})
      if (!std::isfinite(v))
        return Refuse(r.name, ": site ", site.label.substr(0, 20), ": anisotropic displacement out of range !");
    site.u_aniso = u;
  }
  return {};
}

// The cell, the symmetry and the names of the block, once its end is read.
Refusal FinishBlock(Reader& r) {
  static constexpr std::string_view kCellNames[] = {"length a", "length b", "length c",
                                                    "angle alpha", "angle beta", "angle gamma"};
  Real* cell[] = {&r.block.cell.a, &r.block.cell.b, &r.block.cell.c,
                  &r.block.cell.alpha, &r.block.cell.beta, &r.block.cell.gamma};
  bool any_cell = false;
  for (int f = kCellA; f <= kCellGamma; ++f) any_cell = any_cell || (r.items[f] && r.items[f]->known);
  if (!any_cell) return Refuse(r.name, ": no cell !");
  for (int f = kCellA; f <= kCellGamma; ++f) {
    const std::optional<Value>& v = r.items[f];
    if (!v || !v->known) return Refuse(r.name, ": no cell ", kCellNames[f], " !");
    if (!v->numeric || v->number <= 0) return Refuse(r.name, ": cell ", kCellNames[f], " is not a positive number !");
    if (f >= kCellAlpha && v->number >= 180)
      return Refuse(r.name, ": cell ", kCellNames[f], " is not below 180 degrees !");
    *cell[f] = v->number;
  }
  auto text = [&](Field newer, Field older) {
    for (Field f : {newer, older})
      if (r.items[f] && r.items[f]->known) return r.items[f]->text;
    return std::string();
  };
  if (Refusal refusal = AttachAnisoRows(r)) return refusal;
  r.block.symops = std::move(r.symops_new.empty() ? r.symops_old : r.symops_new);
  r.block.hall_symbol = text(kHallNew, kHallOld);
  r.block.hm_symbol = text(kHmNew, kHmOld);
  r.block.formula = text(kFormula, kFormula);
  r.block.name = text(kMineralName, kCommonName);
  for (Field f : {kNumberNew, kNumberOld}) {
    const std::optional<Value>& v = r.items[f];
    if (!v || !v->known) continue;
    if (!v->numeric || v->number != std::floor(v->number) || v->number < 1 || v->number > 230)
      return Refuse(r.name, ": space group number is not one of 1 to 230 !");
    r.block.it_number = static_cast<int>(v->number);
    break;
  }
  return {};
}

// The handlers' answers: go on, or stop the parse (the reader then holds
// the refusal or the block).
constexpr int kGoOn = CIF_TRAVERSE_CONTINUE;
constexpr int kStop = CIF_CLIENT_ERROR;
constexpr int kSkip = CIF_TRAVERSE_SKIP_CURRENT;  // read, but not recorded

int OnBlockStart(cif_container_tp* block, void* context) {
  Reader& r = *static_cast<Reader*>(context);
  if (r.refusal) return kStop;
  UChar* code = nullptr;
  std::string name;
  if (block != nullptr && cif_container_get_code(block, &code) == CIF_OK && code != nullptr) {
    bool cut = false;
    name = Cp437Text(code, cut);
  }
  std::free(code);
  r.StartBlock(std::move(name));
  return kGoOn;
}

int OnBlockEnd(cif_container_tp*, void* context) {
  Reader& r = *static_cast<Reader*>(context);
  if (r.refusal) return kStop;
  if ((r.refusal = AddPacket(r, r.single))) return kStop;
  if (r.block.sites.empty()) return kGoOn;
  r.refusal = FinishBlock(r);
  r.done = !r.refusal;
  return kStop;  // the first block with atom sites is the one
}

// Save frames belong to dictionaries; a data block's frames are passed over.
int OnFrameStart(cif_container_tp*, void*) { return kSkip; }

int OnPacketStart(cif_packet_tp*, void* context) {
  Reader& r = *static_cast<Reader*>(context);
  if (r.refusal) return kStop;
  r.packet = {};
  r.in_packet = true;
  return kGoOn;
}

int OnPacketEnd(cif_packet_tp*, void* context) {
  Reader& r = *static_cast<Reader*>(context);
  if (r.refusal) return kStop;
  r.in_packet = false;
  if ((r.refusal = AddPacket(r, r.packet))) return kStop;
  return kSkip;
}

// The data names' lines, for the reader's own messages.
void OnDataName(size_t line, size_t, const UChar*, size_t, void* context) {
  static_cast<Reader*>(context)->line = line;
}

// Items are not recorded in the library's copy of the CIF either (storing a
// CIF 2.0 list of a hundred values there never ends), so the library sees no
// data name given twice outside a loop: the reader checks its own.
int OnItem(UChar* name, cif_value_tp* value, void* context) {
  Reader& r = *static_cast<Reader*>(context);
  if (r.refusal) return kStop;
  const std::optional<Field> field = name != nullptr && value != nullptr ? FieldOf(name) : std::nullopt;
  if (!field) return kSkip;
  Value v = ReadValue(value);
  auto twice = [&] {
    r.refusal = Refuse(r.name, ": line ", r.line, ": ", ErrorText(CIF_DUP_ITEMNAME), " !");
    return kStop;
  };
  if (*field >= kFirstSiteField) {
    std::optional<Value>& slot = (r.in_packet ? r.packet : r.single)[*field - kFirstSiteField];
    if (slot && !r.in_packet) return twice();
    slot = std::move(v);
  } else if (*field == kSymopNew || *field == kSymopOld) {
    if (!v.known) return kSkip;
    std::vector<std::string>& list = *field == kSymopNew ? r.symops_new : r.symops_old;
    if (v.cut) r.refusal = Refuse(r.name, ": operator ", list.size() + 1, " is longer than ", kMaxCifTextLength, " characters !");
    else if (list.size() >= static_cast<std::size_t>(kMaxCifOperators))
      r.refusal = Refuse(r.name, ": more than ", kMaxCifOperators, " operators !");
    if (r.refusal) return kStop;
    list.push_back(std::move(v.text));
  } else if (!r.items[*field]) {
    r.items[*field] = std::move(v);
  } else if (!r.in_packet) {
    return twice();
  }
  return kSkip;
}

// The parser reads a CIF 2.0 list or table by recursion, one level of the
// stack for each one open: a text that leaves more than this many open at
// once is refused before it is read. Every bracket counts, quoted or in any
// encoding; only a made-up file comes near.
constexpr int kMaxOpenLists = 1000;

bool TooDeep(std::string_view text) {
  int open = 0;
  for (char c : text) {
    if (c == '[' || c == '{') {
      if (++open > kMaxOpenLists) return true;
    } else if ((c == ']' || c == '}') && open > 0) {
      --open;
    }
  }
  return false;
}

}  // namespace

Refusal ReadCif(std::string_view text, const std::string& name, CrystalData& out) {
  // The parser's reading of CR line ends is unsound near the end of the
  // text (a stray character after the last value, or its last character
  // twice): every CR LF and CR becomes LF, and a missing final line end is
  // added, before it reads.
  std::string lines;
  if (text.find('\r') != std::string_view::npos || text.empty() || text.back() != '\n') {
    lines.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '\r') lines += text[i];
      else if (i + 1 == text.size() || text[i + 1] != '\n') lines += '\n';
    }
    if (lines.empty() || lines.back() != '\n') lines += '\n';
    text = lines;
  }
  if (TooDeep(text)) return Refuse(name, ": more than ", kMaxOpenLists, " lists or tables open at once !");
  Reader reader(name);
  cif_handler_tp handler{};
  handler.handle_block_start = OnBlockStart;
  handler.handle_block_end = OnBlockEnd;
  handler.handle_frame_start = OnFrameStart;
  handler.handle_packet_start = OnPacketStart;
  handler.handle_packet_end = OnPacketEnd;
  handler.handle_item = OnItem;
  struct cif_parse_opts_s* options = nullptr;
  if (cif_parse_options_create(&options) != CIF_OK) return Refuse(name, ": cannot open !");
  options->handler = &handler;
  options->error_callback = OnError;
  options->dataname_callback = OnDataName;
  options->user_data = &reader;
  options->default_encoding_name = "UTF-8";  // a CIF 1.1 without a byte-order mark, whatever the locale
  FILE* stream = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
  int code = CIF_ERROR;
  if (stream != nullptr) {
    cif_tp* cif = nullptr;
    code = cif_parse(stream, options, &cif);
    if (cif != nullptr && cif_destroy(cif) != CIF_OK) code = CIF_ERROR;
    std::fclose(stream);
  }
  std::free(options);
  if (stream == nullptr) return Refuse(name, ": cannot open !");
  if (reader.refusal) return reader.refusal;
  if (reader.done) {
    out = std::move(reader.block);
    return {};
  }
  if (code != CIF_OK) return Refuse(name, ": not a CIF (error ", code, ") !");
  return Refuse(name, ": no atom sites !");
}

}  // namespace orv

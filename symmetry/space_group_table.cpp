#include "symmetry/space_group_table.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "model/text_scanner.h"

namespace orv {

namespace {

constexpr int kMaxRecordOperators = 96;  // no record lists more than 48
constexpr Real kShiftTolerance = 1e-3;   // decimals as files write them ("0.3333")

using Translation = std::array<Real, 3>;

// The centring translations of a lattice letter, the null one first.
std::vector<Translation> Centring(char letter) {
  const Real h = 0.5, t = 1.0 / 3, u = 2.0 / 3;
  switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'A': return {{0, 0, 0}, {0, h, h}};
    case 'B': return {{0, 0, 0}, {h, 0, h}};
    case 'C': return {{0, 0, 0}, {h, h, 0}};
    case 'I': return {{0, 0, 0}, {h, h, h}};
    case 'F': return {{0, 0, 0}, {0, h, h}, {h, 0, h}, {h, h, 0}};
    case 'R': return {{0, 0, 0}, {u, t, t}, {t, u, u}};
    case 'S': return {{0, 0, 0}, {t, t, u}, {u, u, t}};
    case 'T': return {{0, 0, 0}, {t, u, t}, {u, t, u}};
    default: return {{0, 0, 0}};
  }
}

// The lattice letter: the Hall symbol's (after its sign), else the H-M symbol's.
char LatticeLetter(const SpaceGroupRecord& r) {
  for (const std::string& symbol : {r.hall, r.hm})
    for (char c : symbol)
      if (std::isalpha(static_cast<unsigned char>(c))) return c;
  return 'P';
}

Real Reduced(Real v) {
  Real f = v - std::floor(v);
  return f >= 1 ? 0 : f;
}

std::string Trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return std::string(s);
}

// "H-M: F m -3 m   Hall: -F 4 2 3" into its two symbols.
void ReadDescription(std::string_view line, SpaceGroupRecord& r) {
  const std::size_t hm = line.find("H-M:"), hall = line.find("Hall:");
  if (hm != std::string_view::npos)
    r.hm = Trimmed(line.substr(hm + 4, hall != std::string_view::npos && hall > hm ? hall - hm - 4 : line.npos));
  if (hall != std::string_view::npos) r.hall = Trimmed(line.substr(hall + 5));
}

bool KeyLine(std::string_view line, int& group) {
  std::size_t at = 0;
  while (at < line.size() && line[at] == ' ') ++at;
  if (at >= line.size() || line[at] != '#') return false;
  TextScanner in(line.substr(at + 1));
  return in.ReadInt(group);
}

void AddDistinct(std::vector<SymOp>& list, const SymOp& op) {
  for (const SymOp& known : list)
    if (SameOperator(known, op)) return;
  list.push_back(op);
}

}  // namespace

std::vector<SpaceGroupRecord> ReadSpaceGroupRecords(std::string_view table) {
  std::vector<std::string_view> lines;
  for (TextScanner in(table); !in.AtEnd();) lines.push_back(in.ReadLine());
  std::vector<SpaceGroupRecord> records;
  for (std::size_t at = 0; at < lines.size(); ++at) {
    SpaceGroupRecord r;
    if (!KeyLine(lines[at], r.group) || at + 2 >= lines.size()) continue;
    TextScanner parameters(lines[at + 1]);
    int unused = 0, centre = 0, count = 0;
    if (!parameters.ReadInt(r.setting) || !parameters.ReadInt(unused) || !parameters.ReadInt(centre) ||
        !parameters.ReadInt(count) || count < 0 || count > kMaxRecordOperators ||
        at + 2 + static_cast<std::size_t>(count) >= lines.size())
      continue;
    r.centre = centre == 1;
    ReadDescription(lines[at + 2], r);
    for (int k = 1; k <= count; ++k) r.texts.emplace_back(lines[at + 2 + k]);
    records.push_back(std::move(r));
    at += 2 + count;
  }
  return records;
}

bool RecordOperators(const SpaceGroupRecord& record, std::vector<SymOp>& out) {
  out.clear();
  const std::vector<Translation> centring = Centring(LatticeLetter(record));
  for (const std::string& text : record.texts) {
    SymOp op;
    if (ParseSymop(text, op)) return false;
    for (int sign = 1; sign >= (record.centre ? -1 : 1); sign -= 2)
      for (const Translation& c : centring) {
        SymOp image;
        for (int i = 0; i < 3; ++i) {
          for (int j = 0; j < 3; ++j) image.rot[i][j] = sign * op.rot[i][j];
          image.shift[i] = Reduced(sign * op.shift[i] + c[i]);
        }
        out.push_back(image);
      }
  }
  return true;
}

std::string NormalSymbol(std::string_view symbol) {
  std::string out;
  bool gap = false;
  for (char c : symbol) {
    if (std::isspace(static_cast<unsigned char>(c)) || c == '_') {
      gap = !out.empty();
      continue;
    }
    if (gap) out += ' ';
    gap = false;
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

const SpaceGroupRecord* FindByHall(const std::vector<SpaceGroupRecord>& records, std::string_view hall) {
  const std::string wanted = NormalSymbol(hall);
  if (wanted.empty()) return nullptr;
  for (const SpaceGroupRecord& r : records)
    if (NormalSymbol(r.hall) == wanted) return &r;
  return nullptr;
}

const SpaceGroupRecord* FindByHermannMauguin(const std::vector<SpaceGroupRecord>& records, std::string_view hm) {
  // Blanks are often left out ("Fm-3m"); the setting suffix too ("F d -3 m").
  auto joined = [](std::string_view symbol) {
    std::string out = NormalSymbol(symbol);
    std::erase(out, ' ');
    return out;
  };
  const std::string wanted = joined(hm);
  if (wanted.empty()) return nullptr;
  for (const SpaceGroupRecord& r : records)
    if (joined(r.hm) == wanted) return &r;
  for (const SpaceGroupRecord& r : records) {
    const std::string symbol = joined(r.hm);
    if (symbol.substr(0, symbol.find(':')) == wanted) return &r;
  }
  return nullptr;
}

const SpaceGroupRecord* FindByNumber(const std::vector<SpaceGroupRecord>& records, int group) {
  for (const SpaceGroupRecord& r : records)
    if (r.group == group && r.setting == 1) return &r;
  return nullptr;
}

const SpaceGroupRecord* FindByOperators(const std::vector<SpaceGroupRecord>& records, const std::vector<SymOp>& ops) {
  std::vector<SymOp> wanted;
  for (const SymOp& op : ops) AddDistinct(wanted, op);
  std::vector<SymOp> full;
  for (const SpaceGroupRecord& r : records) {
    // The size first: the listed count, doubled by the centre, times the centring.
    const std::size_t size = r.texts.size() * (r.centre ? 2 : 1) * Centring(LatticeLetter(r)).size();
    if (size != wanted.size() || !RecordOperators(r, full)) continue;
    bool same = true;
    for (const SymOp& op : wanted) {
      bool found = false;
      for (const SymOp& known : full) found = found || SameOperator(known, op);
      if (!(same = found)) break;
    }
    if (same) return &r;
  }
  return nullptr;
}

bool SameOperator(const SymOp& a, const SymOp& b) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      if (a.rot[i][j] != b.rot[i][j]) return false;
    const Real d = a.shift[i] - b.shift[i];
    if (std::fabs(d - std::round(d)) > kShiftTolerance) return false;
  }
  return true;
}

}  // namespace orv

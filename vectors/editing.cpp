#include "vectors/editing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "files/work_lines.h"
#include "model/numbers.h"
#include "model/workspace.h"
#include "view/projection.h"

namespace orv {

namespace {

// The answer cut at blanks; nothing else separates, so "1,0,0" stays one token.
std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t p = 0;
  while (p < text.size()) {
    while (p < text.size() && text[p] == ' ') ++p;
    std::size_t end = p;
    while (end < text.size() && text[end] != ' ') ++end;
    if (end > p) out.push_back(text.substr(p, end - p));
    p = end;
  }
  return out;
}

int Dimension(const Workspace& ws) {
  int d = ws.settings.dimension;
  return d < 1 ? 1 : d > 6 ? 6 : d;
}

int DefaultColour(const Workspace& ws) { return ContrastColour(ws.settings.paper_colour); }

Refusal TooManyVectors(const Workspace& ws) {
  return Refuse("Too many vectors: at most ", ws.vector_limit, " !");
}

// Every present vector in ascending number, deleted or not, as the entries a
// rebuild from work lines in the full form would read back: the full form
// reads back the same Real, so the values are taken as they are; the colour
// keeps its low byte. Nothing when a component is not finite, as such a line
// would not read back. Numbers may have gaps (a diffraction pattern numbers
// reflections by line) and run above the count; the rebuild numbers them 1
// up to the count.
std::optional<std::vector<VectorEntry>> PresentEntries(const Workspace& ws, std::size_t room_for_more) {
  const int d = Dimension(ws);
  std::vector<const VectorNode*> by_number;
  by_number.reserve(ws.store.vectors.size());
  for (const VectorNode& v : ws.store.vectors) by_number.push_back(&v);
  std::stable_sort(by_number.begin(), by_number.end(),
                   [](const VectorNode* x, const VectorNode* y) { return x->number < y->number; });
  std::vector<VectorEntry> entries;
  entries.reserve(by_number.size() + room_for_more);
  for (const VectorNode* v : by_number) {
    VectorEntry& e = entries.emplace_back();
    for (int k = 0; k < d; ++k) {
      e.c[k] = ws.store.Component(*v, k);
      if (!std::isfinite(e.c[k])) return std::nullopt;
    }
    e.colour = v->colour & 0xFF;
  }
  return entries;
}

VectorEntry NewEntry(const Workspace& ws, const Components& s) {
  VectorEntry e;
  for (int k = 0; k < Dimension(ws); ++k) e.c[k] = s[k];
  e.colour = DefaultColour(ws) & 0xFF;
  return e;
}

constexpr char kNotRebuilt[] = "The vectors cannot be rebuilt: a component is not a number !";

// Replaces the vector list with the entries; all vectors come back active.
void RebuildVectors(Workspace& ws, const std::vector<VectorEntry>& entries) {
  ws.store.BuildVectorList(entries, Dimension(ws));
  ws.view.picture_up_to_date = false;
  ProjectVectors(ws.lattice, ws.settings, ws.store);
}

bool SamePair(const ConnectionNode& c, int first, int second) {
  auto in_pair = [&](int n) { return n == first || n == second; };
  return in_pair(c.v1) && in_pair(c.v2);
}

// Writes every connection but those of the pair, in list order, and rebuilds
// from those lines. True when one of the pair was there.
bool RewriteConnectionsWithout(Workspace& ws, int first, int second, std::string extra_line = {}) {
  std::string lines;
  bool found = false;
  for (const ConnectionNode& c : ws.store.connections) {
    if (SamePair(c, first, second)) {
      found = true;
      continue;
    }
    lines += ConnectionLine(c.v1, c.v2, c.colour);
  }
  if (!found) lines += extra_line;
  auto entries = ReadConnectionLines(lines);
  if (entries) ws.store.BuildConnectionList(*entries);
  return found;
}

int ConnectionColour(const Workspace& ws, std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (text.empty()) return DefaultColour(ws);
  int colour = IntOfText(text) & 0xFF;
  return colour > 15 ? DefaultColour(ws) : colour;
}

std::string IndexText(Real index) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", index + 0.0);  // no "-0"
  return buf;
}

}  // namespace

NumberPair ParseNumberPair(std::string_view text, int last) {
  std::vector<std::string_view> tokens = Tokens(text);
  NumberPair pair;
  if (tokens.size() > 0) pair.first = IntOfText(tokens[0]);
  if (tokens.size() > 1) pair.second = IntOfText(tokens[1]);
  if (pair.second == 0 && pair.first != 0) pair.second = pair.first;
  if (pair.first == 0 && pair.second == 0) {
    pair.empty = true;
    pair.first = 1;
    pair.second = last;
  }
  return pair;
}

Components ParseVector(std::string_view text, int dimension) {
  std::vector<std::string_view> tokens = Tokens(text);
  Components s{};
  for (int i = 0; i < dimension && i < 6 && i < static_cast<int>(tokens.size()); ++i) s[i] = RealOfText(tokens[i]);
  return s;
}

Refusal AddVector(Workspace& ws, const Components& s) {
  if (ws.vector_count() + 1 > ws.vector_limit) return TooManyVectors(ws);
  if (!AllFinite(std::span(s).first(Dimension(ws)))) return NotFinite();
  auto entries = PresentEntries(ws, 1);
  if (!entries) return Refuse(kNotRebuilt);
  entries->push_back(NewEntry(ws, s));
  RebuildVectors(ws, *entries);
  return {};
}

void DeleteVectors(Workspace& ws, int first, int second) {
  if (second == 0) second = first;
  ws.store.SetActive(first, second, false);
  ws.view.picture_up_to_date = false;
}

void UndeleteVectors(Workspace& ws, int first, int second) {
  if (second == 0) second = first;
  ws.store.SetActive(first, second, true);
  ws.view.picture_up_to_date = false;
}

Refusal ConnectVectors(Workspace& ws, int first, int second, std::string_view colour_text) {
  if (first == second) return {};  // a vector is never connected to itself
  const bool removes = std::any_of(ws.store.connections.begin(), ws.store.connections.end(),
                                   [&](const ConnectionNode& c) { return SamePair(c, first, second); });
  if (!removes && ws.connection_count() + 1 > ws.connection_limit) return TooManyConnections(ws);
  int colour = ConnectionColour(ws, colour_text);
  RewriteConnectionsWithout(ws, first, second, ConnectionLine(first, second, colour));
  ws.view.picture_up_to_date = false;
  ws.settings.show_connections = true;
  return {};
}

void DisconnectVectors(Workspace& ws, int first, int second) {
  if (first == 0 && second == 0) ws.store.ClearConnections();
  else if (first != second && ws.connection_count() > 0) RewriteConnectionsWithout(ws, first, second);
  ws.view.picture_up_to_date = false;
}

Refusal ShiftVectors(Workspace& ws, const Components& s) {
  const int d = Dimension(ws);
  for (const VectorNode& v : ws.store.vectors)
    for (int k = 0; k < d; ++k)
      if (!std::isfinite(ws.store.Component(v, k) + s[k])) return NotFinite();
  if (d > ws.store.Stride()) ws.store.Reshape(d);  // a shift gives components past the held ones
  for (VectorNode& v : ws.store.vectors) {
    std::span<Real> c = ws.store.Components(v);
    for (int k = 0; k < d && k < static_cast<int>(c.size()); ++k) c[k] += s[k];
  }
  ws.view.picture_up_to_date = false;
  ProjectVectors(ws.lattice, ws.settings, ws.store);
  return {};
}

Refusal ScaleVectors(Workspace& ws, Real factor) {
  // Every vector has components past the held ones, all 0: a factor that is
  // not finite makes them not finite either.
  if (!ws.store.vectors.empty() && !std::isfinite(factor)) return NotFinite();
  for (const VectorNode& v : ws.store.vectors)
    for (Real c : ws.store.Components(v))
      if (!std::isfinite(c * factor)) return NotFinite();
  for (VectorNode& v : ws.store.vectors)
    for (Real& c : ws.store.Components(v)) c *= factor;
  ProjectVectors(ws.lattice, ws.settings, ws.store);
  ws.view.picture_up_to_date = false;
  return {};
}

Refusal LinearCombination(Workspace& ws, int hmax, const Components& u, const Components& v,
                          Progress& progress) {
  if (hmax < 0) {  // nothing to generate: the present vectors stay as they are
    ws.view.picture_up_to_date = false;
    return {};
  }
  if (hmax > ws.vector_limit) return TooManyVectors(ws);
  const int64_t side = 2 * int64_t{hmax} + 1;
  if (ws.vector_count() + side * side > ws.vector_limit) return TooManyVectors(ws);

  const int d = Dimension(ws);
  auto present = PresentEntries(ws, static_cast<std::size_t>(side * side));
  std::vector<VectorEntry> entries;
  if (present) entries = std::move(*present);
  for (int p = -hmax; p <= hmax; ++p) {
    if (!progress.Step(p + hmax, side)) return Refusal::Stopped();
    for (int q = -hmax; q <= hmax; ++q) {
      Components w{};
      for (int k = 0; k < d; ++k) w[k] = p * u[k] + q * v[k];
      if (!AllFinite(std::span(w).first(d))) return NotFinite();
      entries.push_back(NewEntry(ws, w));
    }
  }
  if (!present) return Refuse(kNotRebuilt);
  RebuildVectors(ws, entries);
  return {};
}

Refusal ChooseComponents(Workspace& ws, const Components& s) {
  const int d = Dimension(ws);
  if (d == 3) return Refuse("Not in QuasiCrystal mode !");
  // External x, y, z, then internal 1, 2, 3. A place past the dimension is 0
  // and the projection never reads it (internal 3 in five dimensions).
  int index[6] = {};
  for (int k = 0; k < d; ++k) {
    Real t = std::trunc(s[k]);
    if (!(t >= 1 && t <= d))
      return Refuse("Component index ", IndexText(t), " is not within 1 to ", d, " !");
    index[k] = static_cast<int>(t);
  }
  ws.lattice.external_index = {index[0], index[1], index[2]};
  ws.lattice.internal_index = {index[3], index[4], index[5]};
  ws.view.picture_up_to_date = false;
  ProjectVectors(ws.lattice, ws.settings, ws.store);
  return {};
}

}  // namespace orv

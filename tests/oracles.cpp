/*
 * Slow reference versions of merging vectors and of expanding them by symmetry. Both compare each
 * candidate with everything kept so far, so the earliest of equal vectors wins and the order of
 * input matters. The expansion keeps its results only as text, so later comparisons see the
 * written, rounded values.
 */
#include "tests/oracles.h"

#include <cmath>
#include <string>

#include "files/work_lines.h"
#include "symmetry/execute.h"

namespace orv::oracle {

std::vector<VectorEntry> PairwiseMerge(const std::vector<VectorEntry>& in, int dimension) {
  std::vector<VectorEntry> kept;
  for (const VectorEntry& e : in) {
    bool duplicate = false;
    for (const VectorEntry& k : kept) {
      bool same = true;
      // Only kept entries count: with first components 0, 0.008 and 0.016 and the rest equal, the
      // second is dropped and the third stays, being 0.016 from the first.
      for (int i = 0; i < dimension; ++i) same = same && std::fabs(e.c[i] - k.c[i]) <= 0.01;
      duplicate = duplicate || same;
    }
    if (!duplicate) kept.push_back(e);
  }
  return kept;
}

std::vector<VectorEntry> PairwiseExpansion(const Workspace& ws, int first, int last) {
  const int n = ws.settings.dimension, count = ws.settings.operator_count;
  if (first == 0 && last == 0) first = 1, last = ws.vector_count();
  std::string lines;
  auto is_new = [&](const Components& w) {
    const std::vector<VectorEntry> written = ReadVectorLines(lines, n).value();
    for (const VectorEntry& u : written) {
      bool same = true;
      for (int i = 0; i < n; ++i) same = same && std::fabs(w[i] - u.c[i]) < 0.001;
      if (same) return false;
    }
    return true;
  };
  auto write = [&](const Components& w, int colour, const char* tail) {
    VectorEntry e{{w[0], w[1], w[2], w[3], w[4], w[5]}, colour};
    std::string line = VectorLine(e, n, NumberForm::kSymmetry);
    // The tail must stand before the line end, so the last two characters come off and "\r\n" is
    // put back after it.
    lines += line.substr(0, line.size() - 2) + tail + "\r\n";
  };
  for (const VectorNode& s : ws.store.vectors) {
    Components v{};
    for (int i = 0; i < 6; ++i) v[i] = ws.store.Component(s, i);
    if (s.number < first || s.number > last) {
      // Copied without asking is_new, so equal vectors outside the range all stay.
      write(v, s.colour, "  *");
      continue;
    }
    for (int k = 0; k < count; ++k) {
      if (!ws.operators.selected[k]) continue;
      Components w = ApplyOperator(ws.operators.names[k], v, n);
      if (is_new(w)) write(w, s.colour, "");
      for (Real& c : w) c = -c;
      // is_new comes last, so the text is read back only when the inverted image is wanted. The
      // image just written counts too: a zero vector equals its negation and is not written twice.
      if (ws.operators.selected[count + k] && ws.settings.inversion_centre && is_new(w)) write(w, s.colour, "");
    }
  }
  return ReadVectorLines(lines, n).value();
}

}  // namespace orv::oracle

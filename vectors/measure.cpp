#include "vectors/measure.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "model/matrix.h"
#include "model/numbers.h"
#include "model/workspace.h"
#include "platform/memory.h"

namespace orv {
namespace {

using Ext = long double;  // the extended precision the metric formulas work in

constexpr Real kRightAngle = 1.570796327;
constexpr Ext kHalfTurn = 3.141592654L;
constexpr Real kDegree = 0.01745329;
constexpr char kDegreeSign = '\xF8';  // code page 437

Measurement Shown(std::string message) { return Measurement{"", std::move(message), {}}; }

Measurement Refused(Refusal refusal) { return Measurement{"", "", std::move(refusal)}; }

Refusal NoVector(int n) { return Refuse("No vector #", n, " !"); }

Real Length(const VectorNode& v) { return VectorLength(v.x, v.y, v.z); }

Real Distance(const VectorNode& p, const VectorNode& q) { return PointDistance(p.x, p.y, p.z, q.x, q.y, q.z); }


// The colour of "Connect Vectors": blank means the contrast colour of the
// paper, and so does a value whose low byte is no screen colour.
int ConnectionColour(std::string_view text, int paper) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return ContrastColour(paper);
  int value = IntOfText(text.substr(start));
  if ((value & 0xFF) > 15) return ContrastColour(paper);
  return value & 0xFF;
}

Refusal DeleteByLength(Workspace& ws, int n, bool shorter) {
  const VectorNode* reference = ws.store.FindVector(n);
  if (!reference) return NoVector(n);
  const Real l0 = Length(*reference);
  for (VectorNode& v : ws.store.vectors) {
    const Real l = Length(v);
    if (shorter ? l < l0 : l > l0) v.active = false;
  }
  ws.view.picture_up_to_date = false;
  return {};
}

}  // namespace

// ---- Metric operations ----

Real VectorLength(Real x, Real y, Real z) {
  Ext sum = Ext(x) * x;
  sum += Ext(y) * y;
  sum += Ext(z) * z;
  return static_cast<Real>(std::sqrt(std::fabs(sum)));
}

Real PointDistance(Real px, Real py, Real pz, Real qx, Real qy, Real qz) {
  const Ext dx = Ext(qx) - px, dy = Ext(qy) - py, dz = Ext(qz) - pz;
  Ext sum = dx * dx;
  sum += dy * dy;
  sum += dz * dz;
  return static_cast<Real>(std::sqrt(std::fabs(sum)));
}

Real VectorAngle(Real px, Real py, Real pz, Real qx, Real qy, Real qz) {
  Real s = 0;
  s = static_cast<Real>(s + Ext(px) * qx);  // rounded after each step
  s = static_cast<Real>(s + Ext(py) * qy);
  s = static_cast<Real>(s + Ext(pz) * qz);
  const Real c = static_cast<Real>(s / (Ext(VectorLength(qx, qy, qz)) * VectorLength(px, py, pz)));
  if (std::fabs(c) <= 0.001) return kRightAngle;
  const Ext squared = Ext(c) * c;
  Real angle = static_cast<Real>(std::atan(std::sqrt(std::fabs(1 - squared) / squared)));
  if (Sign(c) == -1) angle = static_cast<Real>(kHalfTurn - std::fabs(angle));
  return angle;
}

// ---- The commands ----

Measurement ShowIndices(const Workspace& ws, int n) {
  const VectorNode* v = ws.store.FindVector(n);
  if (!v) return Refused(NoVector(n));
  const int dimension = std::clamp(ws.settings.dimension, 1, 6);
  std::string text;
  for (int k = 0; k < dimension; ++k) {
    const Real c = ws.store.Component(*v, k) + 0.0;  // −0 is shown as 0
    std::string piece = RealToText(c, 3, 1);
    if (c - std::trunc(c) == 0) piece = piece.substr(0, piece.find('.'));  // whole: "2", no blank
    text += piece;
  }
  return Shown(text);
}

Measurement ShowLength(const Workspace& ws, int n) {
  const VectorNode* v = ws.store.FindVector(n);
  if (!v) return Refused(NoVector(n));
  return Shown(RealToText(Length(*v), 6, 4));
}

Measurement ShowAngle(const Workspace& ws, int first, int second) {
  const VectorNode* p = ws.store.FindVector(first);
  if (!p) return Refused(NoVector(first));
  const VectorNode* q = ws.store.FindVector(second);
  if (!q) return Refused(NoVector(second));
  // A vector of no length has no direction; the cosine would be 0 / 0.
  if (Length(*p) == 0) return Refused(Refuse("Vector #", first, " has no length !"));
  if (Length(*q) == 0) return Refused(Refuse("Vector #", second, " has no length !"));
  const Real angle = VectorAngle(p->x, p->y, p->z, q->x, q->y, q->z);
  return Shown(RealToText(angle / kDegree, 5, 3) + kDegreeSign);
}

Measurement ShowDistance(const Workspace& ws, int first, int second) {
  const VectorNode* p = ws.store.FindVector(first);
  if (!p) return Refused(NoVector(first));
  const VectorNode* q = ws.store.FindVector(second);
  if (!q) return Refused(NoVector(second));
  return Shown(RealToText(Distance(*p, *q), 6, 4));
}

Measurement ShowShortest(const Workspace& ws, Progress& progress) {
  if (ws.vector_count() < 2) return Refused(Refuse("Fewer than two vectors !"));
  VectorPair pair;
  Real distance = 0;
  bool stopped = false;
  if (!ClosestPair(ws.store, ws.store.HighestNumber(), pair, distance, progress, stopped))
    return Refused(stopped ? Refusal::Stopped() : Refuse("No two vectors closer than 111111 !"));
  Measurement shown = Shown(IntToTextBare(pair.i) + " & " + IntToTextBare(pair.j) + " : " + RealToText(distance, 6, 3));
  shown.prompt = "shortest between ";
  return shown;
}

Refusal VertexTiling(Workspace& ws, int first, int second, Real tolerance, std::string_view colour_text,
                     Progress& progress) {
  const VectorNode* p = ws.store.FindVector(first);
  if (!p) return NoVector(first);
  const VectorNode* q = ws.store.FindVector(second);
  if (!q) return NoVector(second);
  const int colour = ConnectionColour(colour_text, ws.settings.paper_colour);
  const Real d0 = Distance(*p, *q);
  // Every vector takes part, also those numbered above the count. The search
  // gives up as soon as the new connections would pass the limit.
  const std::size_t room = static_cast<std::size_t>(std::max(ws.connection_limit - ws.connection_count(), 0));
  std::vector<VectorPair> pairs;
  switch (PairsAtDistance(ws.store, ws.store.HighestNumber(), d0, tolerance, room, pairs, progress)) {
    case PairSearchEnd::kTooMany: return TooManyConnections(ws);
    case PairSearchEnd::kStopped: return Refusal::Stopped();
    case PairSearchEnd::kComplete: break;
  }
  ws.settings.tiling_tolerance = tolerance;
  // Rebuilt as from connection lines: the present ones in list order, then
  // the new ones; the line read last becomes the head. Colours keep their
  // low byte. Written here straight in list order, the last line first.
  std::vector<ConnectionNode> list;
  ReserveLarge(list, ws.store.connections.size() + pairs.size());
  for (auto pair = pairs.rbegin(); pair != pairs.rend(); ++pair) list.push_back({pair->i, pair->j, colour});
  pairs = {};
  for (auto c = ws.store.connections.rbegin(); c != ws.store.connections.rend(); ++c)
    list.push_back({c->v1, c->v2, c->colour & 0xFF});
  ws.store.connections = std::move(list);
  ws.view.picture_up_to_date = false;
  ws.settings.show_connections = true;
  return {};
}

Refusal DeleteShorter(Workspace& ws, int n) { return DeleteByLength(ws, n, true); }

Refusal DeleteLonger(Workspace& ws, int n) { return DeleteByLength(ws, n, false); }

}  // namespace orv

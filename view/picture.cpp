#include "view/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <thread>
#include <utility>

#include "model/numbers.h"

namespace orv {

namespace {

// A screen position as it is stored: the sum of the origin and a rounded
// offset, worked out in 64 bits and kept to 32 (a point billions of pixels
// away saturates there instead of overflowing), then its low 16 bits.
int16_t Store16(int64_t sum) {
  const int32_t v = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v)));
}

Real Scale(const Workspace& ws) { return 20.0 * ws.settings.zoom; }

// Flattened: the rotation and the mapping are inlined into the loop, which
// runs for every vector of every frame. Writes only the nodes [first, last).
[[gnu::flatten]] void RotateAndMapNodes(Workspace& ws, int eye, size_t first, size_t last) {
  for (size_t i = first; i < last; ++i) {
    VectorNode& v = ws.store.vectors[i];
    RotateVector(ws.view.rotation, v.x, v.y, v.z);
    ScreenPoint p;
    bool behind_eye = false;
    if (eye == 0) p = MonoPoint(ws, v.x, v.y, v.z);
    else behind_eye = !StereoPoint(ws, v.x, v.y, v.z, eye, p);
    v.screen_x = p.x;
    v.screen_y = p.y;
    v.behind_eye = behind_eye;
  }
}

// The cache entries of the nodes [first, last), in list order, so that a
// number two vectors carry keeps the later one's, as the index finds it.
void CacheNodes(Workspace& ws, size_t first, size_t last) {
  for (size_t i = first; i < last; ++i) {
    const VectorNode& v = ws.store.vectors[i];
    CacheEntry(ws.view.screen_cache, v.number) = CachedPoint{v.screen_x, v.screen_y, v.behind_eye};
  }
}

}  // namespace

CachedPoint& CacheEntry(ScreenCache& cache, int number) {
  if (static_cast<size_t>(number) >= cache.size()) cache.resize(number + 1);
  return cache[number];
}

void RotateAndMap(Workspace& ws, int eye) {
  const size_t count = ws.store.vectors.size();
  if (count < kParallelMapping) {
    RotateAndMap(ws, eye, 0, count);
    return;
  }
  // Each node is written by one thread only; the cache after both. Without
  // a second thread (none to be had) this one does it all.
  const size_t half = count / 2;
  std::thread second;
  try {
    second = std::thread([&ws, eye, half, count] { RotateAndMapNodes(ws, eye, half, count); });
  } catch (const std::system_error&) {
  }
  RotateAndMapNodes(ws, eye, 0, second.joinable() ? half : count);
  if (second.joinable()) second.join();
  CacheNodes(ws, 0, count);
}

void RotateAndMap(Workspace& ws, int eye, size_t first, size_t last) {
  RotateAndMapNodes(ws, eye, first, last);
  CacheNodes(ws, first, last);
}

void ComputeRotation(Rotation& r) {
  for (int k = 0; k < 3; ++k) {
    r.theta[k] = r.theta[k] * kPi / 180.0;  // the angle holds radians from now on, as it always has
    r.sin[k] = std::sin(r.theta[k]);
    r.cos[k] = std::cos(r.theta[k]);
  }
}

void RotateVector(const Rotation& r, Real& x, Real& y, Real& z) {
  if (r.cos[2] != 1.0) {  // about the vertical screen axis
    Real nx = r.cos[2] * x - r.sin[2] * y;
    y = r.sin[2] * x + r.cos[2] * y;
    x = nx;
  }
  if (r.cos[1] != 1.0) {  // about the horizontal screen axis
    Real nx = r.cos[1] * x + r.sin[1] * z;
    z = r.cos[1] * z - r.sin[1] * x;
    x = nx;
  }
  if (r.cos[0] != 1.0) {  // in the screen plane
    Real ny = r.cos[0] * y - r.sin[0] * z;
    z = r.sin[0] * y + r.cos[0] * z;
    y = ny;
  }
}

void TurnPicture(Workspace& ws, Real about_x, Real about_y, Real about_z) {
  // The angles as the rotation holds them: horizontal axis, vertical axis, screen plane.
  const std::pair<int, Real> steps[3] = {{1, about_x}, {2, about_y}, {0, about_z}};
  for (const auto& [axis, degrees] : steps) {
    Rotation step;
    step.theta[axis] = degrees;
    ComputeRotation(step);
    for (VectorNode& v : ws.store.vectors) RotateVector(step, v.x, v.y, v.z);
  }
  ws.view.picture_up_to_date = false;
}

ScreenPoint MonoPoint(const Workspace& ws, Real x, Real y, Real z) {
  const Real k = Scale(ws);
  return {Store16(int64_t{ws.view.origin_x} + Nearest(y * k)), Store16(int64_t{ws.view.origin_y} - Nearest(z * k))};
}

bool StereoPoint(const Workspace& ws, Real x, Real y, Real z, int e, ScreenPoint& p) {
  const Real k = Scale(ws);
  const Real d = kEyeDistance - x * k;
  if (d <= 0) return false;
  p.x = Store16(int64_t{ws.view.origin_x} + Nearest((y * k - e) * kEyeDistance / d) + e);
  p.y = Store16(int64_t{ws.view.origin_y} - Nearest(z * k * kEyeDistance / d));
  return true;
}

ScreenPoint PlaneCrossing(const Workspace& ws, const Real a[3], const Real b[3]) {
  Real d = b[0] - a[0];
  if (std::fabs(d) < 0.00001) d = d < 0 ? -0.00001 : 0.00001;
  const Real t = -a[0] / d;
  const Real k = Scale(ws);
  Real u = (a[1] + t * (b[1] - a[1])) * k;
  Real v = (a[2] + t * (b[2] - a[2])) * k;
  if (std::fabs(u) > 1000) u = u < 0 ? -1000 : 1000;
  if (std::fabs(v) > 1000) v = v < 0 ? -1000 : 1000;
  return {Store16(int64_t{ws.view.origin_x} + Nearest(u)), Store16(int64_t{ws.view.origin_y} - Nearest(v))};
}

int ReflectionRadius(const ViewState& view, int number) {
  if (number <= 0 || static_cast<size_t>(number) >= view.radius_table.size()) return 0;
  return view.radius_table[number];
}

}  // namespace orv

// The picture's geometry: the per-frame rotation, the mono and stereo
// mappings of a Cartesian point to the drawing area, and the cache of what
// the last frame drew of each vector. Draws nothing (shell/viewer.h draws).
// Screen positions are relative to the drawing area (69, 57)–(583, 444).
#pragma once
#include <cstddef>
#include <cstdint>

#include "model/workspace.h"

namespace orv {

struct ScreenPoint {
  int16_t x = 0, y = 0;
};

constexpr Real kPi = 3.141592654;      // as the viewer turns degrees into radians
constexpr Real kEyeDistance = 1200.0;  // stereo viewing distance in pixels
constexpr int kEyeOffset = 60;         // half the eye distance, in pixels

void ComputeRotation(Rotation& r);  // θk := θk × π/180 (kept), then sin and cos
// Rotates (x, y, z) in place: axis 3, then 2, then 1; a step whose cosine is exactly 1 is skipped.
void RotateVector(const Rotation& r, Real& x, Real& y, Real& z);

// (origin x + nearest(y·20·zoom), origin y − nearest(z·20·zoom)): each sum kept to
// 32 bits (saturating), then stored in 16 bits.
ScreenPoint MonoPoint(const Workspace& ws, Real x, Real y, Real z);
// The perspective image for the eye offset e (−60 left, +60 right); false when
// the point lies at or behind the eye (x·20·zoom ≥ 1200).
bool StereoPoint(const Workspace& ws, Real x, Real y, Real z, int e, ScreenPoint& p);
// Where the segment A–B crosses the picture plane x = 0, in the mono mapping
// (each coordinate clamped to ±1000 pixels from the origin).
ScreenPoint PlaneCrossing(const Workspace& ws, const Real a[3], const Real b[3]);

// Rotates every vector one step and maps it (eye 0: mono, else the eye
// offset), into its node and the screen cache; a picture of at least
// kParallelMapping vectors is split over two threads (the same result).
constexpr size_t kParallelMapping = 50000;
void RotateAndMap(Workspace& ws, int eye);
// The same for the vectors [first, last) of the list, so that a frame can draw
// a block while its nodes are still in the cache.
void RotateAndMap(Workspace& ws, int eye, size_t first, size_t last);
// The cache entry of a vector number, grown to hold it.
CachedPoint& CacheEntry(ScreenCache& cache, int number);

// Turns every vector of the picture by whole or fractional degrees about the
// screen axes, first about the horizontal axis (x), then the vertical (y), then
// in the screen plane (z), each step with the viewer's rotation. Positive
// angles turn right-handed about x to the right, y up and z toward the viewer,
// the sense of a rotation button pressed with the right mouse button. The
// picture is then out of date; a projection undoes the turn.
void TurnPicture(Workspace& ws, Real about_x, Real about_y, Real about_z);

// The radius of reflection `number` in the diffraction display (0 when none is known).
int ReflectionRadius(const ViewState& view, int number);

}  // namespace orv

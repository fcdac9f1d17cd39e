// A patch of a quasicrystal model by cut and project: every point of Z^n
// (plus a domain's position) whose shifted internal coordinate lies in the
// domain's window, within a radius of the origin in external space, found by
// growing from the points near the origin along ±e_j; and the tile edges
// between them.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "model/progress.h"
#include "model/refusal.h"
#include "quasi/quasi_model.h"

namespace orv {

// The most points a patch holds: some 140 (plane) to 190 (space) bytes each
// while it is built, 4 000 000 Penrose points in some 3 s and 550 MB.
constexpr int64_t kMaxTilingPoints = 4000000;
constexpr Real kMaxTilingRadius = 100000;  // Å

struct TilingPatch {
  QuasiModel model;                              // what the patch was built from
  std::vector<std::array<int16_t, 6>> index;     // m: the point is m + the domain's position
  std::vector<uint8_t> domain;                   // index into model.domains
  std::vector<Vector3> position;                 // external space, Å
  std::vector<std::pair<int32_t, int32_t>> edges;  // tile edges: m and m + e_j, by point (from 0)
  std::size_t size() const { return position.size(); }
};

// Builds the patch of the points within `radius` Å of the origin. Refused
// for a radius out of range, a patch that would pass kMaxTilingPoints
// (max_points when smaller), or lattice indices beyond what a point holds;
// Refusal::Stopped() when progress asks to stop. out is replaced only on
// success.
Refusal BuildTiling(const QuasiModel& model, Real radius, Progress& progress, TilingPatch& out,
                    int64_t max_points = kMaxTilingPoints);

// How many points `radius` gives: the density (window measure over the
// lattice cell) times the disc's area or the ball's volume; 0 when the
// density is not known (a custom embedding with more than one rest direction).
Real EstimatedTilingPoints(const QuasiModel& model, Real radius);
// Points per Å² (external dimension 2) or Å³ (3); 0 when not known.
Real TilingDensity(const QuasiModel& model);

}  // namespace orv

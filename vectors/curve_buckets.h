// Points in the order of a Morton curve through their box, sorted a bucket
// at a time: one pass over the vector list puts them into buckets by the
// highest bits of their places on the curve, and each bucket is sorted when
// it is wanted, while it is in the cache, so that the work a point costs
// hardly grows with the picture. The pair searches build on this order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/store.h"
#include "model/types.h"

namespace orv {

struct SpacePoint {
  Real x = 0, y = 0, z = 0;
};

// A point with its number and its place on the curve (its key).
struct CurvePoint {
  uint64_t key;
  SpacePoint p;
  int number;
};

// The finite points numbered up to count (−0 taken as 0), in buckets that
// follow the curve; within a bucket in the order of the list until
// SortBucket sorts them.
struct CurveBuckets {
  std::vector<CurvePoint> points;
  std::vector<std::size_t> start;  // where each bucket starts, and the end
  uint64_t varying = 0;            // the bits in which keys may differ
  int bits = 0;                    // of them, those the buckets are numbered by
};
CurveBuckets ScatterAlongCurve(const VectorStore& store, int count);

// Sorts a bucket along the curve: by place, points of one cell by their
// coordinates, then numbers highest first (so coincident points come
// together, and they always share a bucket). spare is room it may use.
void SortBucket(CurveBuckets& buckets, std::size_t bucket, std::vector<CurvePoint>& spare);

}  // namespace orv

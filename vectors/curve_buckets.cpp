#include "vectors/curve_buckets.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <utility>

#include "platform/memory.h"

namespace orv {
namespace {

// The place of a point along a Morton curve through the cube of the box lo
// to hi's largest side: 21 bits of every coordinate, interleaved. The cells
// are cubes, so that a run of the curve is compact in space however flat the
// points lie. Coincident points share a key.
class MortonKey {
 public:
  MortonKey(const Real* lo, const Real* hi) {
    Real side = 0;
    for (int k = 0; k < 3; ++k) lo_[k] = lo[k], side = std::max(side, hi[k] - lo[k]);
    scale_ = side > 0 ? 2097151.0 / side : 0.0;  // an infinite side gives one cell for all
  }
  uint64_t operator()(const SpacePoint& p) const {
    return Spread(Cell(p.x, 0)) | Spread(Cell(p.y, 1)) << 1 | Spread(Cell(p.z, 2)) << 2;
  }
  // The bits in which the keys of points in the box may differ: those of a
  // coordinate's cell below the cell of its largest value.
  uint64_t Varying(const Real* hi) const {
    uint64_t bits = 0;
    for (int k = 0; k < 3; ++k) {
      const uint64_t top = static_cast<uint64_t>(std::min(2097151.0, (hi[k] - lo_[k]) * scale_));
      bits |= Spread((uint64_t{1} << std::bit_width(top)) - 1) << k;
    }
    return bits;
  }

 private:
  static uint64_t Spread(uint64_t v) {  // 21 bits to every third bit
    v &= 0x1FFFFF;
    v = (v | v << 32) & 0x1F00000000FFFFULL;
    v = (v | v << 16) & 0x1F0000FF0000FFULL;
    v = (v | v << 8) & 0x100F00F00F00F00FULL;
    v = (v | v << 4) & 0x10C30C30C30C30C3ULL;
    v = (v | v << 2) & 0x1249249249249249ULL;
    return v;
  }
  uint64_t Cell(Real v, int k) const {
    const Real q = (v - lo_[k]) * scale_;
    return static_cast<uint64_t>(q >= 0 && q <= 2097151.0 ? q : 0.0);
  }
  Real lo_[3], scale_;
};

// Along the curve; points of one cell by their coordinates, then numbers
// highest first.
bool AlongCurve(const CurvePoint& s, const CurvePoint& t) {
  if (s.key != t.key) return s.key < t.key;
  if (s.p.x != t.p.x) return s.p.x < t.p.x;
  if (s.p.y != t.p.y) return s.p.y < t.p.y;
  if (s.p.z != t.p.z) return s.p.z < t.p.z;
  return s.number > t.number;
}

// Points a bucket, about, when the points are sorted along the curve: a few
// dozen kilobytes, sorted in the cache.
constexpr std::size_t kBucket = 512;

// The highest bits of a key, up to 16, picked from those that may differ:
// a bucket's number. Buckets come in the keys' order.
class Digit {
 public:
  Digit(uint64_t varying, int skip, int most) {
    for (int b = 63; b >= 0 && count_ < most; --b)
      if (varying >> b & 1) {
        if (skip > 0) --skip;
        else positions_[count_++] = b;
      }
  }
  int bits() const { return count_; }
  std::size_t buckets() const { return std::size_t{1} << count_; }
  unsigned operator()(uint64_t key) const {
    unsigned d = 0;
    for (int i = 0; i < count_; ++i) d = d << 1 | static_cast<unsigned>(key >> positions_[i] & 1);
    return d;
  }

 private:
  int positions_[16] = {}, count_ = 0;
};

// The number of bits that split n points into buckets of about kBucket.
int BucketBits(std::size_t n) { return std::min(8, static_cast<int>(std::bit_width(n / kBucket))); }

// Where the buckets of the counted digits start from `begin` on, and the end.
std::vector<std::size_t> BucketStarts(std::vector<std::size_t> counts, std::size_t begin) {
  std::size_t at = begin;
  for (std::size_t& c : counts) {
    const std::size_t size = c;
    c = at;
    at += size;
  }
  counts.push_back(at);
  return counts;
}

}  // namespace

// Into at most 256 buckets by the highest bits the keys may differ in: one
// pass over memory with a few write streams.
CurveBuckets ScatterAlongCurve(const VectorStore& store, int count) {
  auto taken = [count](const VectorNode& v) {
    return v.number <= count && std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
  };
  Real lo[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, hi[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
  std::size_t n = 0;
  for (const VectorNode& v : store.vectors)
    if (taken(v)) {
      const Real c[3] = {v.x + 0.0, v.y + 0.0, v.z + 0.0};
      for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], c[k]), hi[k] = std::max(hi[k], c[k]);
      ++n;
    }
  const MortonKey key(lo, hi);
  auto keyed = [&](const VectorNode& v) {
    const SpacePoint p{v.x + 0.0, v.y + 0.0, v.z + 0.0};
    return CurvePoint{key(p), p, v.number};
  };
  CurveBuckets out;
  out.varying = key.Varying(hi);
  const Digit digit(out.varying, 0, BucketBits(n));
  out.bits = digit.bits();
  std::vector<std::size_t> counts(digit.buckets(), 0);
  for (const VectorNode& v : store.vectors)
    if (taken(v)) ++counts[digit(keyed(v).key)];
  out.start = BucketStarts(std::move(counts), 0);
  std::vector<std::size_t> fill(out.start.begin(), out.start.end() - 1);
  ReserveLarge(out.points, n);
  out.points.resize(n);
  for (const VectorNode& v : store.vectors)
    if (taken(v)) {
      const CurvePoint e = keyed(v);
      out.points[fill[digit(e.key)]++] = e;
    }
  return out;
}

// A large bucket by the next bits first (through spare), then every part by
// comparison.
void SortBucket(CurveBuckets& buckets, std::size_t bucket, std::vector<CurvePoint>& spare) {
  std::vector<CurvePoint>& sorted = buckets.points;
  const std::size_t begin = buckets.start[bucket], end = buckets.start[bucket + 1];
  if (end - begin < 2) return;
  const Digit digit(buckets.varying, buckets.bits, BucketBits(end - begin));
  if (digit.bits() <= 1) {
    std::sort(sorted.begin() + begin, sorted.begin() + end, AlongCurve);
    return;
  }
  std::vector<std::size_t> counts(digit.buckets(), 0);
  for (std::size_t m = begin; m < end; ++m) ++counts[digit(sorted[m].key)];
  const std::vector<std::size_t> start = BucketStarts(std::move(counts), 0);
  std::vector<std::size_t> fill(start.begin(), start.end() - 1);
  spare.resize(end - begin);
  for (std::size_t m = begin; m < end; ++m) spare[fill[digit(sorted[m].key)]++] = sorted[m];
  for (std::size_t c = 0; c + 1 < start.size(); ++c)
    std::sort(spare.begin() + start[c], spare.begin() + start[c + 1], AlongCurve);
  std::copy(spare.begin(), spare.end(), sorted.begin() + begin);
}

}  // namespace orv

// The pair searches behind "Shortest Connection" and "Vertex Tiling".
//
// Coincident points are grouped first: every two points of a group are 0
// apart, and a point of one group lies as far from every point of another
// as their first points do, so each group is compared once and the pairs it
// makes are only counted, then written out. The points are sorted along a
// Morton curve on the way, and the distinct ones go into a tree of boxes split
// where the curve's bits change (at the median of their widest side where
// points share a cell), which follows the data however flat, thin or dense
// it is; a search compares the points of two leaves only when the boxes'
// distances can fall within the range asked for, so that a long reach costs
// the points near its sphere and not those inside.
#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/memory.h"
#include "vectors/curve_buckets.h"
#include "vectors/measure.h"

namespace orv {
namespace {

using Ext = long double;  // the precision of the box distances

constexpr Real kNoPairYet = 111111.0;  // "Shortest Connection" reports only pairs closer than this
constexpr int kLeafSize = 6;
constexpr int kSampledSplit = 4096, kSample = 255;  // boxes of more points split about a sample's median
constexpr int64_t kWorkPerStep = 1 << 14;  // compared pairs and boxes between two progress reports

bool WithinTolerance(Real d, Real d0, Real tolerance) { return tolerance >= std::fabs(d - d0); }

bool Before(const VectorPair& a, const VectorPair& b) { return a.i != b.i ? a.i > b.i : a.j > b.j; }

using Point = SpacePoint;

Real Distance(const Point& p, const Point& q) { return PointDistance(p.x, p.y, p.z, q.x, q.y, q.z); }

// A distinct point and its group, as the tree of boxes holds it: a whole 32
// bytes, which move in two halves.
struct Item {
  Point p;
  int group = 0;
  int unused = 0;
};

// The finite points numbered up to count, grouped where they coincide (−0 and
// 0 alike): group g has the numbers numbers[first[g]] to numbers[first[g + 1]
// − 1], highest first; its point is the tree's item of group g.
struct Groups {
  std::vector<int> first;
  std::vector<int> numbers;

  int count() const { return static_cast<int>(first.size()) - 1; }
  int size(int g) const { return first[g + 1] - first[g]; }
  const int* begin(int g) const { return numbers.data() + first[g]; }
  const int* end(int g) const { return numbers.data() + first[g + 1]; }
};

// The distances a search looks for, lo to hi, widened a little for the
// rounding of the boxes and of the quick test in doubles; the exact test is
// the caller's.
class Range {
 public:
  Range(Real lo, Real hi) { Set(lo, hi); }
  void Set(Real lo, Real hi) {
    const Ext wide_lo = std::max(Ext(lo), Ext(0)) * (1 - 1e-9L), wide_hi = Ext(hi) * (1 + 1e-9L);
    lo2_ = wide_lo * wide_lo;
    hi2_ = wide_hi * wide_hi;
    // The doubles test only where squares neither overflow nor lose digits below.
    quick_lo_ = lo2_ > 1e-250L && lo2_ < 1e300L ? static_cast<double>(lo2_) : 0.0;
    quick_hi_ = hi2_ > 1e-250L && hi2_ < 1e300L ? static_cast<double>(hi2_) : INFINITY;
    // Boxes in doubles too, unless a bound is too small for them or the
    // lower one too large (an overflowed square only errs on the safe side).
    quick_boxes_ = (lo2_ == 0 || quick_lo_ > 0) && (quick_hi_ < INFINITY || hi2_ >= 1e300L);
  }
  // Whether two points' distance may lie within the range.
  bool MayHold(const Point& p, const Point& q) const {
    const double dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
    const double d2 = dx * dx + dy * dy + dz * dz;
    return !(d2 < quick_lo_ || d2 > quick_hi_);  // NaN (overflowed) goes on to the exact test
  }
  // Whether two boxes hold points whose distance may lie within the range.
  bool MayHold(const Real* alo, const Real* ahi, const Real* blo, const Real* bhi) const {
    if (quick_boxes_) {
      double near = 0, far = 0;
      for (int k = 0; k < 3; ++k) {
        const double gap = std::max({blo[k] - ahi[k], alo[k] - bhi[k], 0.0});
        const double span = std::max(bhi[k] - alo[k], ahi[k] - blo[k]);
        near += gap * gap;
        far += span * span;
      }
      return near <= quick_hi_ && far >= quick_lo_;
    }
    Ext near = 0, far = 0;
    for (int k = 0; k < 3; ++k) {
      const Ext gap = std::max({Ext(blo[k]) - ahi[k], Ext(alo[k]) - bhi[k], Ext(0)});
      const Ext span = std::max(Ext(bhi[k]) - alo[k], Ext(ahi[k]) - blo[k]);
      near += gap * gap;
      far += span * span;
    }
    return near <= hi2_ && far >= lo2_;
  }

 private:
  Ext lo2_ = 0, hi2_ = 0;
  double quick_lo_ = 0, quick_hi_ = INFINITY;
  bool quick_boxes_ = false;
};

// The tree of boxes over the distinct points; its leaves hold up to
// kLeafSize points and partition them in tree order. Runs of the Morton curve
// are split where their keys' highest differing bit changes, which costs
// nothing but the boxes; points that share a key are split at the median of
// their widest side.
class BoxTree {
 public:
  // Sorts the finite points numbered up to count along the curve, puts their
  // numbers into `groups` and builds the tree over the distinct points; a
  // bucket of the curve at a time, while it is in the cache.
  BoxTree(const VectorStore& store, int count, Groups& groups);
  // The closest of neighbours along the curve (an upper bound of the closest
  // distance), in doubles: the search's range is a little wider than asked
  // for, which covers their rounding. Infinite when a square was lost below them.
  Real Estimate() const { return estimate_ > 1e-280 ? std::sqrt(estimate_) : INFINITY; }
  // Calls visit(a, b) (items, once for every two) for the points whose
  // distance may lie within range, until visit returns false;
  // range may narrow as it goes. False when visit or progress said stop.
  template <class Visit>
  bool ForEachPair(const Range& range, Progress& progress, Visit&& visit) const;

 private:
  struct Node {
    Real lo[3], hi[3];
    int begin = 0, end = 0;  // range in items_
    int right = -1;          // the second child; the first follows the node; -1 for a leaf
  };
  int BuildBuckets(CurveBuckets& buckets, std::size_t first, std::size_t last, Groups& groups);
  int BuildBucket(CurveBuckets& buckets, std::size_t bucket, Groups& groups);
  int BuildAlongCurve(int begin, int end);
  int Build(int begin, int end);
  int Split(int begin, int end, int axis);
  void BoxOfItems(Node& node) const;

  std::vector<Item> items_;    // in tree order
  std::vector<Node> nodes_;    // depth first
  int64_t leaf_count_ = 0;
  double estimate_ = INFINITY;  // squared
  std::vector<uint64_t> keys_;  // of the distinct points of the bucket at hand,
  int keys_from_ = 0;           // from this item on
  std::vector<CurvePoint> spare_;
};

BoxTree::BoxTree(const VectorStore& store, int count, Groups& groups) {
  CurveBuckets buckets = ScatterAlongCurve(store, count);
  const std::size_t n = buckets.points.size();
  ReserveLarge(items_, n);
  ReserveLarge(nodes_, n + 1);  // leaves of the curve hold from one to kLeafSize points
  groups.first.clear();
  ReserveLarge(groups.first, n + 1);
  groups.numbers.clear();
  ReserveLarge(groups.numbers, n);
  BuildBuckets(buckets, 0, buckets.start.size() - 1, groups);
  groups.first.push_back(static_cast<int>(groups.numbers.size()));
}

// The tree over the buckets first to last − 1, split where the buckets'
// numbers (their keys' highest bits) change, as the curve splits within a
// bucket; -1 when they are all empty.
int BoxTree::BuildBuckets(CurveBuckets& buckets, std::size_t first, std::size_t last, Groups& groups) {
  const std::vector<std::size_t>& start = buckets.start;
  while (first < last && start[first] == start[first + 1]) ++first;
  while (last > first && start[last - 1] == start[last]) --last;
  if (first == last) return -1;
  if (last - first == 1) return BuildBucket(buckets, first, groups);
  const std::size_t bit = std::size_t{1} << (std::bit_width(first ^ (last - 1)) - 1);
  const std::size_t middle = (last - 1) & ~(bit - 1);  // the first bucket with that bit
  const int index = static_cast<int>(nodes_.size());
  nodes_.push_back(Node{});
  BuildBuckets(buckets, first, middle, groups);
  const int right = BuildBuckets(buckets, middle, last, groups);
  Node& node = nodes_[index];
  const Node &a = nodes_[index + 1], &b = nodes_[right];
  for (int k = 0; k < 3; ++k) node.lo[k] = std::min(a.lo[k], b.lo[k]), node.hi[k] = std::max(a.hi[k], b.hi[k]);
  node.begin = a.begin;
  node.end = b.end;
  node.right = right;
  return index;
}

// Sorts a bucket, groups its points and builds the tree over them.
int BoxTree::BuildBucket(CurveBuckets& buckets, std::size_t bucket, Groups& groups) {
  const std::size_t begin = buckets.start[bucket], end = buckets.start[bucket + 1];
  SortBucket(buckets, bucket, spare_);
  const int first_item = static_cast<int>(items_.size());
  keys_.clear();
  for (std::size_t m = begin; m < end; ++m) {
    const CurvePoint& e = buckets.points[m];
    // Coincident points share a key and so a bucket.
    const bool same = m > begin && e.p.x == items_.back().p.x && e.p.y == items_.back().p.y && e.p.z == items_.back().p.z;
    if (!same) {
      groups.first.push_back(static_cast<int>(groups.numbers.size()));
      for (std::size_t back = 1; back <= 3 && back <= items_.size(); ++back) {
        const Point& q = items_[items_.size() - back].p;
        const double dx = q.x - e.p.x, dy = q.y - e.p.y, dz = q.z - e.p.z;
        estimate_ = std::min(estimate_, dx * dx + dy * dy + dz * dz);
      }
      items_.push_back({e.p, static_cast<int>(items_.size()), 0});
      keys_.push_back(e.key);
    }
    groups.numbers.push_back(e.number);
  }
  keys_from_ = first_item;
  return BuildAlongCurve(first_item, static_cast<int>(items_.size()));
}

void BoxTree::BoxOfItems(Node& node) const {
  for (int k = 0; k < 3; ++k) node.lo[k] = DBL_MAX, node.hi[k] = -DBL_MAX;
  for (int n = node.begin; n < node.end; ++n) {
    const Real* c = &items_[n].p.x;
    for (int k = 0; k < 3; ++k) node.lo[k] = std::min(node.lo[k], c[k]), node.hi[k] = std::max(node.hi[k], c[k]);
  }
}

// The items begin to end of the bucket at hand, in the order of their keys.
int BoxTree::BuildAlongCurve(int begin, int end) {
  const uint64_t* keys = keys_.data() + (begin - keys_from_);  // from item begin on
  const uint64_t differ = keys[0] ^ keys[end - begin - 1];
  if (end - begin <= kLeafSize || differ == 0) return Build(begin, end);
  const uint64_t bit = uint64_t{1} << (63 - std::countl_zero(differ));
  const int middle =
      begin + static_cast<int>(std::partition_point(keys, keys + (end - begin), [&](uint64_t k) { return !(k & bit); }) - keys);
  const int index = static_cast<int>(nodes_.size());
  nodes_.push_back(Node{{}, {}, begin, end, -1});
  BuildAlongCurve(begin, middle);
  const int right = BuildAlongCurve(middle, end);
  Node& node = nodes_[index];
  const Node &a = nodes_[index + 1], &b = nodes_[right];
  for (int k = 0; k < 3; ++k) node.lo[k] = std::min(a.lo[k], b.lo[k]), node.hi[k] = std::max(a.hi[k], b.hi[k]);
  node.right = right;
  return index;
}

// Orders the items begin to end along the axis about a middle, which it
// returns: the median, or where there are many, the median of a sample, so
// that a large box is split in one pass over its points.
int BoxTree::Split(int begin, int end, int axis) {
  auto at = [axis](const Item& a) { return (&a.p.x)[axis]; };
  const int count = end - begin;
  if (count > kSampledSplit) {
    std::vector<Real> sample(kSample);
    for (int n = 0; n < kSample; ++n) sample[n] = at(items_[begin + int64_t(count) * n / kSample]);
    std::nth_element(sample.begin(), sample.begin() + kSample / 2, sample.end());
    const Real pivot = sample[kSample / 2];
    const int middle = static_cast<int>(std::partition(items_.begin() + begin, items_.begin() + end,
                                                       [&](const Item& a) { return at(a) < pivot; }) -
                                        items_.begin());
    if (middle - begin > count / 8 && end - middle > count / 8) return middle;
  }
  const int middle = begin + count / 2;
  std::nth_element(items_.begin() + begin, items_.begin() + middle, items_.begin() + end,
                   [&](const Item& a, const Item& b) { return at(a) < at(b); });
  // Points level with the median go to the nearer end of their run where
  // that keeps the halves near even, so that the halves' boxes do not overlap.
  const Real median = at(items_[middle]);
  const int below = static_cast<int>(std::partition(items_.begin() + begin, items_.begin() + middle,
                                                    [&](const Item& a) { return at(a) < median; }) -
                                     items_.begin());
  const int level = static_cast<int>(std::partition(items_.begin() + middle, items_.begin() + end,
                                                    [&](const Item& a) { return at(a) == median; }) -
                                     items_.begin());
  auto even = [&](int split) { return split - begin >= count / 4 && end - split >= count / 4; };
  if (even(below) && (middle - below <= level - middle || !even(level))) return below;
  return even(level) ? level : middle;
}

int BoxTree::Build(int begin, int end) {
  const int index = static_cast<int>(nodes_.size());
  Node box{{}, {}, begin, end, -1};
  BoxOfItems(box);
  nodes_.push_back(box);
  if (end - begin <= kLeafSize) {
    ++leaf_count_;
    return index;
  }
  int axis = 0;
  for (int k = 1; k < 3; ++k)
    if (Ext(box.hi[k]) - box.lo[k] > Ext(box.hi[axis]) - box.lo[axis]) axis = k;
  const int middle = Split(begin, end, axis);
  Build(begin, middle);
  const int right = Build(middle, end);
  nodes_[index].right = right;
  return index;
}

// Walks pairs of boxes down both sides at once, from the root with itself:
// a box with itself gives its halves with themselves and with each other,
// two boxes whose points may be in range give the larger one's halves with
// the other, so that nothing is looked at twice and no search starts again
// from the root. In every pair the first box's points come before the
// second's. The leaves are done with themselves in tree order: the progress.
template <class Visit>
bool BoxTree::ForEachPair(const Range& range, Progress& progress, Visit&& visit) const {
  const int64_t total = leaf_count_;
  int64_t work = 0, done = 0;
  auto compare = [&](const Node& a, const Node& b) {
    for (int p = a.begin; p < a.end; ++p) {
      const Item& item = items_[p];
      const int from = &a == &b ? p + 1 : b.begin;
      if (&a != &b && !range.MayHold(&item.p.x, &item.p.x, b.lo, b.hi)) continue;
      for (int q = from; q < b.end; ++q)
        if (range.MayHold(item.p, items_[q].p) && !visit(item, items_[q])) return false;
      work += b.end - from;
    }
    return true;
  };
  if (nodes_.empty()) return true;
  std::vector<std::pair<int, int>> stack{{0, 0}};
  while (!stack.empty()) {
    const auto [a, b] = stack.back();
    stack.pop_back();
    const Node &first = nodes_[a], &second = nodes_[b];
    ++work;
    if (a == b) {
      if (first.right >= 0) {
        stack.push_back({first.right, first.right});
        stack.push_back({a + 1, first.right});
        stack.push_back({a + 1, a + 1});
        continue;
      }
      if (!compare(first, first)) return false;
      ++done;
      if (work >= kWorkPerStep) {
        work = 0;
        if (!progress.Step(done, total)) return false;
      }
      continue;
    }
    if (!range.MayHold(first.lo, first.hi, second.lo, second.hi)) continue;
    const bool split_first =
        first.right >= 0 && (second.right < 0 || first.end - first.begin >= second.end - second.begin);
    if (split_first) {
      stack.push_back({first.right, b});
      stack.push_back({a + 1, b});
    } else if (second.right >= 0) {
      stack.push_back({a, second.right});
      stack.push_back({a, b + 1});
    } else if (!compare(first, second)) {
      return false;
    }
  }
  return true;
}

// The pair of two numbers, higher first; false when the search of the list
// would never make it.
bool Ordered(int a, int b, VectorPair& pair) {
  if (a == b) return false;
  pair = a > b ? VectorPair{a, b} : VectorPair{b, a};
  return pair.i >= 2;
}

// The literal search over every pair, for limits the tree cannot bound
// itself by; false as soon as more than `most` pairs were found.
bool AllPairsAtDistance(const VectorStore& store, int count, Real d0, Real tolerance, std::size_t most,
                        std::vector<VectorPair>& out) {
  std::vector<const VectorNode*> points;
  for (const VectorNode& v : store.vectors)
    if (v.number <= count) points.push_back(&v);
  for (std::size_t a = 0; a < points.size(); ++a)
    for (std::size_t b = a + 1; b < points.size(); ++b) {
      const VectorNode &p = *points[a], &q = *points[b];
      VectorPair pair;
      if (!Ordered(p.number, q.number, pair) ||
          !WithinTolerance(PointDistance(p.x, p.y, p.z, q.x, q.y, q.z), d0, tolerance))
        continue;
      if (out.size() == most) {
        out.clear();
        return false;
      }
      out.push_back(pair);
    }
  std::sort(out.begin(), out.end(), Before);
  return true;
}

// Sorts keys[begin, end) ascending by the bits `varying` holds, eight at a
// time from the lowest, through spare.
void SortDigits(std::vector<uint64_t>& keys, std::size_t begin, std::size_t end, uint64_t varying,
                std::vector<uint64_t>& spare) {
  constexpr int kBits = 8, kBuckets = 1 << kBits;
  for (int shift = 0; shift < 64 && varying >> shift != 0; shift += kBits) {
    if ((varying >> shift & (kBuckets - 1)) == 0) continue;
    std::size_t start[kBuckets + 1] = {};
    for (std::size_t n = begin; n < end; ++n) ++start[(keys[n] >> shift & (kBuckets - 1)) + 1];
    start[0] = begin;
    for (int d = 0; d < kBuckets; ++d) start[d + 1] += start[d];
    for (std::size_t n = begin; n < end; ++n) spare[start[keys[n] >> shift & (kBuckets - 1)]++] = keys[n];
    std::copy(spare.begin() + begin, spare.begin() + end, keys.begin() + begin);
  }
}

// Sorts the keys ascending: into 256 buckets by their highest bits that
// differ (one pass through memory), then every bucket by the rest while it
// is in the cache.
void SortKeys(std::vector<uint64_t>& keys) {
  uint64_t varying = 0;
  for (uint64_t k : keys) varying |= k ^ keys.front();
  std::vector<uint64_t> spare;
  ReserveLarge(spare, keys.size());
  spare.resize(keys.size());
  const int top = std::bit_width(varying), shift = std::max(0, top - 8);
  if (keys.size() < 4096 || shift == 0) {
    SortDigits(keys, 0, keys.size(), varying, spare);
    return;
  }
  std::size_t start[257] = {};
  for (uint64_t k : keys) ++start[(k >> shift & 255) + 1];
  for (int d = 0; d < 256; ++d) start[d + 1] += start[d];
  std::size_t fill[256];
  std::copy(start, start + 256, fill);
  for (uint64_t k : keys) spare[fill[k >> shift & 255]++] = k;
  keys.swap(spare);
  const uint64_t rest = varying & ((uint64_t{1} << shift) - 1);
  for (int d = 0; d < 256; ++d) SortDigits(keys, start[d], start[d + 1], rest, spare);
}

// The pairs found, each as a key of its two numbers: the higher above the
// lower, both counted from the lowest number there is, so that the keys
// sorted give the pairs in the order they are reported.
class PairKeys {
 public:
  PairKeys(const Groups& groups, std::size_t expected) : groups_(groups) {
    if (groups.numbers.empty()) return;
    const auto [low, high] = std::minmax_element(groups.numbers.begin(), groups.numbers.end());
    lowest_ = *low;
    bits_ = std::max(1, static_cast<int>(std::bit_width(static_cast<uint64_t>(*high - lowest_))));
    ReserveLarge(keys_, expected);  // only what is written is ever touched
  }
  // Every two points of group g.
  void AddWithin(int g) {
    for (const int* x = groups_.begin(g); x != groups_.end(g); ++x)
      for (const int* y = x + 1; y != groups_.end(g); ++y) Add(*x, *y);
  }
  // A point of group g with one of group h, every way.
  void AddBetween(int g, int h) {
    for (const int* x = groups_.begin(g); x != groups_.end(g); ++x)
      for (const int* y = groups_.begin(h); y != groups_.end(h); ++y) Add(*x, *y);
  }
  // The pairs, i descending, then j descending.
  void Write(std::vector<VectorPair>& out) {
    SortKeys(keys_);
    const uint64_t mask = (uint64_t{1} << bits_) - 1;
    out.resize(keys_.size());
    for (std::size_t n = 0; n < keys_.size(); ++n) {
      const uint64_t k = keys_[keys_.size() - 1 - n];
      out[n] = {static_cast<int>(static_cast<int64_t>(k >> bits_) + lowest_),
                static_cast<int>(static_cast<int64_t>(k & mask) + lowest_)};
    }
    keys_ = {};
  }

 private:
  void Add(int a, int b) {
    const int i = std::max(a, b), j = std::min(a, b);
    if (i >= 2) keys_.push_back(static_cast<uint64_t>(i - lowest_) << bits_ | static_cast<uint64_t>(j - lowest_));
  }

  const Groups& groups_;
  int64_t lowest_ = 0;
  int bits_ = 1;
  std::vector<uint64_t> keys_;
};

}  // namespace

bool ClosestPair(const VectorStore& store, int count, VectorPair& pair, Real& distance) {
  bool stopped = false;
  return ClosestPair(store, count, pair, distance, SilentProgress(), stopped);
}

bool ClosestPair(const VectorStore& store, int count, VectorPair& pair, Real& distance, Progress& progress,
                 bool& stopped) {
  stopped = false;
  Groups groups;
  const BoxTree tree(store, count, groups);
  // Coincident points are the closest there are; among them the highest i, then j.
  bool found = false;
  for (int g = 0; g < groups.count(); ++g) {
    VectorPair candidate;
    if (groups.size(g) < 2 || !Ordered(groups.begin(g)[0], groups.begin(g)[1], candidate)) continue;
    if (!found || Before(candidate, pair)) pair = candidate, found = true;
  }
  if (found) {
    distance = 0;
    return true;
  }
  if (groups.count() < 2) return false;
  Real best = kNoPairYet;
  Range range(0, std::min(tree.Estimate(), kNoPairYet));
  const bool complete = tree.ForEachPair(range, progress, [&](const auto& a, const auto& b) {
    const Real d = Distance(a.p, b.p);
    VectorPair candidate;
    if (d > best || !Ordered(groups.begin(a.group)[0], groups.begin(b.group)[0], candidate)) return true;
    // The list search keeps the first of equals: the highest i, then the highest j.
    if (d < best || (found && d == best && Before(candidate, pair))) {
      best = d;
      pair = candidate;
      found = true;
      range.Set(0, best);
    }
    return true;
  });
  if (!complete) {
    stopped = true;
    return false;
  }
  if (found) distance = best;
  return found;
}

std::vector<VectorPair> PairsAtDistance(const VectorStore& store, int count, Real d0, Real tolerance) {
  std::vector<VectorPair> out;
  PairsAtDistance(store, count, d0, tolerance, SIZE_MAX, out);
  return out;
}

bool PairsAtDistance(const VectorStore& store, int count, Real d0, Real tolerance, std::size_t most,
                     std::vector<VectorPair>& out) {
  return PairsAtDistance(store, count, d0, tolerance, most, out, SilentProgress()) == PairSearchEnd::kComplete;
}

PairSearchEnd PairsAtDistance(const VectorStore& store, int count, Real d0, Real tolerance, std::size_t most,
                              std::vector<VectorPair>& out, Progress& progress) {
  out.clear();
  if (!(tolerance >= 0)) return PairSearchEnd::kComplete;  // nothing is within a negative tolerance
  if (!std::isfinite(d0) || !std::isfinite(tolerance))
    return AllPairsAtDistance(store, count, d0, tolerance, most, out) ? PairSearchEnd::kComplete
                                                                       : PairSearchEnd::kTooMany;
  Groups groups;
  const BoxTree tree(store, count, groups);
  // How many pairs the search makes, counted before any is written.
  const bool within = WithinTolerance(0, d0, tolerance);
  uint64_t pairs = 0;
  if (within)
    for (int g = 0; g < groups.count(); ++g) pairs += uint64_t(groups.size(g)) * (groups.size(g) - 1) / 2;
  if (pairs > most) return PairSearchEnd::kTooMany;
  // Written as they are found; a search that ends early drops them.
  PairKeys keys(groups, static_cast<std::size_t>(std::min<uint64_t>(most, pairs + 4 * groups.numbers.size())));
  if (within)
    for (int g = 0; g < groups.count(); ++g) keys.AddWithin(g);
  bool too_many = false;
  const Range range(d0 - tolerance, d0 + tolerance);
  const bool complete = tree.ForEachPair(range, progress, [&](const auto& a, const auto& b) {
    if (!WithinTolerance(Distance(a.p, b.p), d0, tolerance)) return true;
    pairs += uint64_t(groups.size(a.group)) * groups.size(b.group);
    too_many = pairs > most;
    if (!too_many) keys.AddBetween(a.group, b.group);
    return !too_many;
  });
  if (too_many) return PairSearchEnd::kTooMany;
  if (!complete) return PairSearchEnd::kStopped;
  ReserveLarge(out, pairs);
  keys.Write(out);
  return PairSearchEnd::kComplete;
}

}  // namespace orv

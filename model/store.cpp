#include "model/store.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace orv {

namespace {

// Number → position + 1, 0 for none.
std::vector<int> IndexOf(const std::vector<VectorNode>& list) {
  std::vector<int> index;
  for (std::size_t i = 0; i < list.size(); ++i) {
    int n = list[i].number;
    if (n <= 0) continue;
    if (static_cast<std::size_t>(n) >= index.size()) index.resize(n + 1, 0);
    index[n] = static_cast<int>(i) + 1;
  }
  return index;
}

}  // namespace

void VectorStore::Clear() {
  vectors.clear();
  connections.clear();
  components_.clear();
  intensity_.clear();
  index_.clear();
}

void VectorStore::BuildVectorList(std::span<const VectorEntry> entries, int dimension) {
  // Built aside, so that a failed allocation leaves the old list and index.
  const int n = static_cast<int>(entries.size());
  const int stride = std::clamp(dimension, 0, 6);
  std::vector<VectorNode> list(entries.size());
  std::vector<Real> components(entries.size() * stride);
  for (int i = 0; i < n; ++i) {  // entry i + 1 lands at position n − 1 − i
    VectorNode& v = list[n - 1 - i];
    v.number = i + 1;
    v.colour = entries[i].colour;
    std::copy(entries[i].c, entries[i].c + stride, components.begin() + std::size_t(n - 1 - i) * stride);
  }
  std::vector<int> index = IndexOf(list);
  vectors.swap(list);
  components_.swap(components);
  intensity_.clear();
  index_.swap(index);
  stride_ = stride;
}

void VectorStore::BuildVectorList(VectorTable&& table) {
  const std::size_t n = table.colours.size(), stride = std::clamp(table.stride, 0, 6);
  std::vector<VectorNode> list(n);
  for (std::size_t i = 0; i < n; ++i) {  // entry i + 1 lands at position n − 1 − i
    VectorNode& v = list[n - 1 - i];
    v.number = static_cast<int>(i) + 1;
    v.colour = table.colours[i];
  }
  std::vector<int> index = IndexOf(list);
  std::vector<Real> components = std::move(table.components);
  components.resize(n * stride);
  for (std::size_t i = 0, j = n; i + 1 < j; ++i, --j)  // rows into list order, in place
    std::swap_ranges(components.begin() + i * stride, components.begin() + (i + 1) * stride,
                     components.begin() + (j - 1) * stride);
  table = {};
  vectors.swap(list);
  components_.swap(components);
  intensity_.clear();
  index_.swap(index);
  stride_ = static_cast<int>(stride);
}

void VectorStore::BuildConnectionList(std::span<const ConnectionNode> entries) {
  connections.assign(entries.rbegin(), entries.rend());
}

void VectorStore::BuildConnectionList(std::vector<ConnectionNode>&& entries) {
  std::reverse(entries.begin(), entries.end());
  connections = std::move(entries);
  entries = {};
}

std::span<const Real> VectorStore::Components(const VectorNode& v) const {
  const std::size_t at = PositionOf(v) * stride_;
  if (&v < vectors.data() || PositionOf(v) >= vectors.size() || at + stride_ > components_.size()) return {};
  return {components_.data() + at, static_cast<std::size_t>(stride_)};
}

std::span<Real> VectorStore::Components(const VectorNode& v) {
  std::span<const Real> c = static_cast<const VectorStore*>(this)->Components(v);
  return {const_cast<Real*>(c.data()), c.size()};
}

Real VectorStore::Component(const VectorNode& v, int k) const {
  std::span<const Real> c = Components(v);
  return k >= 0 && static_cast<std::size_t>(k) < c.size() ? c[k] : 0.0;
}

void VectorStore::SetComponent(const VectorNode& v, int k, Real value) {
  if (k >= stride_ && k < 6) Reshape(k + 1);
  std::span<Real> c = Components(v);
  if (k >= 0 && static_cast<std::size_t>(k) < c.size()) c[k] = value;
}

void VectorStore::Reshape(int stride) {
  stride = std::clamp(stride, 0, 6);
  if (stride == stride_) return;
  const std::size_t n = std::min(vectors.size(), stride_ ? components_.size() / stride_ : vectors.size());
  const std::size_t kept = std::min(stride, stride_);
  std::vector<Real> components(vectors.size() * stride);
  for (std::size_t i = 0; i < n; ++i)
    std::copy_n(components_.begin() + i * stride_, kept, components.begin() + i * stride);
  components_.swap(components);
  stride_ = stride;
}

Real VectorStore::Intensity(const VectorNode& v) const {
  const std::size_t at = PositionOf(v);
  return &v >= vectors.data() && at < intensity_.size() ? intensity_[at] : 0.0;
}

void VectorStore::SetIntensity(const VectorNode& v, Real f) {
  const std::size_t at = PositionOf(v);
  if (&v < vectors.data() || at >= vectors.size()) return;
  if (intensity_.size() < vectors.size()) intensity_.resize(vectors.size(), 0.0);
  intensity_[at] = f;
}

void VectorStore::ClearConnections() { connections.clear(); }

void VectorStore::SetActive(int from, int to, bool value) {
  for (VectorNode& v : vectors)
    if (v.number >= from && v.number <= to) v.active = value;
}

bool VectorStore::SetColour(int number, int colour) {
  VectorNode* v = FindVector(number);
  if (!v) return false;
  v->colour = colour;
  return true;
}

void VectorStore::RebuildIndex() { index_ = IndexOf(vectors); }

int VectorStore::HighestNumber() const { return index_.empty() ? 0 : static_cast<int>(index_.size()) - 1; }

const VectorNode* VectorStore::FindVector(int number) const {
  if (number <= 0 || static_cast<std::size_t>(number) >= index_.size()) return nullptr;
  int pos = index_[number];
  return pos ? &vectors[pos - 1] : nullptr;
}

VectorNode* VectorStore::FindVector(int number) {
  return const_cast<VectorNode*>(static_cast<const VectorStore*>(this)->FindVector(number));
}

int ContrastColour(int paper) {
  static const int kContrast[16] = {15, 4, 4, 13, 2, 3, 14, 15, 7, 12, 4, 3, 9, 11, 2, 0};
  return kContrast[paper & 15];
}

}  // namespace orv

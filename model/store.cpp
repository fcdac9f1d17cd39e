/*
 * Keeps a picture's vectors, their components and intensities, and its connections. Both lists run
 * backwards from entry order, while the rows of components_ stay in entry order, so a node's row
 * is counted from the end. Intensities go by list position instead. index_ leads from a vector's
 * number to its position; the builds renew it, and RebuildIndex does so after other changes to
 * numbers or positions.
 */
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
    // Nodes numbered 0 or less can't be found by number. Of two nodes with one number, the later
    // in the list wins.
    if (n <= 0) continue;
    if (static_cast<std::size_t>(n) >= index.size()) index.resize(n + 1, 0);
    index[n] = static_cast<int>(i) + 1;
  }
  return index;
}

// The index of a list just built from n entries, without reading it:
// number k is at position n − k.
std::vector<int> IndexOfEntries(std::size_t n) {
  std::vector<int> index;
  index.reserve(n + 1);
  index.push_back(0);  // no vector is numbered 0
  // For n = 3 the index is {0, 3, 2, 1}: vector 1 is at position 2, the last.
  for (std::size_t k = 1; k <= n; ++k) index.push_back(static_cast<int>(n - k) + 1);
  return index;
}

}  // namespace

// stride_ keeps its value here; the next build sets it.
void VectorStore::Clear() {
  vectors.clear();
  connections.clear();
  components_.clear();
  intensity_.clear();
  index_.clear();
}

void VectorStore::BuildVectorList(std::span<const VectorEntry> entries, int dimension) {
  // Built aside, so that a failed allocation leaves the old list and index.
  const std::size_t n = entries.size(), stride = std::clamp(dimension, 0, 6);
  std::vector<VectorNode> list = NewList(n, [&](VectorNode& v, std::size_t i) { v.colour = entries[i].colour; });
  std::vector<Real> components(n * stride);
  for (std::size_t i = 0; i < n; ++i) std::copy_n(entries[i].c, stride, components.begin() + i * stride);
  std::vector<int> index = IndexOfEntries(list.size());
  // Everything that allocates is done by now, and the swaps can't fail. With intensity_ emptied,
  // the new vectors read as intensity 0.
  vectors.swap(list);
  components_.swap(components);
  intensity_.clear();
  index_.swap(index);
  stride_ = static_cast<int>(stride);
}

void VectorStore::BuildVectorList(VectorTable&& table) {
  BuildVectorList(std::move(table), [](VectorNode&, std::span<const Real>) {});
}

// The rows of the table are taken over as they are: in entry order.
void VectorStore::TakeVectorList(std::vector<VectorNode>&& list, VectorTable&& table) {
  const std::size_t stride = std::clamp(table.stride, 0, 6);
  // The index is made from the count alone, so list has to arrive with number k at position n − k.
  std::vector<int> index = IndexOfEntries(list.size());
  // One row for each node: surplus values are cut off, missing ones become 0.
  table.components.resize(list.size() * stride);
  vectors = std::move(list);
  components_ = std::move(table.components);
  table = {};
  intensity_.clear();
  index_.swap(index);
  stride_ = static_cast<int>(stride);
}

void VectorStore::BuildConnectionList(std::span<const ConnectionNode> entries) {
  connections.assign(entries.rbegin(), entries.rend());
}

void VectorStore::BuildConnectionList(std::vector<ConnectionNode>&& entries) {
  // Reversed in place, so the caller's buffer can be taken over without a second copy of the
  // entries.
  std::reverse(entries.begin(), entries.end());
  connections = std::move(entries);
  entries = {};
}

// v has to be a node of this list, not a copy, since its address gives the position. With 3 nodes
// and stride 3, position 2 gives from_end = 9 and so the row at offset 0. A node outside the list,
// or without a row, gets an empty span.
std::span<const Real> VectorStore::Components(const VectorNode& v) const {
  const std::size_t position = PositionOf(v);
  if (&v < vectors.data() || position >= vectors.size()) return {};
  // Row Rows() − 1 − position ends where the rows after it begin.
  const std::size_t from_end = (position + 1) * static_cast<std::size_t>(stride_);
  if (from_end > components_.size()) return {};
  return {components_.data() + (components_.size() - from_end), static_cast<std::size_t>(stride_)};
}

std::span<Real> VectorStore::Components(const VectorNode& v) {
  std::span<const Real> c = static_cast<const VectorStore*>(this)->Components(v);
  return {const_cast<Real*>(c.data()), c.size()};
}

Real VectorStore::Component(const VectorNode& v, int k) const {
  std::span<const Real> c = Components(v);
  // A component beyond the stride reads as 0, such as the third of a two-dimensional list.
  return k >= 0 && static_cast<std::size_t>(k) < c.size() ? c[k] : 0.0;
}

void VectorStore::SetComponent(const VectorNode& v, int k, Real value) {
  // Writing past the stride widens the rows of the whole list: k = 4 at stride 3 makes it 5, with
  // zeros in the new places. This has to come before Components, because Reshape replaces the
  // buffer and leaves earlier spans dangling. A k below 0 or above 5 is ignored.
  if (k >= stride_ && k < 6) Reshape(k + 1);
  std::span<Real> c = Components(v);
  if (k >= 0 && static_cast<std::size_t>(k) < c.size()) c[k] = value;
}

void VectorStore::Reshape(int stride) {
  stride = std::clamp(stride, 0, 6);
  if (stride == stride_) return;
  // Every node of the list gets a row; those that had one keep what fits.
  const std::size_t rows = vectors.size(), old_rows = Rows();
  const std::size_t kept = std::min(stride, stride_);
  std::vector<Real> components(rows * stride);
  // Rows are matched from the end, as Components counts them. With 2 old rows and 3 nodes,
  // position 0 moves from row 1 to row 2, and row 0 stays zero for the last node.
  for (std::size_t position = 0; position < std::min(rows, old_rows); ++position)
    std::copy_n(components_.begin() + (old_rows - 1 - position) * stride_, kept,
                components.begin() + (rows - 1 - position) * stride);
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
  // The array is first filled when an intensity is set; until then Intensity answers 0 without it.
  if (intensity_.size() < vectors.size()) intensity_.resize(vectors.size(), 0.0);
  intensity_[at] = f;
}

void VectorStore::ClearConnections() { connections.clear(); }

void VectorStore::SetActive(int from, int to, bool value) {
  // Both ends are included, and from > to changes nothing. The numbers are read from the nodes, so
  // this doesn't depend on the index.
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

// Slot 0 belongs to no vector, so the size is one more than the highest number.
int VectorStore::HighestNumber() const { return index_.empty() ? 0 : static_cast<int>(index_.size()) - 1; }

const VectorNode* VectorStore::FindVector(int number) const {
  if (number <= 0 || static_cast<std::size_t>(number) >= index_.size()) return nullptr;
  int pos = index_[number];
  // A 0 marks a number no node has. The pointer lasts only until the list is rebuilt or
  // reallocated.
  return pos ? &vectors[pos - 1] : nullptr;
}

VectorNode* VectorStore::FindVector(int number) {
  return const_cast<VectorNode*>(static_cast<const VectorStore*>(this)->FindVector(number));
}

int ContrastColour(int paper) {
  static const int kContrast[16] = {15, 4, 4, 13, 2, 3, 14, 15, 7, 12, 4, 3, 9, 11, 2, 0};
  // The mask keeps the subscript inside the table for any int: 17 reads entry 1, −1 entry 15.
  return kContrast[paper & 15];
}

}  // namespace orv

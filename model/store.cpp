#include "model/store.h"

#include <cstddef>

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
  index_.clear();
}

void VectorStore::BuildVectorList(std::span<const VectorEntry> entries, int dimension) {
  // Built aside, so that a failed allocation leaves the old list and index.
  const int n = static_cast<int>(entries.size());
  std::vector<VectorNode> list(entries.size());
  for (int i = 0; i < n; ++i) {  // entry i + 1 lands at position n − 1 − i
    VectorNode& v = list[n - 1 - i];
    v.number = i + 1;
    v.colour = entries[i].colour;
    for (int k = 0; k < 6; ++k) v.c[k] = k < dimension ? entries[i].c[k] : 0.0;
  }
  std::vector<int> index = IndexOf(list);
  vectors.swap(list);
  index_.swap(index);
}

void VectorStore::BuildConnectionList(std::span<const ConnectionNode> entries) {
  connections.assign(entries.rbegin(), entries.rend());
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

/*
 * Lookups by number go through an index of positions in the vector list. RebuildIndex makes it
 * afresh from that list, so a replaced list is still looked up by the old positions until it has
 * run.
 */
#include "vectors/store.h"

#include <cstddef>

namespace orv {

void VectorStore::Clear() {
  vectors.clear();
  connections.clear();
  index_.clear();
}

void VectorStore::RebuildIndex() {
  index_.clear();
  for (std::size_t i = 0; i < vectors.size(); ++i) {
    int n = vectors[i].number;
    if (n <= 0) continue;
    if (static_cast<std::size_t>(n) >= index_.size()) index_.resize(n + 1, 0);
    // Position 0 is stored as 1, since 0 marks a number without a vector; if two vectors share a
    // number, the later one wins.
    index_[n] = static_cast<int>(i) + 1;
  }
}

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

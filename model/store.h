// The vector and connection lists. Held in contiguous storage in list order:
// the vector list runs from the highest number down (a list built from
// entries 1..n has n at its head), the connection read last comes first.
// Connections name vectors by number only and are never checked against them.
#pragma once
#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "model/types.h"

namespace orv {

// A vector of the list: 40 bytes, so that a million of them fit easily. Its
// lattice components are held by the store (VectorStore::Components).
struct VectorNode {
  Real x = 0, y = 0, z = 0;  // Cartesian point shown (rotated in place by the viewer)
  int number = 0;
  int colour = 0;
  int16_t screen_x = 0, screen_y = 0;  // as the screen mapping stores them
  bool active = true;        // false: deleted (soft)
  bool behind_eye = false;   // stereo: the last mapping found it at or behind the eye
};

struct ConnectionNode {
  int v1 = 0, v2 = 0;
  int colour = 0;
};

// One vector as a source gives it: its lattice components and colour.
struct VectorEntry {
  Real c[6] = {};
  int colour = 0;
};

// Vectors as a file gives them, held flat for a large picture: `stride`
// components a vector, entry order, colours already cut to a byte.
struct VectorTable {
  int stride = 0;
  std::vector<Real> components;
  std::vector<uint8_t> colours;
};

class VectorStore {
 public:
  std::vector<VectorNode> vectors;          // list order: head first
  std::vector<ConnectionNode> connections;  // list order: head first

  void Clear();                             // both lists empty
  // Replaces the vector list: entry i (from 1) becomes number i, active, with
  // components 1..dimension taken and the others 0.
  void BuildVectorList(std::span<const VectorEntry> entries, int dimension);
  // The same from a table, whose components the store takes over (no copy).
  void BuildVectorList(VectorTable&& table);
  // The same, every node given its point by place(node, its components) as
  // it is made: one pass over a large list instead of two.
  template <class Place>
  void BuildVectorList(VectorTable&& table, Place&& place);
  // Replaces the connection list; the entry read last is the head.
  void BuildConnectionList(std::span<const ConnectionNode> entries);
  void BuildConnectionList(std::vector<ConnectionNode>&& entries);  // taken over, no copy

  // The lattice components of a node of this list (not a copy): Stride()
  // values, held once in one flat array in list order. Empty for a node the
  // list gained by hand.
  std::span<Real> Components(const VectorNode& v);
  std::span<const Real> Components(const VectorNode& v) const;
  // Component k (from 0) of v; 0 past the stride, as a component past the dimension.
  Real Component(const VectorNode& v, int k) const;
  // Sets component k (from 0 to 5) of v; one past the stride widens the stride to it.
  void SetComponent(const VectorNode& v, int k, Real value);
  int Stride() const { return stride_; }
  // Holds `stride` components a vector from now on: those present are kept
  // up to it, new ones are 0.
  void Reshape(int stride);
  // The structure factor of a reflection (a diffraction pattern's vector), 0 for others.
  Real Intensity(const VectorNode& v) const;
  void SetIntensity(const VectorNode& v, Real f);
  void ClearConnections();
  void SetActive(int from, int to, bool value);  // every vector numbered from..to
  bool SetColour(int number, int colour);        // false when no vector carries the number

  VectorNode* FindVector(int number);       // nullptr when no vector carries the number; constant time
  const VectorNode* FindVector(int number) const;
  void RebuildIndex();                      // after the vector list was replaced by hand
  int HighestNumber() const;                // the highest vector number, 0 for none; above the count when numbers have gaps

 private:
  // The list of n entries, numbered, each node written once by fill(node, entry from 0).
  template <class Fill>
  static std::vector<VectorNode> NewList(std::size_t n, Fill&& fill);
  void TakeVectorList(std::vector<VectorNode>&& list, VectorTable&& table);
  std::size_t PositionOf(const VectorNode& v) const { return static_cast<std::size_t>(&v - vectors.data()); }
  std::size_t Rows() const { return stride_ ? components_.size() / stride_ : vectors.size(); }

  int stride_ = 0;                          // components a vector
  // stride_ a vector, in entry order: the node at position p of a list of
  // Rows() has the row Rows() − 1 − p, so that the rows of a list read from
  // a file or made by a command are taken over as they come.
  std::vector<Real> components_;
  std::vector<Real> intensity_;             // list order; empty but for a diffraction pattern
  std::vector<int> index_;                  // number → position + 1, 0 for none
};

template <class Fill>
std::vector<VectorNode> VectorStore::NewList(std::size_t n, Fill&& fill) {
  std::vector<VectorNode> list;  // built aside, so that a failed allocation leaves the old list
  list.reserve(n);
  for (std::size_t position = 0; position < n; ++position) {  // entry i + 1 at position n − 1 − i
    const std::size_t entry = n - 1 - position;
    VectorNode& v = list.emplace_back();
    v.number = static_cast<int>(entry + 1);
    fill(v, entry);
  }
  return list;
}

template <class Place>
void VectorStore::BuildVectorList(VectorTable&& table, Place&& place) {
  const std::size_t n = table.colours.size(), stride = std::clamp(table.stride, 0, 6);
  table.components.resize(n * stride);
  std::vector<VectorNode> list = NewList(n, [&](VectorNode& v, std::size_t entry) {
    v.colour = table.colours[entry];
    place(v, std::span<const Real>(table.components.data() + entry * stride, stride));
  });
  TakeVectorList(std::move(list), std::move(table));
}

// The default drawing colour that stands out on the given paper colour.
int ContrastColour(int paper);

}  // namespace orv

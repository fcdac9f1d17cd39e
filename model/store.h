// The vector and connection lists. Held in contiguous storage in list order:
// the vector list runs from the highest number down (a list built from
// entries 1..n has n at its head), the connection read last comes first.
// Connections name vectors by number only and are never checked against them.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "model/types.h"

namespace orv {

struct VectorNode {
  int number = 0;
  int colour = 0;
  Real c[6] = {};            // lattice components; only the first `dimension` carry data
  Real t[6] = {};            // transformed components (written by the projection)
  Real x = 0, y = 0, z = 0;  // Cartesian point shown (rotated in place by the viewer)
  int screen_x = 0, screen_y = 0;
  Real intensity = 0;        // structure factor of a reflection
  bool active = true;        // false: deleted (soft)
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

class VectorStore {
 public:
  std::vector<VectorNode> vectors;          // list order: head first
  std::vector<ConnectionNode> connections;  // list order: head first

  void Clear();                             // both lists empty
  // Replaces the vector list: entry i (from 1) becomes number i, active, with
  // components 1..dimension taken and the others 0.
  void BuildVectorList(std::span<const VectorEntry> entries, int dimension);
  // Replaces the connection list; the entry read last is the head.
  void BuildConnectionList(std::span<const ConnectionNode> entries);
  void ClearConnections();
  void SetActive(int from, int to, bool value);  // every vector numbered from..to
  bool SetColour(int number, int colour);        // false when no vector carries the number

  VectorNode* FindVector(int number);       // nullptr when no vector carries the number; constant time
  const VectorNode* FindVector(int number) const;
  void RebuildIndex();                      // after the vector list was replaced by hand
  int HighestNumber() const;                // the highest vector number, 0 for none; above the count when numbers have gaps

 private:
  std::vector<int> index_;                  // number → position + 1, 0 for none
};

// The default drawing colour that stands out on the given paper colour.
int ContrastColour(int paper);

}  // namespace orv

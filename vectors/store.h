// The vector and connection lists. Held in contiguous storage in list order:
// the vector list runs from the highest number down, the connection read
// last comes first. Connections name vectors by number only.
#pragma once
#include <cstdint>
#include <vector>

namespace orv {

using Real = double;

struct VectorNode {
  int number = 0;
  int colour = 0;
  Real c[6] = {};        // lattice components; only the first `dimension` carry data
  Real t[6] = {};        // transformed components (written by the projection)
  Real x = 0, y = 0, z = 0;  // Cartesian point shown (rotated in place by the viewer)
  int screen_x = 0, screen_y = 0;
  Real intensity = 0;    // structure factor of a reflection
  bool active = true;
};

struct ConnectionNode {
  int v1 = 0, v2 = 0;
  int colour = 0;
};

struct VectorStore {
  std::vector<VectorNode> vectors;          // list order: head first
  std::vector<ConnectionNode> connections;  // list order: head first

  void Clear();                             // both lists empty
  VectorNode* FindVector(int number);       // nullptr when no vector carries the number
  const VectorNode* FindVector(int number) const;
  void RebuildIndex();                      // after the vector list was replaced
 private:
  std::vector<int> index_;                  // number → position + 1, 0 for none
};

// The default drawing colour that stands out on the given paper colour.
int ContrastColour(int paper);

}  // namespace orv

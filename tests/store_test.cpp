/*
 * Checks a store of numbered vectors and connections by building small lists and reading them back
 * through lookups. Entries makes inputs whose values tell which vector and position they came
 * from, and Numbers reduces a list to its order. The tests share no state, but the calls within a
 * test build on one another, so their order matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/store.h"

namespace orv {
namespace {

std::vector<int> Numbers(const VectorStore& s) {
  std::vector<int> out;
  for (const VectorNode& v : s.vectors) out.push_back(v.number);
  return out;
}

std::vector<VectorEntry> Entries(int n) {
  std::vector<VectorEntry> e(n);
  for (int i = 0; i < n; ++i) {
    // Entry i becomes vector i + 1, so component k of vector n reads 10 n + k: vector 2 holds 20
    // to 25 and has colour 1.
    for (int k = 0; k < 6; ++k) e[i].c[k] = 10 * (i + 1) + k;
    e[i].colour = i % 16;
  }
  return e;
}

TEST(Store, ListsRunFromTheLastEntryDown) {
  VectorStore s;
  s.BuildVectorList(Entries(3), 3);
  EXPECT_EQ(Numbers(s), (std::vector<int>{3, 2, 1}));
  const VectorNode* two = s.FindVector(2);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(s.Component(*two, 0), 20);
  EXPECT_EQ(s.Component(*two, 2), 22);
  EXPECT_EQ(s.Component(*two, 3), 0);  // past the dimension
  EXPECT_EQ(two->colour, 1);
  EXPECT_TRUE(two->active);
  EXPECT_EQ(s.FindVector(0), nullptr);
  EXPECT_EQ(s.FindVector(4), nullptr);

  s.BuildConnectionList(std::vector<ConnectionNode>{{1, 2, 5}, {2, 3, 6}, {1, 7, 7}});
  ASSERT_EQ(s.connections.size(), 3u);
  EXPECT_EQ(s.connections[0].v2, 7);  // read last, first in the list; nothing checks vector 7
  EXPECT_EQ(s.connections[2].v1, 1);

  // A rebuild replaces the old list instead of adding to it, so an empty input leaves no vector to
  // find.
  s.BuildVectorList({}, 3);
  EXPECT_TRUE(s.vectors.empty());
  EXPECT_EQ(s.FindVector(1), nullptr);
}

TEST(Store, DeleteIsSoftAndColourFindsByNumber) {
  VectorStore s;
  s.BuildVectorList(Entries(3), 6);
  // Number 2 keeps its place in the list and can still be found: inactive is a flag on the node,
  // not a removal.
  s.SetActive(2, 2, false);
  EXPECT_EQ(Numbers(s), (std::vector<int>{3, 2, 1}));
  EXPECT_FALSE(s.FindVector(2)->active);
  EXPECT_TRUE(s.FindVector(3)->active);
  s.SetActive(1, 3, true);
  EXPECT_TRUE(s.FindVector(2)->active);
  EXPECT_TRUE(s.SetColour(3, 12));
  EXPECT_EQ(s.FindVector(3)->colour, 12);
  EXPECT_FALSE(s.SetColour(9, 12));
  EXPECT_EQ(s.Component(*s.FindVector(1), 5), 15);
}

TEST(Store, ATableBuildsTheSameListAsEntries) {
  for (int n : {0, 1, 2, 3, 4}) {
    for (int stride : {3, 5}) {
      VectorTable table{stride, {}, {}};
      for (const VectorEntry& e : Entries(n)) {
        table.components.insert(table.components.end(), e.c, e.c + stride);
        table.colours.push_back(static_cast<uint8_t>(e.colour));
      }
      VectorStore from_entries, from_table;
      from_entries.BuildVectorList(Entries(n), stride);
      // The table is moved from here and not read again, so the loop makes a new one for each
      // count and stride.
      from_table.BuildVectorList(std::move(table));
      ASSERT_EQ(Numbers(from_table), Numbers(from_entries)) << n;
      EXPECT_EQ(from_table.Stride(), stride);
      for (std::size_t i = 0; i < from_table.vectors.size(); ++i) {
        EXPECT_EQ(from_table.vectors[i].colour, from_entries.vectors[i].colour);
        for (int k = 0; k < 6; ++k)
          EXPECT_EQ(from_table.Component(from_table.vectors[i], k), from_entries.Component(from_entries.vectors[i], k))
              << "count " << n << " position " << i << " component " << k;
      }
    }
  }
}

TEST(Store, ComponentsFollowTheStride) {
  VectorStore s;
  s.BuildVectorList(Entries(3), 3);
  s.Reshape(5);  // a wider picture: components kept, the new ones 0
  EXPECT_EQ(s.Components(*s.FindVector(2)).size(), 5u);
  EXPECT_EQ(s.Component(*s.FindVector(2), 2), 22);
  EXPECT_EQ(s.Component(*s.FindVector(2), 4), 0);
  s.Reshape(2);  // a narrower one: the rest dropped
  EXPECT_EQ(s.Component(*s.FindVector(3), 1), 31);
  EXPECT_EQ(s.Component(*s.FindVector(3), 2), 0);
  s.SetComponent(*s.FindVector(1), 5, 7.5);  // past the stride: held from now on
  // Writing component 5 widened the store from 2 to 6 components a vector; old values stay and the
  // gaps read 0.
  EXPECT_EQ(s.Stride(), 6);
  EXPECT_EQ(s.Component(*s.FindVector(1), 5), 7.5);
  EXPECT_EQ(s.Component(*s.FindVector(1), 0), 10);
  EXPECT_EQ(s.Component(*s.FindVector(2), 5), 0);

  s.vectors.push_back(VectorNode{});  // a node put in by hand holds no components
  s.SetComponent(s.vectors.back(), 0, 1);
  EXPECT_TRUE(s.Components(s.vectors.back()).empty());
  EXPECT_EQ(s.Component(s.vectors.back(), 0), 0);
  EXPECT_EQ(s.Intensity(s.vectors.back()), 0);
}

TEST(Store, ContrastColours) {
  // Indexed by the paper colour. The pairing is not mutual: 1 gives 4, but 4 gives 2.
  const int want[16] = {15, 4, 4, 13, 2, 3, 14, 15, 7, 12, 4, 3, 9, 11, 2, 0};
  for (int paper = 0; paper < 16; ++paper) EXPECT_EQ(ContrastColour(paper), want[paper]) << paper;
}

}  // namespace
}  // namespace orv

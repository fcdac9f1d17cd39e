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
  EXPECT_EQ(two->c[0], 20);
  EXPECT_EQ(two->c[2], 22);
  EXPECT_EQ(two->c[3], 0);  // past the dimension
  EXPECT_EQ(two->colour, 1);
  EXPECT_TRUE(two->active);
  EXPECT_EQ(s.FindVector(0), nullptr);
  EXPECT_EQ(s.FindVector(4), nullptr);

  s.BuildConnectionList(std::vector<ConnectionNode>{{1, 2, 5}, {2, 3, 6}, {1, 7, 7}});
  ASSERT_EQ(s.connections.size(), 3u);
  EXPECT_EQ(s.connections[0].v2, 7);  // read last, first in the list; nothing checks vector 7
  EXPECT_EQ(s.connections[2].v1, 1);

  s.BuildVectorList({}, 3);
  EXPECT_TRUE(s.vectors.empty());
  EXPECT_EQ(s.FindVector(1), nullptr);
}

TEST(Store, DeleteIsSoftAndColourFindsByNumber) {
  VectorStore s;
  s.BuildVectorList(Entries(3), 6);
  s.SetActive(2, 2, false);
  EXPECT_EQ(Numbers(s), (std::vector<int>{3, 2, 1}));
  EXPECT_FALSE(s.FindVector(2)->active);
  EXPECT_TRUE(s.FindVector(3)->active);
  s.SetActive(1, 3, true);
  EXPECT_TRUE(s.FindVector(2)->active);
  EXPECT_TRUE(s.SetColour(3, 12));
  EXPECT_EQ(s.FindVector(3)->colour, 12);
  EXPECT_FALSE(s.SetColour(9, 12));
  EXPECT_EQ(s.FindVector(1)->c[5], 15);
}

TEST(Store, ContrastColours) {
  const int want[16] = {15, 4, 4, 13, 2, 3, 14, 15, 7, 12, 4, 3, 9, 11, 2, 0};
  for (int paper = 0; paper < 16; ++paper) EXPECT_EQ(ContrastColour(paper), want[paper]) << paper;
}

}  // namespace
}  // namespace orv

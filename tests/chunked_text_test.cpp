// A long text made a chunk at a time on two threads and handed on in order.
#include "files/chunked_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace orv {
namespace {

// Item i's line, made slowly for some items so that the threads overtake
// each other.
int64_t MakeLines(std::size_t first, std::size_t last, std::string& out) {
  for (std::size_t i = first; i < last; ++i) {
    if (i % 7 == 0) {
      volatile double spin = 0;
      for (int k = 0; k < 2000; ++k) spin = spin + k;
    }
    out += std::to_string(i) + "\n";
  }
  return static_cast<int64_t>(last - first);
}

std::string OnePass(std::size_t count) {
  std::string text;
  MakeLines(0, count, text);
  return text;
}

TEST(MakeTextInChunks, HandsTheChunksOnInOrderWhateverTheirNumber) {
  struct Case {
    std::size_t count, chunk;
  };
  const Case cases[] = {{0, 4}, {1, 4}, {3, 4}, {4, 4}, {5, 4}, {9, 4}, {1000, 7}, {20000, 64}, {5, 0}};
  for (const Case& c : cases) {
    std::string text;
    int64_t lines = 0, pieces = 0;
    EXPECT_TRUE(MakeTextInChunks(c.count, c.chunk, MakeLines, [&](const std::string& piece, int64_t made) {
      text += piece;
      lines += made;
      ++pieces;
      return true;
    }));
    EXPECT_TRUE(text == OnePass(c.count)) << c.count << " in chunks of " << c.chunk;
    EXPECT_EQ(lines, static_cast<int64_t>(c.count));
    const std::size_t chunk = c.chunk == 0 ? 1 : c.chunk;
    EXPECT_EQ(pieces, static_cast<int64_t>(c.count == 0 ? 0 : (c.count + chunk - 1) / chunk));
  }
}

TEST(MakeTextInChunks, StopsWhenAChunkIsRefused) {
  for (int refused : {0, 1, 2, 5}) {
    int pieces = 0;
    std::string text;
    EXPECT_FALSE(MakeTextInChunks(1000, 10, MakeLines, [&](const std::string& piece, int64_t) {
      text += piece;
      return pieces++ < refused;
    }));
    EXPECT_EQ(pieces, refused + 1);
    EXPECT_TRUE(text == OnePass(10 * (refused + 1))) << refused;
  }
}

TEST(MakeTextInChunks, AFailureOnEitherThreadReachesTheCaller) {
  for (std::size_t failing : {std::size_t{40}, std::size_t{55}}) {  // an even chunk, an odd one
    auto make = [failing](std::size_t first, std::size_t last, std::string& out) {
      if (failing >= first && failing < last) throw std::runtime_error("no room");
      return MakeLines(first, last, out);
    };
    std::string text;
    EXPECT_THROW(MakeTextInChunks(1000, 10, make,
                                  [&](const std::string& piece, int64_t) {
                                    text += piece;
                                    return true;
                                  }),
                 std::runtime_error);
    EXPECT_TRUE(OnePass(1000).starts_with(text)) << failing;
    EXPECT_LE(text.size(), OnePass(failing).size());
  }
}

}  // namespace
}  // namespace orv

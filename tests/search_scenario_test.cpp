// The sessions that used to freeze the program: "Linear Combination" at hmax
// 225 on an icosahedron, then "Vertex Tiling" of its first and last vector
// with l = 0, on 451 points each repeated 451 times and on a dense plane.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "files/polyhedra.h"
#include "model/workspace.h"
#include "vectors/editing.h"
#include "vectors/measure.h"

namespace orv {
namespace {

std::string ShippedIcosahedron() {
  std::ifstream in(std::string(ORVANTA_SOURCE_DIR) + "/data/POLY/icosa.phd", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SearchScenario, TilingAcrossAHugeCombinationEndsAtOnce) {
  const std::string icosahedron = ShippedIcosahedron();
  ASSERT_FALSE(icosahedron.empty());
  struct Case {
    const char* u;
    const char* v;
  };
  // "1,2" is one token and not a number: the zero vector.
  for (const Case& c : {Case{"1,2", "225"}, Case{"0.3 0.1 0", "0 0.2 0.1"}}) {
    SCOPED_TRACE(std::string(c.u) + " / " + c.v);
    Workspace ws;
    ResetWorkspace(ws);
    ASSERT_EQ(ReadPolyhedronText(ws, icosahedron, "icosa.phd", nullptr).message(), "");
    const int present = ws.vector_count();
    ASSERT_EQ(LinearCombination(ws, 225, ParseVector(c.u, ws.settings.dimension),
                                ParseVector(c.v, ws.settings.dimension)).message(),
              "");
    ASSERT_EQ(ws.vector_count(), present + 451 * 451);
    const std::string refusal = VertexTiling(ws, 1, ws.vector_count(), 0, "").message();
    EXPECT_TRUE(refusal.empty() || refusal == TooManyConnections(ws).message()) << refusal;
    EXPECT_LE(ws.connection_count(), ws.connection_limit);
  }
}

}  // namespace
}  // namespace orv

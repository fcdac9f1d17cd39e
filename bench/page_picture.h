// A large picture for the page and figure benchmarks: vectors spread over the
// drawing area, a quarter of them behind the picture plane, each joined to
// others so that many connections cross the plane.
#pragma once
#include <string>
#include <vector>

#include "model/workspace.h"

namespace orv::bench {

// How the points spread: y takes `columns` values and z `rows` values, `step`
// apart; connections in colours 0 to 15, or all in colour 0.
struct PageSpread {
  int columns = 41, rows = 37;
  Real step = 0.1;
  bool coloured_connections = false;
};

inline Workspace PagePicture(int vectors, int connections, const std::string& print_name, PageSpread spread) {
  Workspace ws;
  ResetWorkspace(ws);
  ws.files.print_file_name = print_name;
  std::vector<VectorEntry> entries(vectors);
  for (int n = 0; n < vectors; ++n) entries[n].colour = n % 16;
  ws.store.BuildVectorList(entries, 3);
  for (VectorNode& v : ws.store.vectors) {
    v.x = (v.number % 4 == 0) ? -1.5 : 0.5 + (v.number % 7) * 0.1;
    v.y = (v.number % spread.columns) * spread.step - 2;
    v.z = (v.number % spread.rows) * spread.step - 1.8;
    v.screen_x = ws.view.origin_x + static_cast<int>(v.y * 100);
    v.screen_y = ws.view.origin_y - static_cast<int>(v.z * 100);
  }
  std::vector<ConnectionNode> joins(connections);
  for (int k = 0; k < connections; ++k)
    joins[k] = {k % vectors + 1, (k * 7 + 3) % vectors + 1, spread.coloured_connections ? k % 16 : 0};
  ws.store.BuildConnectionList(joins);
  return ws;
}

}  // namespace orv::bench

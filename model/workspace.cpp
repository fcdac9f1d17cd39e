#include "model/workspace.h"

#include <algorithm>
#include <cmath>

namespace orv {

const char* const kColourNames[16] = {
    "black",    "darkblue",   "darkgreen", "cyan",     "darkred",     "magenta",
    "brown",    "lightgray",  "darkgray",  "lightblue", "lightgreen", "lightcyan",
    "lightred", "lightmagenta", "yellow",  "white"};

void ResetWorkspace(Workspace& ws) {
  Settings& s = ws.settings;
  s.rotation_speed = 1;
  s.paper_colour = ws.remembered_paper_colour;
  for (int k = 0; k < 16; ++k) ws.colour_names[k] = kColourNames[k];

  s.reflection_pixels = false;
  s.rotating = false;
  s.stereo = false;
  s.show_numbers = true;
  s.show_connections = true;
  s.diffraction_display = false;
  s.higher_dimensional = false;
  s.reciprocal = false;
  s.internal_space = true;
  s.external_space = false;
  s.zoom = 5;
  s.tiling_tolerance = 0.0007;
  s.lattice_matrix = 13;
  s.show_vector_lines = true;

  ws.rotation_increment = {0, 0, 0};

  s.dimension = 3;
  ws.picture_up_to_date = false;
  s.a = s.b = s.c = 1.0;
  ws.single_colour_connections = false;
  ws.single_colour = 14;
  ws.vector_file_name = "new.vec";
  ws.save_as_name.clear();
  ws.current_data_name = "new.vec";
  s.alpha = s.beta = s.gamma = 90.0;
  ws.origin_x = 257;
  ws.origin_y = 193;
  s.space_group = 1;
  s.space_group_setting = 1;
  s.operator_file = "icosahed.opr";
  s.show_rear = true;

  for (auto& name : ws.operators.names) name.clear();
  ws.operators.selected.fill(true);

  ws.store.Clear();
}

Workspace ResetCopy(Workspace& ws) {
  // The lists are moved aside for the copy and come back even when it fails
  // for want of memory, so the picture stays.
  struct Aside {
    Workspace& ws;
    VectorStore store;
    ScreenCache cache;
    std::vector<int> radii;
    ~Aside() {
      ws.store = std::move(store);
      ws.screen_cache = std::move(cache);
      ws.radius_table = std::move(radii);
    }
  } aside{ws, std::move(ws.store), std::move(ws.screen_cache), std::move(ws.radius_table)};
  Workspace next = ws;
  ResetWorkspace(next);
  return next;
}

bool AllFinite(std::span<const Real> components) {
  return std::all_of(components.begin(), components.end(), [](Real c) { return std::isfinite(c); });
}

std::string NotFinite() { return "Result out of range: a component would not be finite !"; }

std::string TooManyConnections(const Workspace& ws) {
  return "Too many connections: at most " + std::to_string(ws.connection_limit) + " !";
}

}  // namespace orv

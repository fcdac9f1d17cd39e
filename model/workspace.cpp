#include "model/workspace.h"

#include <algorithm>
#include <cmath>

namespace orv {

const char* const kColourNames[16] = {
    "black",    "darkblue",   "darkgreen", "cyan",     "darkred",     "magenta",
    "brown",    "lightgray",  "darkgray",  "lightblue", "lightgreen", "lightcyan",
    "lightred", "lightmagenta", "yellow",  "white"};

std::array<std::string, 16> DefaultColourNames() {
  std::array<std::string, 16> names;
  for (int k = 0; k < 16; ++k) names[k] = kColourNames[k];
  return names;
}

Settings ResetSettings(const Settings& s, int remembered_paper_colour) {
  Settings reset;
  reset.inversion_centre = s.inversion_centre;
  reset.transformation_matrix = s.transformation_matrix;
  reset.operator_count = s.operator_count;
  reset.paper_colour = remembered_paper_colour;
  return reset;
}

void ResetWorkspace(Workspace& ws) {
  ws.settings = ResetSettings(ws.settings, ws.remembered_paper_colour);
  ws.colour_names = DefaultColourNames();

  ViewState view;
  view.rotation = ws.view.rotation;
  view.screen_cache = std::move(ws.view.screen_cache);
  view.radius_table = std::move(ws.view.radius_table);
  ws.view = std::move(view);

  FileNames files;
  files.polyhedra_file_name = std::move(ws.files.polyhedra_file_name);
  files.import_file_name = std::move(ws.files.import_file_name);
  files.diffraction_file_name = std::move(ws.files.diffraction_file_name);
  files.print_file_name = std::move(ws.files.print_file_name);
  files.file_list = std::move(ws.files.file_list);
  ws.files = std::move(files);

  ws.operators = OperatorTable();
  ws.store.Clear();
  ws.structure = {};
  ws.lattice.picture_centre = {};
}

const StructureAtom* AtomOfVector(const Workspace& ws, const VectorNode& v) {
  if (ws.structure.empty() || v.number < 1 || static_cast<std::size_t>(v.number) > ws.structure.atoms.size())
    return nullptr;
  const StructureAtom& atom = ws.structure.atoms[v.number - 1];
  for (int k = 0; k < 3; ++k)
    if (ws.store.Component(v, k) != atom.f[k]) return nullptr;
  for (int k = 3; k < ws.store.Stride(); ++k)
    if (ws.store.Component(v, k) != 0) return nullptr;
  return &atom;
}

void ResetForNewPicture(Workspace& ws) {
  ResetWorkspace(ws);
  ws.view.screen_cache = {};
  ws.view.radius_table = {};
}

bool AllFinite(std::span<const Real> components) {
  return std::all_of(components.begin(), components.end(), [](Real c) { return std::isfinite(c); });
}

Refusal NotFinite() { return Refuse("Result out of range: a component would not be finite !"); }

Refusal TooManyConnections(const Workspace& ws) {
  return Refuse("Too many connections: at most ", ws.connection_limit, " !");
}

void UseSolidView(Settings& s) {
  s.show_numbers = false;
  s.show_rear = true;
  s.show_vector_lines = false;
  s.show_connections = true;
  s.rotating = false;
  s.stereo = false;
  s.diffraction_display = false;
  s.transformation_matrix = 0;
}

}  // namespace orv

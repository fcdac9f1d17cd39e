// What the fuzz targets start from and compare: a Workspace holding a small
// five-dimensional picture, and a text of everything a reader may change.
#pragma once
#include <string>
#include <string_view>

#include "files/vector_file.h"
#include "model/workspace.h"

namespace fuzz {

// After ResetWorkspace, a decagonal picture of three vectors and a
// connection: settings away from their defaults, so that a reader that
// leaves them half-changed shows.
inline const orv::Workspace& StartingWorkspace() {
  static const orv::Workspace ws = [] {
    constexpr std::string_view kPicture =
        "[dimension]\n5\n[lattice parameters]\n1.5 2.5\n[internal(1)/external(2) space]\n2\n"
        "[operatorfile]\nicosahed.opr\n[lattice matrix number in \"qmatrix.dat\"]\n14\n"
        "[transformation matrix number in \"qmatrix.dat\"]\n0\n[direct(1)/reciprocal(2) lattice]\n2\n"
        "[number of vectors]\n3\n[number of connections]\n1\n"
        "[vectors]\n1 0 0 0 0 14\n0 1 0 0 1 12\n0.5 0 0.25 0 0 3\n[connections]\n1 2 11\n";
    orv::Workspace w;
    orv::ResetWorkspace(w);
    if (orv::ReadVectorText(w, kPicture, "start.vec", 100)) __builtin_trap();
    return w;
  }();
  return ws;
}

// The saved text of the picture and the fields it leaves out.
inline std::string StateOf(const orv::Workspace& ws) {
  std::string s = orv::VectorFileText(ws);
  for (int i : ws.lattice.external_index) s += std::to_string(i) + " ";
  for (int i : ws.lattice.internal_index) s += std::to_string(i) + " ";
  for (const auto& row : ws.matrix_table.values)
    for (orv::Real v : row) s += std::to_string(v) + " ";
  s += ws.files.current_data_name + "|" + ws.files.vector_file_name + "|" + std::to_string(ws.settings.zoom) + "|" +
       std::to_string(ws.settings.show_numbers) + std::to_string(ws.settings.diffraction_display) +
       std::to_string(ws.view.single_colour_connections) + "|" + std::to_string(ws.view.radius_table.size());
  return s;
}

}  // namespace fuzz

// A crystal structure whose cell holds 10 000 atoms after expansion: 52 sites
// in general position of group 225 (192 images each) and one at the origin
// (4 atoms and their repetitions at 1, 14), C, N, O and H at random in a 45 Å
// cube, with the 192 operators as a CIF lists them and no Hall symbol, so
// that the group is matched by its operator set, written as a CIF. Timed:
// the CIF's text read, the picture built (operators read, group matched,
// sites expanded and merged, bonds found) and committed. Target: under 100 ms.
#include <benchmark/benchmark.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "files/cif_file.h"
#include "files/element_table.h"
#include "model/text_scanner.h"
#include "model/workspace.h"
#include "platform/paths.h"
#include "symmetry/crystal_structure.h"
#include "symmetry/space_group_table.h"

namespace orv {
namespace {

// A shipped table, from the working folder or the installed or source data folder.
std::string DataText(const std::string& file) {
  const std::string path = FindDataFile(file);
  return path.empty() ? std::string() : ReadWholeFile(path).value_or("");
}

// The complete operator list of group 225 as "x,-y+1/2,z" texts.
std::vector<std::string> Group225Texts(const std::string& table) {
  const std::vector<SpaceGroupRecord> records = ReadSpaceGroupRecords(table);
  std::vector<SymOp> ops;
  std::vector<std::string> texts;
  const SpaceGroupRecord* r = FindByNumber(records, 225);
  if (!r || !RecordOperators(*r, ops)) return texts;
  for (const SymOp& op : ops) {
    std::string text;
    for (int i = 0; i < 3; ++i) {
      if (i) text += ",";
      for (int j = 0; j < 3; ++j)
        if (op.rot[i][j] != 0) text += std::string(op.rot[i][j] < 0 ? "-" : "+") + "xyz"[j];
      if (op.shift[i] != 0) text += "+1/2";
    }
    texts.push_back(text);
  }
  return texts;
}

CrystalData LargeStructure(const std::string& table) {
  CrystalData d;
  d.cell = {45, 45, 45, 90, 90, 90};
  d.formula = "C N O H";
  d.symops = Group225Texts(table);
  std::mt19937 rng(10000);
  std::uniform_real_distribution<Real> coordinate(0.01, 0.49);
  const char* const elements[] = {"C", "N", "O", "H"};
  d.sites.push_back({"M0", "C", "", 0, 0, 0, 1, 0});
  for (int k = 1; k <= 52; ++k) {
    const char* element = elements[rng() % 4];
    d.sites.push_back({element + std::to_string(k), element, "", coordinate(rng), coordinate(rng),
                       coordinate(rng), 1, 0});
  }
  return d;
}

// The structure as a CIF writes it.
std::string CifText(const CrystalData& d) {
  std::string text = "data_large\n_chemical_formula_sum '" + d.formula + "'\n";
  const Real cell[6] = {d.cell.a, d.cell.b, d.cell.c, d.cell.alpha, d.cell.beta, d.cell.gamma};
  const char* const names[6] = {"length_a", "length_b", "length_c", "angle_alpha", "angle_beta", "angle_gamma"};
  for (int k = 0; k < 6; ++k) text += std::string("_cell_") + names[k] + " " + std::to_string(cell[k]) + "\n";
  text += "loop_\n_space_group_symop_operation_xyz\n";
  for (const std::string& op : d.symops) text += "'" + op + "'\n";
  text += "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
          "_atom_site_fract_z\n_atom_site_occupancy\n";
  for (const AtomSite& a : d.sites)
    text += a.label + " " + a.element + " " + std::to_string(a.x) + " " + std::to_string(a.y) + " " +
            std::to_string(a.z) + " 1\n";
  return text;
}

void BM_OpenCrystalStructure(benchmark::State& state) {
  const std::string table = DataText("oz.sgr");
  ElementTable elements;
  if (ReadElementTable(DataText("elements.dat"), "elements.dat", elements)) {
    state.SkipWithError("no element table");
    return;
  }
  const std::string text = CifText(LargeStructure(table));
  Workspace ws;
  for (auto _ : state) {
    CrystalData data;
    if (Refusal refusal = ReadCif(text, "large.cif", data)) {
      state.SkipWithError(refusal.message().c_str());
      return;
    }
    CrystalPicture picture;
    Refusal refusal = BuildCrystalPicture(ws.settings, ws.lattice, data, elements, table, "large.cif",
                                          kMaxVectorNumber, kMaxConnectionNumber, picture);
    if (refusal) {
      state.SkipWithError(refusal.message().c_str());
      return;
    }
    CommitCrystalPicture(ws, std::move(picture), "large.cif");
  }
  state.counters["atoms"] = ws.vector_count();
  state.counters["bonds"] = ws.connection_count();
  state.counters["group"] = ws.settings.space_group;
}
BENCHMARK(BM_OpenCrystalStructure)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

// A CIF made the picture: read, expanded by its symmetry and bonded aside,
// then committed and shown with its title, as "Open File" shows a vector
// file. A file that cannot be read or built is reported and the picture stays.
// A CIF's diffraction pattern is computed here from the same tables.
#include <algorithm>
#include <optional>
#include <string>

#include "files/cif_file.h"
#include "files/element_table.h"
#include "files/scattering_table.h"
#include "model/text_scanner.h"
#include "platform/paths.h"
#include "shell/main_screen.h"
#include "shell/menu_commands.h"
#include "symmetry/crystal_structure.h"
#include "symmetry/operators.h"
#include "widgets/input.h"
#include "widgets/popup.h"
#include "widgets/work_area.h"

namespace orv {

namespace {

constexpr const char* kElementTableName = "elements.dat";
constexpr const char* kSpaceGroupTableName = "oz.sgr";
constexpr const char* kScatteringTableName = "scattering.dat";

// The text of a shipped table, found in the working folder or the program's data.
std::optional<std::string> ReadShippedTable(const char* name) {
  const std::string path = FindDataFile(name);
  return path.empty() ? std::nullopt : ReadWholeFile(path);
}

// The space groups, for a file that names its group without its operators.
Refusal ReadSpaceGroups(std::string& space_groups) {
  std::optional<std::string> groups = ReadShippedTable(kSpaceGroupTableName);
  if (!groups) return Refuse("file: OZ.SGR  does not exist!");
  space_groups = std::move(*groups);
  return {};
}

// The two shipped tables a structure needs: colours and radii by element, and the space groups.
Refusal ReadStructureTables(ElementTable& elements, std::string& space_groups) {
  std::optional<std::string> text = ReadShippedTable(kElementTableName);
  if (!text) return Refuse(kElementTableName, ": cannot open !");
  if (Refusal refusal = ReadElementTable(*text, kElementTableName, elements)) return refusal;
  return ReadSpaceGroups(space_groups);
}

Refusal BuildFromFile(const Workspace& ws, const std::string& host_path, const std::string& name,
                      CrystalPicture& picture) {
  std::optional<std::string> text = ReadWholeFile(host_path);
  if (!text) return Refuse(name, ": cannot open !");
  CrystalData data;
  if (Refusal refusal = ReadCif(*text, name, data)) return refusal;
  ElementTable elements;
  std::string space_groups;
  if (Refusal refusal = ReadStructureTables(elements, space_groups)) return refusal;
  return BuildCrystalPicture(ResetSettings(ws.settings, ws.remembered_paper_colour), ws.lattice, data, elements,
                             space_groups, name, ws.vector_limit, ws.connection_limit, picture);
}

}  // namespace

Refusal ComputeCrystalPattern(const std::string& host_path, const std::string& name, Probe probe,
                              ReflectionRange range, int max_reflections, ComputedPattern& out) {
  std::optional<std::string> text = ReadWholeFile(host_path);
  if (!text) return Refuse(name, ": cannot open !");
  CrystalData data;
  if (Refusal refusal = ReadCif(*text, name, data)) return refusal;
  std::optional<std::string> table_text = ReadShippedTable(kScatteringTableName);
  if (!table_text) return Refuse(kScatteringTableName, ": cannot open !");
  ScatteringTable table;
  if (Refusal refusal = ReadScatteringTable(*table_text, kScatteringTableName, table)) return refusal;
  std::string space_groups;
  if (Refusal refusal = ReadSpaceGroups(space_groups)) return refusal;
  return ComputeStructurePattern(data, table, space_groups, probe, range, name, max_reflections, out);
}

Refusal ComputeModelPattern(const QuasiModel& model, Probe probe, QuasiPatternRange range, int max_reflections,
                            QuasiPattern& out) {
  ScatteringTable table;
  const bool points_only = std::all_of(model.domains.begin(), model.domains.end(),
                                       [](const OccupationDomain& d) { return d.occupant == "point"; });
  if (!points_only) {
    std::optional<std::string> table_text = ReadShippedTable(kScatteringTableName);
    if (!table_text) return Refuse(kScatteringTableName, ": cannot open !");
    if (Refusal refusal = ReadScatteringTable(*table_text, kScatteringTableName, table)) return refusal;
  }
  return ComputeQuasiPattern(model, table, probe, range, max_reflections, out);
}

void OpenCrystalFile(Workspace& ws, Ui& ui, const std::string& host_path, const std::string& name) {
  OpenCrystalFile(ws, ui, host_path, name, [&ui](const Refusal& refusal) { MessageBox(ui, refusal.message()); });
}

bool OpenCrystalFile(Workspace& ws, Ui& ui, const std::string& host_path, const std::string& name,
                     const RefusalSink& refused) {
  CrystalPicture picture;
  if (Refusal refusal = BuildFromFile(ws, host_path, name, picture)) {
    refused(refusal);
    return false;
  }
  const std::string title = picture.title;
  ResetForNewPicture(ws);
  CommitCrystalPicture(ws, std::move(picture), name);
  DrawTopBar(ui);
  DrawPaperBox(ui, ws);
  ShowPictureTitle(ui, title);
  DrawModeBox(ui, ws);
  // The operators of the matched space group, for "Symmetry Operation" in the
  // file's own setting; a missing table is reported and the picture stays.
  if (Refusal refusal = LoadOperators(ws)) refused(refusal);
  else Beep(ui);
  return true;
}

}  // namespace orv

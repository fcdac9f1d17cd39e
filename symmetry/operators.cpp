#include "symmetry/operators.h"

#include <array>
#include <optional>
#include <vector>

#include "model/text_scanner.h"
#include "model/workspace.h"
#include "platform/paths.h"
#include "symmetry/execute.h"

namespace orv {

namespace {

constexpr std::string_view kTableName = "oz.sgr";
constexpr std::size_t kKeyLineLength = 20;  // the key is looked for in this much of a line

// Reads count operator lines (their first 20 characters) and checks each;
// The names, or the refusal naming the file.
Refusal ReadOperatorLines(TextScanner& in, int count, std::string_view file,
                          std::vector<std::string>& names) {
  if (count < 0 || count > kMaxOperatorCount)
    return Refuse(file, ": ", count, " operators, at most ", kMaxOperatorCount, " !");
  for (int k = 0; k < count; ++k) {
    if (in.OnlyBlanksLeft()) return Refuse(file, ": the operator list ends early !");
    std::string_view line = in.ReadLine().substr(0, kOperatorNameLength);
    if (!ValidOperatorText(line))
      return Refuse(file, ": \"", line, "\" is not an operator !");
    names.emplace_back(line);
  }
  return {};
}

void StoreOperators(Workspace& ws, std::vector<std::string>& names, bool inversion) {
  for (std::size_t k = 0; k < names.size(); ++k) ws.operators.names[k] = std::move(names[k]);
  ws.settings.operator_count = static_cast<int>(names.size());
  ws.settings.inversion_centre = inversion;
}

// Whether line holds "#" and the group number with no further digit after it.
bool HasKey(std::string_view line, std::string_view key) {
  for (std::size_t at = line.find(key); at != std::string_view::npos; at = line.find(key, at + 1)) {
    std::size_t after = at + key.size();
    if (after >= line.size() || line[after] < '0' || line[after] > '9') return true;
  }
  return false;
}

}  // namespace

Refusal LoadSpaceGroup(Workspace& ws, std::string_view table_text, int group, int setting) {
  if (group < 1 || group > 230)
    return Refuse("Space group ", group, " is not within 1 to 230 !");
  const std::string key = "#" + std::to_string(group);
  TextScanner in(table_text);
  while (!in.OnlyBlanksLeft()) {
    std::string_view line = in.ReadLine().substr(0, kKeyLineLength);
    if (!HasKey(line, key)) continue;
    int record_setting = 0, unused = 0, centre = 0, count = 0;
    if (!in.ReadInt(record_setting) || !in.ReadInt(unused) || !in.ReadInt(centre) || !in.ReadInt(count))
      return Refuse(kTableName, ": the record of space group ", group, " has no parameter line !");
    in.SkipLine();
    if (record_setting != setting) continue;  // the scan goes on with the record's skipped line
    in.SkipLine();
    std::vector<std::string> names;
    if (Refusal refusal = ReadOperatorLines(in, count, kTableName, names)) return refusal;
    StoreOperators(ws, names, centre == 1);
    return {};
  }
  return Refuse("Setting not found ! Please reconsider !");
}

Refusal LoadOperatorFile(Workspace& ws, std::string_view file_text, std::string_view name) {
  TextScanner in(file_text);
  int count = 0;
  if (!in.ReadInt(count)) return Refuse(name, ": no operator count in the first line !");
  in.SkipLine();
  std::vector<std::string> names;
  if (Refusal refusal = ReadOperatorLines(in, count, name, names)) return refusal;
  StoreOperators(ws, names, true);
  return {};
}

Refusal LoadOperators(Workspace& ws) {
  const Settings& s = ws.settings;
  if (s.higher_dimensional) {
    std::string path = FindDataFile(s.operator_file);
    std::optional<std::string> text = path.empty() ? std::nullopt : ReadWholeFile(path);
    if (!text) return Refuse("file:", s.operator_file, " does not exist!");
    return LoadOperatorFile(ws, *text, s.operator_file);
  }
  if (s.space_group < 1 || s.space_group > 230)
    return Refuse("Space group ", s.space_group, " is not within 1 to 230 !");
  std::string path = FindDataFile(kTableName);
  std::optional<std::string> text = path.empty() ? std::nullopt : ReadWholeFile(path);
  if (!text) return Refuse("file: OZ.SGR  does not exist!");
  return LoadSpaceGroup(ws, *text, s.space_group, s.space_group_setting);
}

}  // namespace orv

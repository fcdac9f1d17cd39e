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
// "" and the names, or the refusal naming the file.
std::string ReadOperatorLines(TextScanner& in, int count, std::string_view file,
                              std::vector<std::string>& names) {
  if (count < 0 || count > kMaxOperatorCount)
    return std::string(file) + ": " + std::to_string(count) + " operators, at most " +
           std::to_string(kMaxOperatorCount) + " !";
  for (int k = 0; k < count; ++k) {
    if (in.OnlyBlanksLeft()) return std::string(file) + ": the operator list ends early !";
    std::string_view line = in.ReadLine().substr(0, kOperatorNameLength);
    if (!ValidOperatorText(line))
      return std::string(file) + ": \"" + std::string(line) + "\" is not an operator !";
    names.emplace_back(line);
  }
  return "";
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

std::string LoadSpaceGroup(Workspace& ws, std::string_view table_text, int group, int setting) {
  if (group < 1 || group > 230)
    return "Space group " + std::to_string(group) + " is not within 1 to 230 !";
  const std::string key = "#" + std::to_string(group);
  TextScanner in(table_text);
  while (!in.OnlyBlanksLeft()) {
    std::string_view line = in.ReadLine().substr(0, kKeyLineLength);
    if (!HasKey(line, key)) continue;
    int record_setting = 0, unused = 0, centre = 0, count = 0;
    if (!in.ReadInt(record_setting) || !in.ReadInt(unused) || !in.ReadInt(centre) || !in.ReadInt(count))
      return std::string(kTableName) + ": the record of space group " + std::to_string(group) +
             " has no parameter line !";
    in.SkipLine();
    if (record_setting != setting) continue;  // the scan goes on with the record's skipped line
    in.SkipLine();
    std::vector<std::string> names;
    std::string error = ReadOperatorLines(in, count, kTableName, names);
    if (!error.empty()) return error;
    StoreOperators(ws, names, centre == 1);
    return "";
  }
  return "Setting not found ! Please reconsider !";
}

std::string LoadOperatorFile(Workspace& ws, std::string_view file_text, std::string_view name) {
  TextScanner in(file_text);
  int count = 0;
  if (!in.ReadInt(count)) return std::string(name) + ": no operator count in the first line !";
  in.SkipLine();
  std::vector<std::string> names;
  std::string error = ReadOperatorLines(in, count, name, names);
  if (!error.empty()) return error;
  StoreOperators(ws, names, true);
  return "";
}

std::string LoadOperators(Workspace& ws) {
  const Settings& s = ws.settings;
  if (s.higher_dimensional) {
    std::string path = FindDataFile(s.operator_file);
    std::optional<std::string> text = path.empty() ? std::nullopt : ReadWholeFile(path);
    if (!text) return "file:" + s.operator_file + " does not exist!";
    return LoadOperatorFile(ws, *text, s.operator_file);
  }
  if (s.space_group < 1 || s.space_group > 230)
    return "Space group " + std::to_string(s.space_group) + " is not within 1 to 230 !";
  std::string path = FindDataFile(kTableName);
  std::optional<std::string> text = path.empty() ? std::nullopt : ReadWholeFile(path);
  if (!text) return "file: OZ.SGR  does not exist!";
  return LoadSpaceGroup(ws, *text, s.space_group, s.space_group_setting);
}

}  // namespace orv

// The symmetry operators of the current source: a record of the space-group
// table "oz.sgr" for a crystal, the operator file for a quasicrystal.
#pragma once
#include <string>
#include <string_view>

#include "model/refusal.h"

namespace orv {

struct Workspace;

constexpr int kMaxOperatorCount = 60;  // the selection bytes hold each operator and its inverse

// Reads the operators of the current source (space-group table "oz.sgr" for a crystal, the operator file
// for a quasicrystal) into ws.operators.names, ws.settings.operator_count and ws.settings.inversion_centre.
// On any refusal the table, count and flag keep their previous contents.
Refusal LoadOperators(Workspace& ws);
// The record of the group with the given setting from the text of a space-group table.
Refusal LoadSpaceGroup(Workspace& ws, std::string_view table_text, int group, int setting);
// The operators of an operator file's text; name is the file's name for the messages.
Refusal LoadOperatorFile(Workspace& ws, std::string_view file_text, std::string_view name);

}  // namespace orv

// The commands of the main menu (Command::OpenFile to Command::MenuCancel).
#pragma once
#include <functional>
#include <string>

#include "diffraction/quasi_pattern.h"
#include "diffraction/structure_factors.h"
#include "model/workspace.h"
#include "shell/commands.h"
#include "widgets/ui.h"

namespace orv {

void CarryOutMenuCommand(Workspace& ws, Ui& ui, Command command);

// Where an opener's refusals go: the screen shows them in a message box, the
// batch export keeps them for its message.
using RefusalSink = std::function<void(const Refusal&)>;

// Opens the file at host_path as the menu commands would, told by its
// extension in any letter case: a vector file (.vec), a CIF (.cif), a
// polyhedra file (.phd) or a pattern file (.hkl, shown as "3D Diffraction"
// shows it with its dialog's first values); its name without folder becomes
// the current data name. Draws the screen's boxes and title, not the picture.
// Returns whether the file made the picture; a file that cannot be read, or of
// another kind, leaves the picture as it was. Each refusal goes to `refused`,
// also one that comes after the picture (a missing table of operators).
bool LoadPictureFile(Workspace& ws, Ui& ui, const std::string& host_path, const RefusalSink& refused);

// LoadPictureFile with the refusals in message boxes. For the file named on
// the command line: the picture is then drawn (and turns, when the file says
// so) until the first input, as after a command.
void OpenPictureFile(Workspace& ws, Ui& ui, const std::string& host_path);

// A CIF (read from host_path, shown as name) made the picture, or its refusal
// with the picture as it was. "Open File" comes here for VECTOR\*.cif.
void OpenCrystalFile(Workspace& ws, Ui& ui, const std::string& host_path, const std::string& name);
// The same with the refusals told to `refused`; whether it made the picture.
bool OpenCrystalFile(Workspace& ws, Ui& ui, const std::string& host_path, const std::string& name,
                     const RefusalSink& refused);

// The diffraction pattern of the CIF at host_path (shown as name) with the
// shipped scattering and space-group tables; a refusal names the file or table.
// "3D Diffraction" comes here for DIFF\*.cif, and so does --pattern.
Refusal ComputeCrystalPattern(const std::string& host_path, const std::string& name, Probe probe,
                              ReflectionRange range, int max_reflections, ComputedPattern& out);
// A quasicrystal model's pattern, with the shipped scattering table when a
// domain holds an element.
Refusal ComputeModelPattern(const QuasiModel& model, Probe probe, QuasiPatternRange range, int max_reflections,
                            QuasiPattern& out);

}  // namespace orv

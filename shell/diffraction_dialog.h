// "3D Diffraction": the file choice, the dialog between the two passes over
// a pattern and the picture of the reflections that pass its filters.
#pragma once
#include <string>

#include "model/workspace.h"
#include "widgets/ui.h"

namespace orv {

// Chooses DIFF\*.hkl, reads it, asks hmax, Fmin and the marks, and shows the
// reflections. A cancelled choice or a file that cannot be read is reported
// (when it is an error) and leaves the picture from before the command.
void LoadDiffractionPattern(Workspace& ws, Ui& ui);

// The dialog over the work area: changes hmax and fmin; returns the marks
// chosen (true: pixels, false: circles). The caller has drawn the panel.
bool DiffractionDialog(Ui& ui, Real& hmax, Real& fmin, Real fmax);

// The buttons, values and information line; label is "Circles" or "Pixel".
void DrawDiffractionDialog(Ui& ui, const std::string& label, Real hmax, Real fmin, Real fmax);

}  // namespace orv

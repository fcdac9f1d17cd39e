// The main screen: title strip, the button columns, colour column, mode box,
// counters, lattice group, origin diamond, toggle row and the frame of the
// drawing area (the top bar and the drawing area's contents are
// widgets/work_area.h). Work-area coordinates (screen y − 25).
#pragma once
#include <string>

#include "model/workspace.h"
#include "widgets/ui.h"

namespace orv {

void DrawTitleBar(Ui& ui);                 // background, starfield and title strip; leaves the work area
void DrawStarfield(Ui& ui);                // 500 random pixels in the title strip
void DrawMainScreen(Ui& ui, const Workspace& ws);
void DrawPaperBox(Ui& ui, const Workspace& ws);
void DrawModeBox(Ui& ui, const Workspace& ws);       // mode box, counters and lattice group
// The title of a polyhedron or a structure over the top bar, until the next prompt redraws it.
void ShowPictureTitle(Ui& ui, const std::string& title);
// A counter as its column shows it: in full up to 999 999, larger counts in
// millions cut to one decimal below ten ("1.2M "), whole above ("12M ").
std::string CounterText(int count);
void DrawLatticeGroup(Ui& ui, const Workspace& ws);  // labels and radio buttons
void DrawLatticeRadios(Ui& ui, const Workspace& ws); // the four radio buttons with the selection
void DrawDrawingArea(Ui& ui, const Workspace& ws);   // frame and paper

}  // namespace orv

// The main screen: title strip, top bar with prompt and message boxes, the
// button columns, colour column, mode box, counters, lattice group, origin
// diamond, toggle row and the drawing area. Work-area coordinates (screen
// y − 25) unless a function says otherwise.
#pragma once
#include <string>
#include <string_view>

#include "model/workspace.h"
#include "widgets/ui.h"

namespace orv {

constexpr int kWorkAreaTop = 25;  // screen row of work-area row 0

void UseWorkArea(Ui& ui);                  // viewport := the work area, clipping on
void DrawTitleBar(Ui& ui);                 // background, starfield and title strip; leaves the work area
void DrawStarfield(Ui& ui);                // 500 random pixels in the title strip
void DrawMainScreen(Ui& ui, const Workspace& ws);
void DrawTopBar(Ui& ui);                   // title and the empty prompt and message boxes
void ShowPrompt(Ui& ui, std::string_view text);
void ShowMessage(Ui& ui, std::string_view text);
// Asks in the prompt box; an empty answer (or a right click) gives the default.
std::string AskInLine(Ui& ui, std::string_view prompt, std::string_view default_text, int max_length);
void DrawPaperBox(Ui& ui, const Workspace& ws);
void DrawModeBox(Ui& ui, const Workspace& ws);       // mode box, counters and lattice group
// A counter as its column shows it: in full up to 999 999, larger counts in
// millions cut to one decimal below ten ("1.2M "), whole above ("12M ").
std::string CounterText(int count);
void DrawLatticeGroup(Ui& ui, const Workspace& ws);  // labels and radio buttons
void DrawLatticeRadios(Ui& ui, const Workspace& ws); // the four radio buttons with the selection
void DrawDrawingArea(Ui& ui, const Workspace& ws);   // frame and paper
void ClearDrawingArea(Ui& ui, const Workspace& ws);  // paper; leaves the drawing area as viewport
void BlankDrawingArea(Ui& ui);                       // black; leaves the drawing area as viewport

}  // namespace orv

// The furniture every screen shares: the work area below the title strip,
// the top bar with its prompt and message boxes, and the drawing area in the
// middle of the main screen. Work-area coordinates (screen y − 25) unless a
// function says otherwise.
#pragma once
#include <string>
#include <string_view>

#include "model/workspace.h"
#include "widgets/ui.h"

namespace orv {

constexpr int kWorkAreaTop = 25;  // screen row of work-area row 0
// The drawing area inside its frame.
constexpr int kDrawingLeft = 69, kDrawingTop = 32, kDrawingRight = 583, kDrawingBottom = 419;

void UseWorkArea(Ui& ui);                  // viewport := the work area, clipping on
void DrawTopBar(Ui& ui);                   // title and the empty prompt and message boxes
// The message line holds this many characters; a longer message is cut
// rather than drawn over the title beside it.
constexpr std::size_t kMessageColumns = 26;

void ShowPrompt(Ui& ui, std::string_view text);
void ShowMessage(Ui& ui, std::string_view text);
// Asks in the prompt box; an empty answer (or a right click) gives the default.
// While ui.pick_vector is set, a left click in the drawing area types the
// number of the vector drawn there (after a blank when needed) or, on no
// vector, beeps; any other click ends the answer.
std::string AskInLine(Ui& ui, std::string_view prompt, std::string_view default_text, int max_length);

// Whether a screen point lies in the drawing area; its pixels there are
// (x − kDrawingLeft, y − kDrawingTop − kWorkAreaTop).
bool InDrawingArea(int screen_x, int screen_y);
void UseDrawingArea(Ui& ui);                         // viewport := the drawing area, clipping on
void ClearDrawingArea(Ui& ui, const Workspace& ws);  // paper; leaves the drawing area as viewport
void BlankDrawingArea(Ui& ui);                       // black; leaves the drawing area as viewport

}  // namespace orv

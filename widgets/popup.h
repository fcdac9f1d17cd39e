// Small windows over the screen that vanish without a trace: saved-region
// slots, pop-up entry panels and message boxes.
#pragma once
#include <string>
#include <string_view>

#include "widgets/ui.h"

namespace orv {

void SaveRegion(Ui& ui, int x1, int y1, int x2, int y2, int slot);  // pixels of the rectangle into the slot
void RestoreRegion(Ui& ui, int x, int y, int slot);                 // put them back at (x, y); the slot empties

std::string AskText(Ui& ui, std::string_view prompt, std::string_view default_text, int max_length);
double AskReal(Ui& ui, std::string_view prompt, double default_value);   // not a number → 0
int AskInteger(Ui& ui, std::string_view prompt, int default_value);      // not a number → 0

void MessageBox(Ui& ui, std::string_view text);  // waits for a click or key; the key stays waiting
void ShowNote(Ui& ui, std::string_view text);    // stays until CloseNote
void CloseNote(Ui& ui);
void ShowDone(Ui& ui);                           // "Done !" for one second

}  // namespace orv

// The file selection list: the names that match a mask, in four columns in a
// window over the picture, picked by pointing with the mouse. The screen under
// the window is kept in memory and put back afterwards. Drawing coordinates
// are work-area coordinates; pointer positions are screen pixels.
#pragma once
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.h"
#include "platform/paths.h"
#include "widgets/ui.h"

namespace orv {

constexpr int kShownFileNameLength = 15;  // what a column of 150 pixels shows of a name
constexpr int kMaxListedFiles = 99;  // names on one page; PgDn/PgUp (or the arrow keys) page through more

// The work area in three bands: rows 0–160, 161–320 and 321–479.
struct SavedScreen {
  std::array<Image, 3> bands;
};

SavedScreen SaveScreen(Ui& ui);                        // copies the three bands of the work area
void RestoreScreen(Ui& ui, const SavedScreen& saved);  // puts them back in copy mode
void DiscardScreen(SavedScreen& saved);                // frees the copies

// Names matching mask ("VECTOR\*.vec", any letter case), alphabetical, all of them.
std::vector<std::string> ListChoices(std::string_view mask);
// Names matching any of the masks (all in one folder: "VECTOR\*.vec", "VECTOR\*.cif"),
// alphabetical over all of them, each once.
std::vector<std::string> ListChoices(std::initializer_list<std::string_view> masks);
int ListRows(int count);  // rows of the window: nearest(count / 4) + 1, a half to even

// The window, its title and the names in rows × 4 columns (none highlighted), in the viewport.
// With more names than one page, the title counts all `total` and tells which
// ones (from `first`) are shown and how to page.
void DrawChoices(Ui& ui, const std::vector<std::string>& names, int rows, int total = -1, int first = 1);

// The pointing loop over names shown in rows × 4 columns in the current viewport:
// true with name set (cut to max_length) when a button or Enter ends it over a
// name; false, name unchanged, otherwise or on Escape. With page_step given,
// PgDn or Down ends it with +1 there, PgUp or Up with −1 (and false).
bool PickFromList(Ui& ui, const std::vector<std::string>& names, int rows, std::string& name,
                  int max_length = kFileNameLength, int* page_step = nullptr);

// The whole selection: list, window (one page of 99 names at a time), pick,
// screen put back. Same result as PickFromList: every listed name comes back whole.
bool ChooseFile(Ui& ui, std::string_view mask, std::string& name, int max_length = kFileNameLength);
// The same over the names of several masks in one list.
bool ChooseFile(Ui& ui, std::initializer_list<std::string_view> masks, std::string& name,
                int max_length = kFileNameLength);

}  // namespace orv

// The cores of the commands that change vectors and connections, and the two
// parsers for typed answers. The shell asks, draws and beeps; these change the
// Workspace only. Rebuilds go through the work lines, so rounding follows their forms.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "model/progress.h"
#include "model/refusal.h"
#include "model/types.h"

namespace orv {

struct Workspace;

// A typed "#1 #2" answer; empty when both came out 0 (then #1 = 1, #2 = last,
// the highest vector number, so that the pair takes in every vector).
struct NumberPair { int first = 0, second = 0; bool empty = false; };

NumberPair ParseNumberPair(std::string_view text, int last);          // blanks only separate; "0"/"0 0"/"" → (1, last), empty
Components ParseVector(std::string_view text, int dimension);         // tokens 1..D as Reals, the rest 0; "1,0,0" is one token → 0

// The commands that compute components refuse a result that is not finite
// (it could not be saved and read back) before anything changes.
Refusal AddVector(Workspace& ws, const Components& s);                // too many vectors
void DeleteVectors(Workspace& ws, int first, int second);             // second 0 → first; first > second: nothing
void UndeleteVectors(Workspace& ws, int first, int second);           // the same, making them active again
// A second connect of the pair removes it; refused when too many connections.
Refusal ConnectVectors(Workspace& ws, int first, int second, std::string_view colour_text);
void DisconnectVectors(Workspace& ws, int first, int second);         // 0, 0: all
Refusal ShiftVectors(Workspace& ws, const Components& s);             // every vector, deleted ones too
Refusal ScaleVectors(Workspace& ws, Real factor);                     // every component of every vector
// Refusal::Stopped() when progress said stop (then nothing changes).
Refusal LinearCombination(Workspace& ws, int hmax, const Components& u, const Components& v,
                          Progress& progress = SilentProgress());
Refusal ChooseComponents(Workspace& ws, const Components& s);         // "Not in QuasiCrystal mode !" for D = 3, or a refusal

}  // namespace orv

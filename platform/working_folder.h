// The working folder of a program started from a desktop menu, which starts
// it in the home folder: ~/Orvanta, made from the demo folder the first time.
#pragma once
#include <string>

namespace orv {

// Whether folder holds any of the program's tables or folders (VECTOR/,
// POLY/, DIFF/, PS/, qmatrix.dat, oz.sgr, icosahed.opr, elements.dat,
// scattering.dat; any letter case): then the program works there.
bool HoldsProgramFiles(const std::string& folder);

// $ORVANTA_HOME, else $HOME/Orvanta; "" when neither is set.
std::string HomeWorkingFolder();

// Makes folder as a copy of demo. The copy is made beside it and renamed into
// place, so a copy cut short is never taken for the folder; when another
// start made the folder meanwhile, that one stays. False, with the reason in
// *error, when it could not be made.
bool MakeWorkingFolder(const std::string& folder, const std::string& demo, std::string* error);

}  // namespace orv

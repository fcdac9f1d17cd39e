// Diffraction patterns (DIFF\*.hkl): reflections listed by their indices in
// the reciprocal lattice and their structure factor. The file is read once
// into a DiffractionPattern (what the first pass finds); the filters the
// dialog sets then turn the reflections into vectors of the Workspace.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "model/refusal.h"
#include "model/workspace.h"

namespace orv {

// One reflection line: h1..hn (the others 0) and the structure factor F.
struct Reflection {
  Real h[6] = {};
  Real f = 0;
};

struct DiffractionPattern {
  int dimension = 3;
  Real a = 1, b = 1, c = 1, alpha = 90, beta = 90, gamma = 90;  // b and the angles only for n = 3
  int lattice_matrix = 0;                                      // only for n > 3
  std::vector<Reflection> lines;  // every reflection line in file order; line i has vector number i + 1
  Real hmax = 0;                  // max(0, the largest index)
  Real fmin = 11111;              // min(11111, the smallest F)
  Real fmax = 0;                  // max(0, the largest F)
};

// Reads a whole pattern file. A refusal names the file (and the line of a
// reflection that cannot be read); `out` is then incomplete.
Refusal ReadDiffractionPattern(std::string_view text, const std::string& name, DiffractionPattern& out,
                               int max_reflections = kMaxVectorNumber);

// The circle radius (0 to 6 pixels) of an intensity percentage.
int IntensityClass(int percent);

// The circle radius of structure factor f in a pattern whose strongest is
// fmax: the class of 100 · f² / fmax², rounded half to even. No strongest
// reflection (fmax ≤ 0) gives 0; a percentage above 100 gives 6.
int ReflectionRadiusOf(Real f, Real fmax);

// Replaces the picture by the reflections that pass the filters (no index
// above hmax, F ≥ fmin), numbered by their line, the last one at the head;
// sets up the lattice, projects, fills the radius table and the view
// settings. On a refusal the Workspace is unchanged.
Refusal ShowDiffractionPattern(Workspace& ws, const DiffractionPattern& p, const std::string& name, Real hmax,
                               Real fmin, bool pixels);

}  // namespace orv

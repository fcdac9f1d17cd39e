// The diffraction dialog between the two passes over a pattern: the filters
// of the reflections to show and their marks.
#pragma once
#include <string>

#include "model/types.h"
#include "widgets/ui.h"

namespace orv {

struct DiffractionFilters {
  Real hmax = 0, fmin = 0;
  bool pixels = false;  // the marks: pixels, or circles that follow the intensity
  // A quasicrystal model's pattern: hmax is K, the largest |k| in 1/A, and
  // the information line gives F(0) instead of the largest F.
  bool k_range = false;
};

// The dialog in its panel over the work area, which it leaves as it found it:
// starts from the given filters and returns those chosen on "Okay" or a right click.
DiffractionFilters DiffractionDialog(Ui& ui, DiffractionFilters filters, Real fmax);

// The buttons, values and information line; label is "Circles" or "Pixel".
void DrawDiffractionDialog(Ui& ui, const std::string& label, Real hmax, Real fmin, Real fmax, bool k_range = false);

}  // namespace orv

// What the printed page is drawn on: the PostScript page or a figure (SVG,
// PDF, PNG). The operations are the page's marks, in the page's points with y
// running up from the lower left corner of the 598 × 840 page, after the
// translations made so far; GSave/GRestore keep and bring back the origin and
// the font. A figure may gather the marks made between them and draw them by
// kind and style; what must lie over other marks is drawn after a GRestore.
#pragma once
#include <string_view>

#include "model/progress.h"
#include "model/types.h"
#include "model/workspace.h"

namespace orv {

// What a mark is drawn in: the page's gray (0 black, 1 white) and the screen
// colour (a palette index, -1 for none) that a figure in colour uses instead.
struct Ink {
  Real gray = 0;
  int colour = -1;
};

enum class CanvasPaint { Stroke, Fill };

class PageCanvas {
 public:
  virtual ~PageCanvas() = default;

  virtual void Open(std::string_view creator, std::string_view stamp) = 0;  // a fresh page
  virtual void Close() = 0;                                                  // the page is complete
  virtual void GSave() = 0;
  virtual void GRestore() = 0;
  virtual void SetFont(std::string_view name, Real size) = 0;  // a PostScript font name ("Times-BoldItalic")
  virtual void Translate(Real x, Real y) = 0;                  // moves the origin

  virtual void ShowText(Real x, Real y, Ink ink, std::string_view text) = 0;  // left end of the baseline at (x, y)
  // Text whose left end is (rm − lm − width) / 2 from the origin, at height y.
  virtual void CenterText(Real lm, Real rm, Real y, Ink ink, std::string_view text) = 0;
  // Text at (x, y) over copies fading from gray 0.95 by 0.05 towards black,
  // each shifted by (sx, sy) from the one before; the text itself is drawn in
  // gray g one shift after the last copy.
  virtual void ShadowText(Real x, Real y, Real sx, Real sy, Real g, std::string_view text) = 0;

  virtual void SolidLine(Real x1, Real y1, Real x2, Real y2, Ink ink, Real width) = 0;
  // Dashed by pattern ("10 2": ten on, two off), starting with a dash at (x1, y1).
  virtual void DashedLine(Real x1, Real y1, Real x2, Real y2, Ink ink, Real width, std::string_view pattern) = 0;
  virtual void Circle(Real x, Real y, Real r, Ink ink, Real width, CanvasPaint paint) = 0;
};

// Draws the page of ws: heading, the picture the viewer's last frame left,
// foot. In colour (for figures), marks carry the screen's colours and a
// stereo picture becomes the screen's red/cyan pair of images. progress hears
// how many of the picture's marks are drawn, for a picture of more than
// kProgressVectors vectors; false when it asked to stop (the page is then
// incomplete).
bool DrawPage(PageCanvas& page, const Workspace& ws, std::string_view stamp, bool colour,
              Progress& progress = SilentProgress());
// The picture alone, as the page draws it: one screen pixel a point, from
// the drawing area's corner, with the page's y running up, numbers in the
// canvas's font (the page's is Helvetica at 8 points).
bool DrawPagePicture(PageCanvas& page, const Workspace& ws, bool colour, Progress& progress = SilentProgress());

}  // namespace orv

// The PostScript writer: a one-page PostScript program built as text in
// memory, one operation per kind of mark. Every operation appends whole lines
// ending in CR LF. It knows nothing about vectors or the screen; the page is
// put on disk in one go with WriteWholeFile.
#pragma once
#include <string>
#include <string_view>

#include "model/types.h"

namespace orv {

enum class PsPaint { Stroke = 0, Fill = 1 };  // how PsCircle paints its circle

// Text for a PostScript string: "(", ")" and "\" get a backslash in front.
std::string PsEscape(std::string_view text);

class PsWriter {
 public:
  // Starts a fresh page: "%!  creator", "%   stamp" and the bounding box 0 0 598 840.
  void PsOpen(std::string_view creator, std::string_view stamp);
  void PsClose();                               // "showpage"; the page is complete

  void PsLine(std::string_view text);           // the text as one line
  void PsNewPath();                             // "newpath"
  void PsGSave();                               // "gsave"
  void PsGRestore();                            // "grestore"
  void PsDefine(std::string_view text);         // "/text def"
  void PsSetGray(Real g);                       // 0 black, 1 white
  void PsSetLineWidth(Real w);                  // width only, nothing stroked
  void PsSetLineWidthStroke(Real w);            // width, then stroke the current path
  void PsTranslate(Real x, Real y);             // moves the origin
  void PsSetFont(std::string_view name, Real size);
  void PsShowText(Real x, Real y, Real g, std::string_view text);  // text with its left end at (x, y)

  // A line from (x1, y1) to (x2, y2), both shifted by (dx, dy), in gray g and width w.
  void PsSolidLine(Real x1, Real y1, Real x2, Real y2, Real dx, Real dy, Real g, Real w);
  // The same dashed by pattern ("10 2": ten on, two off); the dash is reset afterwards.
  void PsDashedLine(Real x1, Real y1, Real x2, Real y2, Real dx, Real dy, Real g, Real w,
                    std::string_view pattern);
  // A circle of radius r around (x + dx, y + dy), inside gsave/grestore.
  void PsCircle(Real x, Real y, Real r, Real dx, Real dy, Real g, Real w, PsPaint paint);
  // Text centred by the interpreter at (rm − lm − width) / 2 from the origin, at height y.
  void PsCenterText(Real lm, Real rm, Real y, Real g, std::string_view text);
  // Text at (x, y) over a shadow of twenty copies fading out, each shifted by (sx, sy).
  void PsShadowText(Real x, Real y, Real sx, Real sy, Real g, std::string_view text);

  const std::string& text() const { return text_; }  // everything written since PsOpen

 private:
  void EndLine() { text_ += "\r\n"; }
  void Number(Real v, int width, int decimals);      // appends fixed(v, width, decimals)
  void Point(Real x, Real y);                        // "x y", each fixed(·, 6, 3)

  std::string text_;
};

// Creates or truncates the file at the host path and writes text into it;
// false when the file cannot be created or written in full.
bool WriteWholeFile(const std::string& path, std::string_view text);

}  // namespace orv

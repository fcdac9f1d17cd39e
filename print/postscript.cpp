/*
 * Turns drawing operations into PostScript source appended to one string, and separately writes
 * finished text to disk. PsOpen clears the string, so it comes before the marks, and PsClose adds
 * the showpage that ends the page. Coordinates and sizes go through Number and Point, and drawn
 * text passes PsEscape before it lands between parentheses. Gray, line width, font and origin live
 * in the interpreter's graphics state, so they carry over to later marks unless an operation
 * brackets itself with gsave and grestore.
 */
#include "print/postscript.h"

#include <charconv>
#include <cmath>
#include <fstream>

#include "model/numbers.h"

namespace orv {

std::string PsEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    if (ch == '(' || ch == ')' || ch == '\\') out += '\\';
    out += ch;
  }
  return out;
}

void PsWriter::Number(Real v, int width, int decimals) {
  // Page positions are whole points nearly always: those skip the general
  // formatter and come out exactly as it would write them.
  const bool whole = v == std::trunc(v) && std::fabs(v) < 1e15 && !(v == 0 && std::signbit(v));
  if (!whole || decimals <= 0) {
    text_ += Fixed(v, width, decimals);
    return;
  }
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(v)).ptr;
  // Sign and digits, the point, then the decimals: 5 at width 6 with 3 decimals has length 5 and
  // gets one space, " 5.000". Longer numbers are never cut, so 598 becomes "598.000".
  const int length = static_cast<int>(end - digits) + 1 + decimals;
  if (length < width) text_.append(width - length, ' ');
  text_.append(digits, static_cast<size_t>(end - digits));
  text_ += '.';
  text_.append(decimals, '0');
}

void PsWriter::Point(Real x, Real y) {
  Number(x, 6, 3);
  text_ += ' ';
  Number(y, 6, 3);
}

void PsWriter::PsOpen(std::string_view creator, std::string_view stamp) {
  text_.clear();
  text_ += "%!  ";
  text_ += creator;
  EndLine();
  text_ += "%   ";
  text_ += stamp;
  EndLine();
  PsLine("%%BoundingBox 0 0 598 840");
}

void PsWriter::PsClose() { PsLine("showpage"); }

void PsWriter::PsLine(std::string_view text) {
  text_ += text;
  EndLine();
}

void PsWriter::PsNewPath() { PsLine("newpath"); }
void PsWriter::PsGSave() { PsLine("gsave"); }
void PsWriter::PsGRestore() { PsLine("grestore"); }

// The text carries both name and value and is written unescaped: "LM 50.00" gives "/LM 50.00 def".
void PsWriter::PsDefine(std::string_view text) {
  text_ += '/';
  text_ += text;
  text_ += " def";
  EndLine();
}

void PsWriter::PsSetGray(Real g) {
  Number(g, 4, 2);
  text_ += " setgray";
  EndLine();
}

void PsWriter::PsSetLineWidth(Real w) {
  Number(w, 4, 2);
  text_ += " setlinewidth ";
  EndLine();
}

void PsWriter::PsSetLineWidthStroke(Real w) {
  Number(w, 4, 2);
  text_ += " setlinewidth stroke";
  EndLine();
}

void PsWriter::PsTranslate(Real x, Real y) {
  Point(x, y);
  text_ += " translate";
  EndLine();
}

void PsWriter::PsSetFont(std::string_view name, Real size) {
  text_ += '/';
  text_ += name;
  text_ += " findfont ";
  Number(size, 4, 2);
  text_ += " scalefont setfont";
  EndLine();
}

void PsWriter::PsShowText(Real x, Real y, Real g, std::string_view text) {
  PsSetGray(g);
  Point(x, y);
  text_ += " moveto (";
  text_ += PsEscape(text);
  text_ += ") show";
  EndLine();
}

void PsWriter::PsSolidLine(Real x1, Real y1, Real x2, Real y2, Real dx, Real dy, Real g, Real w) {
  text_ += "newpath ";
  Number(g, 6, 3);
  text_ += " setgray ";
  Number(w, 4, 2);
  text_ += "  setlinewidth";
  EndLine();
  Point(x1 + dx, y1 + dy);
  text_ += " moveto ";
  Point(x2 + dx, y2 + dy);
  text_ += " lineto  stroke";
  EndLine();
}

void PsWriter::PsDashedLine(Real x1, Real y1, Real x2, Real y2, Real dx, Real dy, Real g, Real w,
                            std::string_view pattern) {
  PsSetLineWidth(w);
  PsSetGray(g);
  PsNewPath();
  Point(x1 + dx, y1 + dy);
  text_ += " moveto ";
  Point(x2 + dx, y2 + dy);
  text_ += " lineto  [";
  text_ += pattern;
  text_ += "] 0 setdash stroke";
  EndLine();
  PsLine("[] 0 setdash");  // the next line starts solid again
}

void PsWriter::PsCircle(Real x, Real y, Real r, Real dx, Real dy, Real g, Real w, PsPaint paint) {
  PsGSave();
  PsNewPath();
  PsLine("/doACircle");
  text_ += "{ 0 0 ";
  Number(r, 6, 3);
  text_ += " 0 360 arc ";
  text_ += paint == PsPaint::Fill ? "fill" : "stroke";
  text_ += " } def";
  EndLine();
  PsSetGray(g);
  // The path is still empty here, so this stroke paints nothing; the call serves to set the width
  // that doACircle uses.
  PsSetLineWidthStroke(w);
  Point(x + dx, y + dy);
  text_ += " translate doACircle";
  EndLine();
  PsGRestore();
}

void PsWriter::PsCenterText(Real lm, Real rm, Real y, Real g, std::string_view text) {
  const std::string escaped = PsEscape(text);
  PsGSave();
  PsDefine("LM " + Fixed(lm, 5, 2));
  PsDefine("RM " + Fixed(rm, 5, 2));
  // The sum is done on the interpreter's stack: margin span, minus text width, halved, leaves x
  // for the moveto below. With margins 50 and 550 and a text 100 wide, x is 200. stringwidth
  // measures in the current font, so PsSetFont must have run before.
  PsLine("RM LM sub");
  PsLine("(" + escaped + ") stringwidth pop sub");
  PsLine("2 div ");
  Number(y, 5, 2);
  text_ += " moveto";
  EndLine();
  PsSetGray(g);
  PsLine("(" + escaped + ") show");
  PsGRestore();
}

void PsWriter::PsShadowText(Real x, Real y, Real sx, Real sy, Real g, std::string_view text) {
  PsGSave();
  PsLine("/printZip");
  PsLine("{0 0 moveto (" + PsEscape(text) + ") show} def");
  PsTranslate(x, y);
  PsLine(".95 -.05 0");  // the loop's gray runs from 0.95 down to 0
  text_ += "{setgray printZip ";
  // The translations add up inside the loop: each copy stands one step past the previous one, and
  // the final text one step past the last copy.
  Point(sx, sy);
  text_ += " translate} for";
  EndLine();
  Number(g, 4, 2);
  text_ += " setgray printZip";
  EndLine();
  PsGRestore();
}

bool WriteWholeFile(const std::string& path, std::string_view text) {
  // Binary mode keeps the CR LF line ends as they are; text mode on Windows would expand each LF
  // again.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();  // flushes: a full disk shows here
  return !out.fail();
}

}  // namespace orv

/*
 * Paints boxes and captions in layers, where the order of the calls decides what stays visible:
 * shadow first, then frame and face, then bevels or text. Primitives that change the line style
 * end with a solid line of width 1, and VerticalText goes back to horizontal text, but the drawing
 * and fill colours stay as last set. Primitives call one another while the cursor is already
 * hidden, so HiddenCursor objects must nest.
 */
#include "widgets/draw.h"

#include "model/numbers.h"

namespace orv {

void FillColour(Ui& ui, int x1, int y1, int x2, int y2, int colour) {
  HiddenCursor hide(ui);
  ui.g.SetFillColour(colour);
  ui.g.Bar(x1, y1, x2, y2);
}

void FillDark(Ui& ui, int x1, int y1, int x2, int y2) { FillColour(ui, x1, y1, x2, y2, 8); }

// One pen path from the bottom left corner: up and right in black, down and back left in grey. The
// grey comes second and so takes the two corners where the colours meet.
void SunkenOutline(Ui& ui, int x, int y, int w, int h, int thickness) {
  HiddenCursor hide(ui);
  GraphicsDevice& g = ui.g;
  g.SetLineStyle(LineStyle::Solid, thickness);
  g.SetColour(0);
  g.MoveTo(x, y + h);
  g.LineRel(0, -h);
  g.LineRel(w, 0);
  g.SetColour(7);
  g.LineRel(0, h);
  g.LineRel(-w, 0);
  g.SetLineStyle(LineStyle::Solid, 1);
}

void SunkenBox(Ui& ui, int x, int y, int w, int h, int thickness) {
  HiddenCursor hide(ui);
  FillDark(ui, x, y, x + w, y + h);
  SunkenOutline(ui, x, y, w, h, thickness);
}

// Goes round like SunkenOutline but one pixel inside: for x = y = 0, w = 20, h = 10 it runs (1,
// 9), (1, 1), (19, 1), (19, 9) and back.
void InnerBevel(Ui& ui, int x, int y, int w, int h, int colour1, int colour2) {
  HiddenCursor hide(ui);
  GraphicsDevice& g = ui.g;
  g.SetLineStyle(LineStyle::Solid, 1);
  g.SetColour(colour1);
  g.MoveTo(x + 1, y + h - 1);
  g.LineRel(0, 2 - h);
  g.LineRel(w - 2, 0);
  g.SetColour(colour2);
  g.LineRel(0, h - 2);
  g.LineRel(2 - w, 0);
}

void Button(Ui& ui, int x, int y, int w, int h, int thickness, int frame, int fill) {
  HiddenCursor hide(ui);
  GraphicsDevice& g = ui.g;
  int right = x + w, bottom = y + h;
  g.SetLineStyle(LineStyle::Solid, thickness);
  g.SetFillColour(0);
  // The shadow lies 3 pixels down and right; the face drawn later covers all but its right and
  // bottom edges.
  g.Bar(x + 3, y + 3, right + 3, bottom + 3);
  g.SetColour(frame);
  g.Rectangle(x, y, right, bottom);
  g.SetFillColour(fill);
  g.Bar(x + 1, y + 1, right - 2, bottom - 2);
  g.SetColour(0);
  // The dark inner edge, along the bottom and then up the right side.
  g.MoveTo(x + 1, bottom - 1);
  g.LineRel(w - 2, 0);
  g.LineRel(0, 2 - h);
  g.SetLineStyle(LineStyle::Solid, 1);
}

// Draws lines only and no bar, which is why the content inside survives.
void FramedStrip(Ui& ui, int x, int y, int w, int h, int outer) {
  HiddenCursor hide(ui);
  GraphicsDevice& g = ui.g;
  int right = x + w, bottom = y + h;
  g.SetLineStyle(LineStyle::Solid, 3);
  g.SetColour(8);
  g.Rectangle(x, y, right, bottom);
  g.SetLineStyle(LineStyle::Solid, 1);
  g.SetColour(outer);
  g.Rectangle(x - 2, y - 2, right + 2, bottom + 2);
  InnerBevel(ui, x, y, w, h, 7, 0);
  SunkenOutline(ui, x + 3, y + 3, w - 6, h - 6, 1);
  // Fills the one-pixel gap between the bevel and the sunken outline at the bottom and right.
  g.SetColour(8);
  g.MoveTo(x + 2, bottom - 2);
  g.LineRel(w - 4, 0);
  g.LineRel(0, 5 - h);
}

void Panel(Ui& ui, int x, int y, int w, int h, int outer) {
  HiddenCursor hide(ui);
  GraphicsDevice& g = ui.g;
  int right = x + w, bottom = y + h;
  g.SetFillColour(0);
  // Reaches 4 pixels out, so 2 remain visible beyond the outer rectangle.
  g.Bar(x + 1, y + 1, right + 4, bottom + 4);
  g.SetFillColour(8);
  g.SetLineStyle(LineStyle::Solid, 3);
  g.SetColour(8);
  g.Rectangle(x, y, right, bottom);
  g.Bar(x + 1, y + 1, right - 1, bottom - 1);
  g.SetLineStyle(LineStyle::Solid, 1);
  g.SetColour(outer);
  g.Rectangle(x - 2, y - 2, right + 2, bottom + 2);
  InnerBevel(ui, x, y, w, h, 7, 0);
  SunkenOutline(ui, x + 3, y + 3, w - 6, h - 6, 1);
}

void CaptionBox(Ui& ui, int x, int y, int w, int h, int fill, int outer, int frame, int text_colour,
                std::string_view text) {
  HiddenCursor hide(ui);
  GraphicsDevice& g = ui.g;
  int right = x + w, bottom = y + h;
  // The caption starts 3 pixels above this, which centres its 8-pixel letters: with y = 100 and h
  // = 20 the middle is 110 and the text covers rows 107 to 114.
  int middle = Nearest(y + h / 2.0);
  g.SetFillColour(0);
  g.Bar(x + 1, y + 1, right + 4, bottom + 4);
  g.SetFillColour(fill);
  g.SetLineStyle(LineStyle::Solid, 3);
  g.SetColour(frame);
  g.Rectangle(x, y, right, bottom);
  g.Bar(x + 1, y + 1, right - 1, bottom - 1);
  g.SetLineStyle(LineStyle::Solid, 1);
  g.SetColour(outer);
  g.Rectangle(x - 2, y - 2, right + 2, bottom + 2);
  CentredShadowText(ui, x, right, middle - 3, text_colour, text);
  InnerBevel(ui, x, y, w, h, outer, 0);
}

void ShadowTextIn(Ui& ui, int x, int y, int colour, int shadow, std::string_view text) {
  HiddenCursor hide(ui);
  // Shadow first, so that the text lies over it.
  ui.g.SetColour(shadow);
  ui.g.OutTextXY(x + 1, y + 1, text);
  ui.g.SetColour(colour);
  ui.g.OutTextXY(x, y, text);
}

void ShadowText(Ui& ui, int x, int y, int colour, std::string_view text) {
  ShadowTextIn(ui, x, y, colour, 0, text);
}

void VerticalText(Ui& ui, int x, int y, int colour, std::string_view text) {
  HiddenCursor hide(ui);
  ui.g.SetTextDirection(TextDirection::Vertical);
  ShadowText(ui, x, y, colour, text);
  ui.g.SetTextDirection(TextDirection::Horizontal);
}

// Each letter takes 8 pixels, so five letters start 40 above y.
void VerticalTextAbove(Ui& ui, int x, int y, int colour, std::string_view text) {
  VerticalText(ui, x, y - 8 * static_cast<int>(text.size()), colour, text);
}

// Four letters between 0 and 100 give (100 − 32) / 2 = 34. Text too long for the space gives a
// negative offset and sticks out equally at both ends.
int CentreOffset(int from, int to, int length) { return Nearest((to - from - 8.0 * length) / 2.0); }

void CentredShadowText(Ui& ui, int x1, int x2, int y, int colour, std::string_view text) {
  HiddenCursor hide(ui);
  int offset = CentreOffset(x1, x2, static_cast<int>(text.size()));
  // The text sits one pixel further right than in CentredText, and its shadow two.
  ui.g.SetColour(0);
  ui.g.OutTextXY(x1 + offset + 2, y + 1, text);
  ui.g.SetColour(colour);
  ui.g.OutTextXY(x1 + offset + 1, y, text);
}

void CentredText(Ui& ui, int x1, int x2, int y, int colour, std::string_view text) {
  HiddenCursor hide(ui);
  ui.g.SetColour(colour);
  ui.g.OutTextXY(x1 + CentreOffset(x1, x2, static_cast<int>(text.size())), y, text);
}

// Centres along y, with the letters placed 10 pixels to the right of x.
void VerticalCentredText(Ui& ui, int x, int y1, int y2, int colour, std::string_view text) {
  VerticalText(ui, x + 10, y1 + CentreOffset(y1, y2, static_cast<int>(text.size())), colour, text);
}

}  // namespace orv

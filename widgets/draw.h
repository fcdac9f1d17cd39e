// The drawing primitives that give every box its look: dark grey desktop,
// raised panels with a black drop shadow, light grey and black bevels, and
// captions with a one-pixel shadow. Coordinates are relative to the current
// viewport. Each primitive hides the cursor while it draws.
#pragma once
#include <string_view>

#include "widgets/ui.h"

namespace orv {

void FillDark(Ui& ui, int x1, int y1, int x2, int y2);                    // solid bar in colour 8
void FillColour(Ui& ui, int x1, int y1, int x2, int y2, int colour);      // solid bar
void SunkenOutline(Ui& ui, int x, int y, int w, int h, int thickness);    // black left/top, grey right/bottom
void SunkenBox(Ui& ui, int x, int y, int w, int h, int thickness);        // dark fill, then the sunken outline
void InnerBevel(Ui& ui, int x, int y, int w, int h, int colour1, int colour2);  // one pixel inside: left/top colour1
void Button(Ui& ui, int x, int y, int w, int h, int thickness, int frame, int fill);  // raised, with drop shadow
void FramedStrip(Ui& ui, int x, int y, int w, int h, int outer);          // frame round an area that keeps its content
void Panel(Ui& ui, int x, int y, int w, int h, int outer);                // raised dark grey panel
void CaptionBox(Ui& ui, int x, int y, int w, int h, int fill, int outer, int frame, int text_colour,
                std::string_view text);                                   // raised box with a centred caption
void ShadowText(Ui& ui, int x, int y, int colour, std::string_view text); // text with a black shadow
void ShadowTextIn(Ui& ui, int x, int y, int colour, int shadow, std::string_view text);
void VerticalText(Ui& ui, int x, int y, int colour, std::string_view text);       // bottom to top, black shadow
void VerticalTextAbove(Ui& ui, int x, int y, int colour, std::string_view text);  // placed 8n pixels above y
void CentredShadowText(Ui& ui, int x1, int x2, int y, int colour, std::string_view text);
void VerticalCentredText(Ui& ui, int x, int y1, int y2, int colour, std::string_view text);
void CentredText(Ui& ui, int x1, int x2, int y, int colour, std::string_view text);  // no shadow

int CentreOffset(int from, int to, int length);  // nearest((to − from − 8·length) / 2)

}  // namespace orv

// Numbers to text and back, as every screen shows and reads them.
#pragma once
#include <string>
#include <string_view>

#include "model/types.h"

namespace orv {

int Nearest(Real v);                                   // nearest integer, a half to the even neighbour
std::string Fixed(Real v, int width, int decimals);    // fixed point, right-aligned in width (wider when needed)
void AppendFixed(std::string& out, Real v, int width, int decimals);  // Fixed(v, width, decimals) added to out
void AppendInt(std::string& out, int n);               // IntToTextBare(n) added to out
// Fixed's text of v written at buf (room for 32 bytes) in the common case:
// width up to 24, up to 6 decimals, no rounding tie. Its length, or 0 when
// Fixed has to decide.
int FastFixed(char* buf, Real v, int width, int decimals);
std::string IntToText(int n);                          // "-12 ", "0 ": minimal width plus one blank
std::string IntToTextBare(int n);                      // the same without the blank
std::string RealToText(Real x, int width, int decimals);      // fixed point, leading blanks removed, one blank after
std::string RealToTextBare(Real x, int width, int decimals);  // the same without the blank
int IntOfText(std::string_view text);                  // 0 unless the whole rest after leading blanks is an integer
Real RealOfText(std::string_view text);                // 0 unless the whole rest after leading blanks is a number

}  // namespace orv

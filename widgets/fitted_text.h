// Texts fitted to the boxes that show them, so that nothing is drawn past
// the region a box saves and puts back.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The lines of text in a box `width` characters wide and at most `lines`
// (1 or 2) high. A text that fits stays one line. Too long for one line, it
// breaks at its last blank that leaves the first line at least half full,
// else at the width. What is too long for the lines left keeps its end,
// where a message says what happened ("... cannot open !"): the last line
// begins with "..." and ends as the text ends; a single line keeps its
// beginning and ends with "...".
std::vector<std::string> FitTextToBox(std::string_view text, std::size_t width, int lines);

}  // namespace orv

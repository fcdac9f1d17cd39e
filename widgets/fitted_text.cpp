#include "widgets/fitted_text.h"

#include <algorithm>

namespace orv {

namespace {

constexpr std::string_view kCut = "...";

std::string_view TrimmedBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

std::vector<std::string> FitTextToBox(std::string_view text, std::size_t width, int lines) {
  width = std::max(width, kCut.size() + 1);
  if (text.size() <= width) return {std::string(text)};
  if (lines < 2) return {std::string(text.substr(0, width - kCut.size())) + std::string(kCut)};
  // The first line: up to the last blank within the width, unless that leaves it less than half full.
  std::size_t end = width;
  const std::size_t blank = text.substr(0, width + 1).rfind(' ');
  if (blank != std::string_view::npos && blank >= width / 2) end = blank;
  const std::string_view first = TrimmedBlanks(text.substr(0, end));
  const std::string_view rest = TrimmedBlanks(text.substr(end));
  if (rest.size() <= width) return {std::string(first), std::string(rest)};
  // The end of the rest, from a word's beginning when one is near.
  std::string_view tail = rest.substr(rest.size() - (width - kCut.size()));
  const std::size_t word = tail.find(' ');
  if (rest[rest.size() - tail.size() - 1] != ' ' && word != std::string_view::npos && word < tail.size() / 3)
    tail.remove_prefix(word);
  return {std::string(first), std::string(kCut) + std::string(tail)};
}

}  // namespace orv

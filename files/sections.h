// Sectioned text files (vector files, diffraction patterns): each section a
// header line in square brackets followed by its values.
#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "files/work_lines.h"

namespace orv {

// A header as searched for, and as a message names it.
struct Header {
  std::string_view search;
  std::string_view shown;
};

// The sections of one file, read from its text. Each lookup starts at the
// top again; a failure leaves its message in `error`.
class SectionReader {
 public:
  SectionReader(std::string_view text, const std::string& name) : text_(text), name_(name) {}

  // A scanner placed on the line after the header; nothing when it is missing.
  // *line_number, when asked for, gets the header line's number (from 1).
  std::optional<TextScanner> Open(const Header& h, int* line_number = nullptr) {
    std::size_t pos = FindSection(text_, h.search, line_number);
    if (pos == std::string_view::npos) {
      Fail("section " + std::string(h.shown) + " missing");
      return std::nullopt;
    }
    return TextScanner(text_, pos);
  }
  bool Int(const Header& h, int& v) {
    std::optional<TextScanner> in = Open(h);
    if (!in) return false;
    if (!in->ReadInt(v)) return Fail("no whole number after " + std::string(h.shown));
    return true;
  }
  bool Reals(const Header& h, std::initializer_list<Real*> values) {
    std::optional<TextScanner> in = Open(h);
    if (!in) return false;
    for (Real* v : values)
      if (!in->ReadReal(*v)) return Fail("numbers missing after " + std::string(h.shown));
    return true;
  }
  bool Count(const Header& h, int& n, int cap, const char* what) {
    if (!Int(h, n)) return false;
    if (n < 0) return Fail(std::string("negative number of ") + what);
    if (n > cap) return Fail("too many " + std::string(what) + " (" + std::to_string(n) + ", at most " +
                             std::to_string(cap) + ")");
    return true;
  }
  bool Fail(const std::string& what) {
    if (error.empty()) error = name_ + ": " + what + " !";
    return false;
  }

  std::string error;

 private:
  std::string_view text_;
  const std::string& name_;
};

}  // namespace orv

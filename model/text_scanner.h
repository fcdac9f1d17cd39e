// Scanning the text of files from outside (vector files, polyhedra,
// diffraction patterns, operator files, the space-group and matrix tables):
// free-format numbers and words, lines, sectioned files whose sections are a
// header line in square brackets followed by their values, and the whole file
// as bytes. Nothing here reads past the end of the text.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "model/refusal.h"
#include "model/types.h"

namespace orv {

// Numbers and words over a text: blanks and line ends between them alike,
// exponents accepted.
// Whether a line of a shipped table is not read: blank, or a comment from '#'.
bool CommentOrBlankLine(std::string_view line);

class TextScanner {
 public:
  // What separates words: every byte up to the blank (the default), or only
  // blanks, tabs and line ends (a line end being LF, or CR before LF or at the
  // end of the text), so that other control bytes belong to the word.
  enum class Separators { kControl, kBlankTab };

  explicit TextScanner(std::string_view text, std::size_t pos = 0, Separators separators = Separators::kControl)
      : text_(text), pos_(pos), separators_(separators) {}
  bool ReadInt(int& v);        // false (position kept) when no integer comes next
  bool ReadReal(Real& v);      // false (position kept) when no number comes next
  bool ReadWord(std::string_view& word);  // false at the end of the text
  void SkipLine();             // to the start of the next line
  std::string_view ReadLine(); // the rest of the line without its end, then skips it
  bool OnlyBlanksLeft() const;  // no further number or word in the text
  bool AtEnd() const { return pos_ >= text_.size(); }
  std::size_t pos() const { return pos_; }

 private:
  bool IsSeparator(std::size_t p) const;
  bool NextToken(std::string_view& token) const;  // skips separators; the word up to the next one

  std::string_view text_;
  std::size_t pos_;
  Separators separators_;
};

// Where the line after the first line containing header starts (only the first
// 255 characters of a line count), searching from the top; npos when none.
// *line_number, when asked for, gets the header line's number (from 1).
std::size_t FindSection(std::string_view text, std::string_view header, int* line_number = nullptr);

// The whole file as bytes; nothing when it is no regular file or cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& host_path);

// A header as searched for, and as a message names it.
struct Header {
  std::string_view search;
  std::string_view shown;
};

// The sections of one file, read from its text. Each lookup starts at the
// top again; the first failure leaves its refusal in `error`.
class SectionReader {
 public:
  SectionReader(std::string_view text, const std::string& name) : text_(text), name_(name) {}

  // A scanner placed on the line after the header; nothing when it is missing.
  // *line_number, when asked for, gets the header line's number (from 1).
  std::optional<TextScanner> Open(const Header& h, int* line_number = nullptr) {
    std::size_t pos = FindSection(text_, h.search, line_number);
    if (pos == std::string_view::npos) {
      Fail("section ", h.shown, " missing");
      return std::nullopt;
    }
    return TextScanner(text_, pos);
  }
  bool Int(const Header& h, int& v) {
    std::optional<TextScanner> in = Open(h);
    if (!in) return false;
    if (!in->ReadInt(v)) return Fail("no whole number after ", h.shown);
    return true;
  }
  bool Reals(const Header& h, std::initializer_list<Real*> values) {
    std::optional<TextScanner> in = Open(h);
    if (!in) return false;
    for (Real* v : values)
      if (!in->ReadReal(*v)) return Fail("numbers missing after ", h.shown);
    return true;
  }
  bool Count(const Header& h, int& n, int cap, const char* what) {
    if (!Int(h, n)) return false;
    if (n < 0) return Fail("negative number of ", what);
    if (n > cap) return Fail("too many ", what, " (", n, ", at most ", cap, ")");
    return true;
  }
  // The user stopped the reading: a stopped refusal, unless one came first.
  bool Stop() {
    if (error.ok()) error = Refusal::Stopped();
    return false;
  }
  // "name: what !", what written from its parts as Refuse writes them.
  template <typename... Parts>
  bool Fail(const Parts&... what) {
    if (error.ok()) error = Refuse(name_, ": ", what..., " !");
    return false;
  }

  std::string_view text() const { return text_; }

  Refusal error;

 private:
  std::string_view text_;
  const std::string& name_;
};

}  // namespace orv

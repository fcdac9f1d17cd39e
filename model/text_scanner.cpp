#include "model/text_scanner.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>

namespace orv {

namespace {

bool ControlOrBlank(char ch) { return static_cast<unsigned char>(ch) <= ' '; }

}  // namespace

bool TextScanner::IsSeparator(std::size_t p) const {
  const char ch = text_[p];
  if (separators_ == Separators::kControl) return ControlOrBlank(ch);
  if (ch == ' ' || ch == '\t' || ch == '\n') return true;
  return ch == '\r' && (p + 1 == text_.size() || text_[p + 1] == '\n');
}

bool TextScanner::NextToken(std::string_view& token) const {
  const char* const s = text_.data();
  const std::size_t n = text_.size();
  std::size_t p = pos_;
  std::size_t end = 0;
  if (separators_ == Separators::kControl) {  // the common case, byte by byte without a call
    while (p < n && ControlOrBlank(s[p])) ++p;
    if (p >= n) return false;
    end = p + 1;
    while (end < n && !ControlOrBlank(s[end])) ++end;
  } else {
    while (p < n && IsSeparator(p)) ++p;
    if (p >= n) return false;
    end = p;
    while (end < n && !IsSeparator(end)) ++end;
  }
  token = std::string_view(s + p, end - p);
  return true;
}

bool TextScanner::ReadInt(int& v) {
  std::string_view t;
  if (!NextToken(t)) return false;
  std::size_t end = static_cast<std::size_t>(t.data() - text_.data()) + t.size();
  if (t[0] == '+') {
    t.remove_prefix(1);
    if (t.empty() || t[0] == '-') return false;
  }
  int value = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (ec != std::errc() || ptr != t.data() + t.size()) return false;
  v = value;
  pos_ = end;
  return true;
}

bool TextScanner::ReadReal(Real& v) {
  std::string_view t;
  if (!NextToken(t)) return false;
  std::size_t end = static_cast<std::size_t>(t.data() - text_.data()) + t.size();
  bool negative = t[0] == '-';
  if (t[0] == '+' || t[0] == '-') t.remove_prefix(1);
  if (t.empty() || !((t[0] >= '0' && t[0] <= '9') || t[0] == '.')) return false;  // no "inf", "nan"
  Real value = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
  if (ec != std::errc() || ptr != t.data() + t.size()) return false;
  v = negative ? -value : value;
  pos_ = end;
  return true;
}

bool TextScanner::ReadWord(std::string_view& word) {
  if (!NextToken(word)) return false;
  pos_ = static_cast<std::size_t>(word.data() - text_.data()) + word.size();
  return true;
}

bool TextScanner::OnlyBlanksLeft() const {
  for (std::size_t p = pos_; p < text_.size(); ++p)
    if (!IsSeparator(p)) return false;
  return true;
}

void TextScanner::SkipLine() {
  // A line end mostly follows within a byte or two: looked for by hand there.
  for (std::size_t p = pos_; p < text_.size() && p < pos_ + 4; ++p)
    if (text_[p] == '\n') {
      pos_ = p + 1;
      return;
    }
  std::size_t p = text_.find('\n', pos_);
  pos_ = p == std::string_view::npos ? text_.size() : p + 1;
}

std::string_view TextScanner::ReadLine() {
  std::size_t start = std::min(pos_, text_.size());
  std::size_t p = text_.find('\n', start);
  std::size_t end = p == std::string_view::npos ? text_.size() : p;
  pos_ = p == std::string_view::npos ? text_.size() : p + 1;
  std::string_view line = text_.substr(start, end - start);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

bool CommentOrBlankLine(std::string_view line) {
  for (char c : line) {
    if (c == '#') return true;
    if (c != ' ' && c != '\t' && c != '\r') return false;
  }
  return true;
}

std::size_t FindSection(std::string_view text, std::string_view header, int* line_number) {
  constexpr std::size_t kLineLength = 255;  // the rest of a longer line is never looked at
  std::size_t from = 0;
  while (true) {
    std::size_t at = text.find(header, from);
    if (at == std::string_view::npos) return std::string_view::npos;
    std::size_t line_start = 0;
    if (at > 0) {
      std::size_t nl = text.rfind('\n', at - 1);
      if (nl != std::string_view::npos) line_start = nl + 1;
    }
    if (at + header.size() - line_start <= kLineLength) {
      if (line_number != nullptr)
        *line_number = 1 + static_cast<int>(std::count(text.begin(), text.begin() + line_start, '\n'));
      std::size_t eol = text.find('\n', at);
      return eol == std::string_view::npos ? text.size() : eol + 1;
    }
    from = at + 1;
  }
}

std::optional<std::string> ReadWholeFile(const std::string& host_path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(host_path, ec)) return std::nullopt;
  std::ifstream in(host_path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  data.resize(static_cast<std::size_t>(size));
  in.seekg(0);
  in.read(data.data(), size);
  if (in.gcount() != size) return std::nullopt;
  return data;
}

}  // namespace orv

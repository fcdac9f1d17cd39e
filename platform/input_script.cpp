/*
 * Parses script text into commands and then plays them into a ScriptTarget. ParseScript goes line
 * by line and stops at the first bad one; ParseLine and ParseKeys answer with an empty string or a
 * message, which it wraps with the script's name and the line number. The player is a small state
 * machine: Step first finds out whether the running command is complete, and only then lets Start
 * begin the next. Start advances next_, so the running command is at next_ - 1. A click also needs
 * a call of ButtonsSeen, without which it is not released.
 */
#include "platform/input_script.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace orv {
namespace {

struct NamedKey {
  std::string_view name;
  KeyPress key;
};

// F2 to F9 are counted from kScanF1, which works because those scan codes are consecutive: {F5} is
// 59 + 4 = 63. The flag is true for keys that arrive as 0 and a scan code.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", {kKeyEnter, false}},   {"Esc", {kKeyEscape, false}},    {"Backspace", {kKeyBackspace, false}},
    {"Tab", {kKeyTab, false}},       {"Up", {kScanUp, true}},         {"Down", {kScanDown, true}},
    {"Left", {kScanLeft, true}},     {"Right", {kScanRight, true}},   {"Home", {kScanHome, true}},
    {"End", {kScanEnd, true}},       {"PgUp", {kScanPageUp, true}},   {"PgDn", {kScanPageDown, true}},
    {"Ins", {kScanInsert, true}},    {"Del", {kScanDelete, true}},    {"F1", {kScanF1, true}},
    {"F2", {kScanF1 + 1, true}},     {"F3", {kScanF1 + 2, true}},     {"F4", {kScanF1 + 3, true}},
    {"F5", {kScanF1 + 4, true}},     {"F6", {kScanF1 + 5, true}},     {"F7", {kScanF1 + 6, true}},
    {"F8", {kScanF1 + 7, true}},     {"F9", {kScanF1 + 8, true}},     {"F10", {kScanF10, true}},
    {"F11", {kScanF11, true}},       {"F12", {kScanF12, true}},       {"PrintScreen", {kScanPrintScreen, true}},
};

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter: std::tolower is undefined for a negative char, which a byte above 127 can
  // be.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(uint8_t(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(uint8_t(s.back()))) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Words(std::string_view s) {
  // The words are views into s, so they are valid only as long as the text behind it.
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(uint8_t(s[i]))) ++i;
    size_t start = i;
    while (i < s.size() && !std::isspace(uint8_t(s[i]))) ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

bool ParseInt(std::string_view word, int lo, int hi, int& value) {
  // The whole word must be a number, so "12px" fails. A number out of range has already been
  // written to value when the result is false.
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc() && end == word.data() + word.size() && value >= lo && value <= hi;
}

// The presses "key TEXT" types; "" or a message.
std::string ParseKeys(std::string_view text, std::vector<KeyPress>& keys) {
  if (text.empty()) return "nothing to type";
  for (size_t pos = 0; pos < text.size();) {
    // Tested before the general brace case, which would take the first "}" as the end and look for
    // a key named "{".
    if (text.substr(pos, 3) == "{{}") {
      keys.push_back({'{', false});
      pos += 3;
    } else if (text[pos] == '{') {
      size_t close = text.find('}', pos);
      if (close == std::string_view::npos) return "\"{\" without \"}\" (write {{} for a brace)";
      std::string_view name = text.substr(pos + 1, close - pos - 1);
      const NamedKey* found = nullptr;
      for (const NamedKey& named : kNamedKeys)
        if (EqualNoCase(named.name, name)) found = &named;
      if (!found) return "unknown key {" + std::string(name) + "}";
      keys.push_back(found->key);
      pos = close + 1;
    } else {
      // NextUtf8 moves pos on; start keeps the beginning so that the message can quote the whole
      // character. A "}" on its own also lands here and is typed as it is.
      size_t start = pos;
      int byte = UnicodeToCp437(NextUtf8(text, pos));
      if (byte < 0) return "no code page 437 key for \"" + std::string(text.substr(start, pos - start)) + "\"";
      keys.push_back({uint8_t(byte), false});
    }
  }
  return "";
}

// The command on one (non-blank, non-comment) line; "" or a message.
std::string ParseLine(std::string_view line, ScriptCommand& command) {
  // Only the first space is removed, because a key line types the rest literally: "key", two
  // spaces and "a" types a space, then a.
  size_t space = line.find(' ');
  std::string_view verb = line.substr(0, space);
  std::string_view rest = space == std::string_view::npos ? "" : line.substr(space + 1);
  std::vector<std::string_view> args = Words(rest);
  using Kind = ScriptCommand::Kind;

  if (verb == "key") {
    command.kind = Kind::Key;
    return ParseKeys(rest, command.keys);
  }
  if (verb == "move" || verb == "click") {
    command.kind = verb == "move" ? Kind::Move : Kind::Click;
    size_t most = verb == "move" ? 2 : 3;
    if (args.size() < 2 || args.size() > most)
      return verb == "move" ? "expected \"move X Y\"" : "expected \"click X Y [left|right|both]\"";
    if (!ParseInt(args[0], 0, 639, command.x) || !ParseInt(args[1], 0, 479, command.y))
      return "the position must be a screen pixel, 0..639 and 0..479";
    if (command.kind == Kind::Move) return "";
    std::string_view which = args.size() == 3 ? args[2] : "left";
    // 0 stands for an unknown word and becomes the error below. Unlike key names, these words must
    // be in lower case.
    command.buttons = which == "left" ? 1 : which == "right" ? 2 : which == "both" ? 3 : 0;
    return command.buttons ? "" : "the button must be left, right or both";
  }
  if (verb == "wait") {
    command.kind = Kind::Wait;
    if (args.size() != 1 || !ParseInt(args[0], 0, INT32_MAX, command.ms))
      return "expected \"wait MS\" with MS a whole number of milliseconds";
    return "";
  }
  if (verb == "shot") {
    command.kind = Kind::Shot;
    // Taken from rest, not from args, so a file name may contain spaces.
    command.file = std::string(Trim(rest));
    return command.file.empty() ? "expected \"shot FILE.png\"" : "";
  }
  return "unknown command \"" + std::string(verb) + "\"";
}

}  // namespace

bool ParseScript(std::string_view text, std::string_view name,
                 std::vector<ScriptCommand>& commands, std::string* error) {
  commands.clear();
  int number = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? "" : text.substr(end + 1);
    ++number;
    // Files with CRLF line ends would otherwise carry the carriage return into a key line's text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;

    ScriptCommand command;
    command.line = number;
    // The line goes on untrimmed, so blanks at the end of a key line are typed too, and a line
    // that starts with a space has an empty verb and is refused.
    std::string problem = ParseLine(line, command);
    if (!problem.empty()) {
      if (error)
        *error = "script " + std::string(name) + " line " + std::to_string(number) + ": " +
                 problem + ": \"" + std::string(line) + "\"";
      return false;
    }
    commands.push_back(std::move(command));
  }
  return true;
}

bool LoadScript(const std::string& path, std::vector<ScriptCommand>& commands,
                std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read the script " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseScript(text.str(), path, commands, error);
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, std::string base_dir)
    : commands_(std::move(commands)), base_dir_(std::move(base_dir)) {}

uint64_t ScriptPlayer::deadline() const {
  // Until the press has been seen, no passing of time can complete the click.
  if (active_ == Active::Click && !press_seen_) return UINT64_MAX;
  return active_ == Active::Click || active_ == Active::Wait ? until_ : UINT64_MAX;
}

void ScriptPlayer::ButtonsSeen(uint64_t now) {
  // Only the first look counts, or a program that keeps looking would push the release ahead
  // forever. A press first seen at 5000 is released from 5100 on.
  if (active_ != Active::Click || press_seen_) return;
  press_seen_ = true;
  until_ = now + kClickHoldMs;
}

bool ScriptPlayer::Step(uint64_t now, ScriptTarget& target) {
  if (finished_) return false;
  switch (active_) {
    case Active::Keys: {
      // One press per poll, and only once the program has read the one before. After the last
      // press this also holds back the next line until its bytes are read.
      if (target.KeysWaiting()) return false;
      const std::vector<KeyPress>& keys = commands_[next_ - 1].keys;
      if (next_key_ < keys.size()) {
        target.PushKey(keys[next_key_++]);
        return true;
      }
      break;
    }
    case Active::Click: {
      if (!press_seen_ || now < until_) return false;
      const ScriptCommand& click = commands_[next_ - 1];
      target.SetMouse(click.x, click.y, 0);
      active_ = Active::None;
      return true;  // the next line waits for a poll that has seen the release
    }
    case Active::Wait:
      if (now < until_) return false;
      break;
    case Active::None:
      break;
  }
  active_ = Active::None;
  // Reached only when no command is running, so finished_ also means that the last line has
  // completed.
  if (next_ == commands_.size()) {
    finished_ = true;
    return false;
  }
  return Start(now, target);
}

bool ScriptPlayer::Start(uint64_t now, ScriptTarget& target) {
  // Move and Shot leave active_ at None, so the next Step goes straight to the following line.
  const ScriptCommand& command = commands_[next_++];
  switch (command.kind) {
    case ScriptCommand::Kind::Key:
      active_ = Active::Keys;
      // The first press is pushed right here, so Step continues from index 1. front() is valid
      // because ParseKeys refuses empty text.
      next_key_ = 1;
      target.PushKey(command.keys.front());
      break;
    case ScriptCommand::Kind::Move:
      target.SetMouse(command.x, command.y, 0);
      break;
    case ScriptCommand::Kind::Click:
      target.SetMouse(command.x, command.y, command.buttons);
      active_ = Active::Click;
      press_seen_ = false;
      until_ = now + kClickHoldMs;
      break;
    case ScriptCommand::Kind::Wait:
      active_ = Active::Wait;
      until_ = now + uint64_t(command.ms);
      break;
    case ScriptCommand::Kind::Shot:
      target.TakeShot(ShotPath(command.file));
      break;
  }
  return true;
}

std::string ScriptPlayer::ShotPath(const std::string& file) const {
  std::filesystem::path path(file);
  // With base_dir_ "run", "a.png" becomes "run/a.png"; an absolute path stays as written.
  if (path.is_absolute() || base_dir_.empty()) return file;
  return (std::filesystem::path(base_dir_) / path).string();
}

}  // namespace orv

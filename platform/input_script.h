// The input script: a file of commands that stands in for the keyboard and
// mouse ("key", "move", "click", "wait", "shot"), and the player that feeds
// it to the program one input poll at a time.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// One key press: a code page 437 byte, or an extended key (0, then scan code).
struct KeyPress {
  uint8_t code = 0;
  bool extended = false;
  bool operator==(const KeyPress&) const = default;
};

struct ScriptCommand {
  enum class Kind { Key, Move, Click, Wait, Shot };
  Kind kind = Kind::Wait;
  int line = 0;                  // line number in the file, for messages
  std::vector<KeyPress> keys;    // Key
  int x = 0, y = 0;              // Move, Click
  int buttons = 0;               // Click: 1 left, 2 right, 3 both
  int ms = 0;                    // Wait
  std::string file;              // Shot, as written
};

// How long a scripted click holds its buttons, in program time.
constexpr int kClickHoldMs = 100;

// Parses script text; on a bad line returns false with
// *error = "script NAME line N: what is wrong: \"the line\"".
bool ParseScript(std::string_view text, std::string_view name,
                 std::vector<ScriptCommand>& commands, std::string* error);

// Reads and parses a script file.
bool LoadScript(const std::string& path, std::vector<ScriptCommand>& commands,
                std::string* error);

// What the player drives: the machine's input state.
class ScriptTarget {
 public:
  virtual bool KeysWaiting() const = 0;               // bytes not yet read by the program
  virtual void PushKey(const KeyPress& key) = 0;      // one press into the key queue
  virtual void SetMouse(int x, int y, int buttons) = 0;
  virtual void TakeShot(const std::string& path) = 0; // the screen, without the pointer

 protected:
  ~ScriptTarget() = default;
};

// Carries out a script's lines, one step per input poll. A line runs when the
// program polls and every earlier line's input has been taken: a key line's
// bytes read, a click released, a wait's time passed.
class ScriptPlayer {
 public:
  ScriptPlayer(std::vector<ScriptCommand> commands, std::string base_dir);

  // One input poll at program time now. Returns whether it changed the input.
  bool Step(uint64_t now, ScriptTarget& target);
  // The program looked at the buttons: a click's hold starts when its press is first seen,
  // so a program busy elsewhere cannot miss it.
  void ButtonsSeen(uint64_t now);
  bool finished() const { return finished_; }  // every line carried out and completed
  bool holding() const { return active_ == Active::Click; }  // a click's buttons are down
  uint64_t deadline() const;  // when the running line completes by time alone; UINT64_MAX if not

 private:
  enum class Active { None, Keys, Click, Wait };
  bool Start(uint64_t now, ScriptTarget& target);  // runs the next line
  std::string ShotPath(const std::string& file) const;

  std::vector<ScriptCommand> commands_;
  std::string base_dir_;
  size_t next_ = 0;           // the line to run next
  Active active_ = Active::None;
  size_t next_key_ = 0;       // Keys: the next press of the running line
  uint64_t until_ = 0;        // Click: release time; Wait: end
  bool press_seen_ = false;   // Click: the program has seen the buttons down
  bool finished_ = false;
};

}  // namespace orv

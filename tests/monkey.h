// Random sessions: a seeded generator of harness scripts that clicks the
// buttons, menus and dialogs of every screen, presses the view keys and types
// awkward answers, and a runner that plays such a script in the real program
// (headless, in a fresh copy of data/, with a time limit) and judges how the
// session ended. Shared by the suite and by the on-demand runner tools/monkey.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace orv::monkey {

// `events` script lines, the same for the same seed on every machine. "Quit"
// is never clicked and Escape never pressed, so only a fault ends a session
// before its script is used up.
std::vector<std::string> MakeScript(uint64_t seed, int events);

struct Session {
  int exit_code = -1;       // 124 when the time limit ended it
  double seconds = 0;       // wall time
  std::string errors;       // its standard error
  bool clean = false;       // exit code 0 or 3 and no sanitizer report
  std::string signature;    // what went wrong, "" when clean
  std::string last_text;    // the last line of its transcript but beeps: where it was
};

// Plays `script` with `binary` in a fresh copy of `data_dir` inside `dir`
// (made and, when `keep` is false, removed again), at most `limit_seconds`.
Session RunSession(const std::string& binary, const std::string& data_dir, const std::string& dir,
                   const std::vector<std::string>& script, int limit_seconds, bool keep = false);

// The shortest prefix of a failing script (bisected on its number of lines)
// that still fails the same way.
std::vector<std::string> ShortestFailingPrefix(const std::string& binary, const std::string& data_dir,
                                               const std::string& dir, const std::vector<std::string>& script,
                                               const std::string& signature, int limit_seconds);

}  // namespace orv::monkey

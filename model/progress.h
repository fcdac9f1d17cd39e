// How a long command tells how far it has come and learns that the user
// asked it to stop. A core takes a Progress& and calls Step now and then; it
// draws nothing. The shell's Progress shows the note and looks at the keys.
#pragma once
#include <cstdint>

namespace orv {

// Opening, saving or printing a picture of more vectors shows its progress.
constexpr int kProgressVectors = 100000;

class Progress {
 public:
  virtual ~Progress() = default;
  // `done` of `total` units of work. False when the command is to stop: it
  // then gives up and leaves everything as it was before it began. Cheap
  // enough to call every few thousand steps of work.
  virtual bool Step(int64_t done, int64_t total) = 0;
};

// Goes on to the end and shows nothing: for tests, benchmarks and the
// commands that are always short.
class NoProgress final : public Progress {
 public:
  bool Step(int64_t, int64_t) override { return true; }
};

// The NoProgress a command falls back on when nobody watches it.
inline Progress& SilentProgress() {
  static NoProgress silent;  // holds no state
  return silent;
}

}  // namespace orv

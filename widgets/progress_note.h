// The Progress of a command the user watches: once the command has run for a
// while, the note line shows how far it has come ("Vertex Tiling ... 40 %"),
// and Escape or a click on the note stops it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "model/progress.h"
#include "model/refusal.h"
#include "widgets/ui.h"

namespace orv {

constexpr int kProgressAfterMs = 500;  // a command that ends sooner shows no progress

class ProgressNote final : public Progress {
 public:
  // `name` heads the note. With at_once the note "name ..." is up from the
  // start; the percentage follows after after_ms of program time either way.
  ProgressNote(Ui& ui, std::string name, int after_ms = kProgressAfterMs, bool at_once = false);
  ~ProgressNote() override;  // closes the note
  ProgressNote(const ProgressNote&) = delete;
  ProgressNote& operator=(const ProgressNote&) = delete;

  // Until the note shows the percentage, only the clock is read: keys and
  // clicks made meanwhile wait as they always do. From then on the keys and
  // buttons are looked at (without blocking) once a millisecond: Escape or a
  // click on the note stops the command; other keys are read and dropped, so
  // that presses made while waiting do not act on the picture afterwards.
  bool Step(int64_t done, int64_t total) override;
  void ShowAtOnce(std::string_view text);  // the note until the percentage takes its place
  void Close();  // the note goes and what lay under it comes back

 private:
  bool StopAsked();
  void Show(const std::string& text);

  Ui& ui_;
  std::string name_;
  uint64_t count_from_;             // program time when the percentage appears
  bool note_up_ = false;
  bool counting_ = false;           // the percentage is up and the input is looked at
  int shown_percent_ = -2;          // -1: no total known
  uint64_t looked_at_ = UINT64_MAX; // program time of the last look at the input
  bool stopped_ = false;
};

// Whether result is what a stopped command returns; if so, "stopped" stands
// in the note line for a second.
bool ShowIfStopped(Ui& ui, const Refusal& result);

}  // namespace orv

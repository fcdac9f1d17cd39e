/*
 * Shows a running command's progress in the note box and tells the command when to stop. The
 * command calls Step repeatedly; until the start time passes, Step only reads the clock, then it
 * marks the machine busy, redraws the note when the percentage changes and looks for a stop
 * request. A stop is remembered, so later calls to Step also return false. Close, also run by the
 * destructor, takes the note down and clears the busy mark.
 */
#include "widgets/progress_note.h"

#include <algorithm>
#include <utility>

#include "widgets/input.h"
#include "widgets/popup.h"

namespace orv {

namespace {

// The note's box as ShowNote draws it.
constexpr int kNoteLeft = 120, kNoteTop = 300, kNoteRight = 520, kNoteBottom = 340;

// Gives -1 when no total is known, which NoteText shows as the name alone. Fractions are dropped:
// 199 of 200 is 99.5 and shows 99, so 100 appears only when done reaches total.
int Percent(int64_t done, int64_t total) {
  if (total <= 0) return -1;
  const double part = static_cast<double>(std::clamp<int64_t>(done, 0, total)) / static_cast<double>(total);
  return static_cast<int>(part * 100);
}

std::string NoteText(const std::string& name, int percent) {
  std::string text = name + " ...";
  if (percent >= 0) text += " " + std::to_string(percent) + " %";
  return text;
}

}  // namespace

// A negative after_ms counts as 0, so the first Step may already show the percentage.
ProgressNote::ProgressNote(Ui& ui, std::string name, int after_ms, bool at_once)
    : ui_(ui), name_(std::move(name)), count_from_(ui.machine.Millis() + static_cast<uint64_t>(std::max(after_ms, 0))) {
  if (at_once) Show(NoteText(name_, -1));
}

ProgressNote::~ProgressNote() { Close(); }

void ProgressNote::Close() {
  if (note_up_) CloseNote(ui_);
  // Clearing the flag makes a second Close, such as the destructor's, leave the screen alone.
  note_up_ = false;
  ui_.machine.SetBusy(false);
}

void ProgressNote::ShowAtOnce(std::string_view text) { Show(std::string(text)); }

void ProgressNote::Show(const std::string& text) {
  // The old note must go first: its saved region still fills slot 3, and SaveRegion would beep and
  // then save the old note's pixels as background.
  if (note_up_) CloseNote(ui_);
  ShowNote(ui_, text);
  note_up_ = true;
}

bool ProgressNote::Step(int64_t done, int64_t total) {
  if (stopped_) return false;
  const uint64_t now = ui_.machine.Millis();
  if (!counting_) {
    if (now < count_from_) return true;
    counting_ = true;
    ui_.machine.SetBusy(true);
  }
  const int percent = Percent(done, total);
  // shown_percent_ starts at -2, which Percent never returns, so the first pass here always draws
  // the note, even for -1.
  if (percent != shown_percent_) {
    Show(NoteText(name_, percent));
    shown_percent_ = percent;
  }
  // A look costs a pump of the window's events (and a millisecond headless).
  if (now == looked_at_) return true;
  looked_at_ = now;
  stopped_ = StopAsked();
  return !stopped_;
}

bool ProgressNote::StopAsked() {
  // Empties the waiting keys up to an Escape; keys behind the Escape stay waiting.
  while (KeyWaiting(ui_)) {
    const int key = ReadKeyByte(ui_);
    if (key == kKeyEscape) return true;  // taken: it does not go on to end the program
    if (key == kKeyExtended) ReadKeyByte(ui_);   // an extended key's scan code
  }
  if (MouseButtonState(ui_) == 0) return false;
  int x = 0, y = 0, buttons = 0;
  ui_.machine.MousePosition(x, y, buttons);
  if (x < kNoteLeft || x > kNoteRight || y < kNoteTop || y > kNoteBottom) return false;
  // The click that stopped the command does nothing else.
  ui_.machine.SetBusy(false);
  while (MouseButtonState(ui_) != 0) {
  }
  return true;
}

bool ShowIfStopped(Ui& ui, const Refusal& result) {
  if (!result.stopped()) return false;
  ShowNote(ui, result.message());
  ui.machine.Delay(1000);
  CloseNote(ui);
  return true;
}

}  // namespace orv

// The machine the program runs on: screen, keyboard, mouse, clock, tone and
// the user-visible transcript. One Machine per run; it owns the graphics
// device. Two back ends sit behind it (an SDL2 window and a headless one),
// and a script may stand in for the keyboard and mouse of either.
//
// Input is polled, as the program's waits expect: KeyPressed() and
// MouseButtons() look at the devices (and present the screen when it
// changed). A poll that finds nothing new while the screen is unchanged
// blocks briefly on the event queue, so a waiting program sleeps instead of
// spinning.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/graphics.h"

namespace orv {

// Thrown from a poll when the window is closed: the program quits as on "Quit".
struct QuitRequest {};
// Thrown from a poll when a headless script is used up (exit code 3).
struct ScriptExhausted {};

struct MachineOptions {
  bool headless = false;
  std::string script_path;      // empty: the real devices
  std::string transcript_path;  // empty: no transcript
  std::string base_dir;         // relative paths inside the script resolve here
  uint32_t seed = 0;            // random source (the starfield)
  bool seed_given = false;
  int scale = 0;                // window scale factor; 0: the largest whole factor that fits, at most 2
};

struct ClockReading {
  int hour = 0, minute = 0, second = 0, hundredths = 0;
  int year = 0, month = 0, day = 0, weekday = 0;
};

// The mouse cursor: 16 × 16 masks as the old drivers had them, top row first,
// bit 15 leftmost. Screen pixel := (screen AND screen_mask) XOR cursor_mask.
struct CursorShape {
  uint16_t screen_mask[16];
  uint16_t cursor_mask[16];
  int hot_x = 0, hot_y = 0;
};

class Machine {
 public:
  virtual ~Machine() = default;

  GraphicsDevice& gfx() { return gfx_; }

  // Keyboard. Extended keys arrive as 0 followed by their scan code.
  virtual bool KeyPressed() = 0;          // a byte can be read without waiting
  virtual uint8_t ReadKey() = 0;          // the next byte; waits for one
  // The byte ReadKey would give now, left waiting; −1 when none is. It only
  // looks (no poll): for the scan code that comes with an extended key's 0.
  virtual int NextKey() const = 0;

  // Mouse, in 640 × 480 screen pixels. Without a mouse every query gives 0.
  virtual bool MousePresent() const = 0;
  virtual int MouseButtons() = 0;         // 1 left, 2 right, 4 middle
  virtual void MousePosition(int& x, int& y, int& buttons) = 0;
  // Where the pointer was at the last poll, without polling again: for
  // watching it move between the looks at the buttons.
  virtual void LastMousePosition(int& x, int& y) const = 0;
  virtual void MouseShow() = 0;           // nests with MouseHide; visible at counter 0
  virtual void MouseHide() = 0;
  virtual bool MouseVisible() const = 0;
  virtual void MouseRangeX(int min, int max) = 0;
  virtual void MouseRangeY(int min, int max) = 0;
  virtual void SetCursorShape(const CursorShape& shape) = 0;

  // Time. Headless, time is virtual: delays advance it without sleeping and
  // every input poll advances it by 1 ms.
  virtual void Delay(int ms) = 0;
  virtual uint64_t Millis() = 0;          // program time since start
  virtual ClockReading Clock() = 0;       // wall clock and calendar
  virtual void Tone(int hz, int ms) = 0;  // a short quiet tone; silent without audio
  // A frame of a moving picture of `items` points and connections is drawn:
  // show it and wait for the next display refresh (60 a second without a
  // refresh signal), so that a rotating picture turns at the same speed
  // everywhere. Headless, a frame takes 16 ms of program time for each
  // 100 000 items begun, about what drawing it takes on a screen, so that a
  // held click sees as many frames of a huge picture as it would there.
  virtual void EndFrame(size_t items) = 0;
  // Shows what is drawn now, without waiting for input: for a note that stays
  // up while a long operation runs and polls nothing.
  virtual void PresentNow() {}
  // A long operation runs and looks at the keys and buttons now and then:
  // while busy, a poll only looks and never blocks on the event queue.
  virtual void SetBusy(bool busy) {}

  // The random source: uniform in 0 .. n − 1 (n ≥ 1), reproducible from the seed.
  uint32_t Random(uint32_t n);

  // One line for every text the program shows: "KIND: TEXT" (code page 437
  // converted to UTF-8), or "beep" for Say("beep", "").
  void Say(std::string_view kind, std::string_view text);

 protected:
  explicit Machine(const MachineOptions& options);
  GraphicsDevice gfx_;

 private:
  uint64_t rng_state_;
  std::string transcript_path_;
};

// Makes the machine the options ask for; nullptr with *error set when the
// display, or the script, cannot be had.
std::unique_ptr<Machine> MakeMachine(const MachineOptions& options, std::string* error);

}  // namespace orv

// What both back ends share: the key queue, the mouse state with its ranges
// and show/hide counter, the script player, program time and the decisions
// when to present. A back end adds its clock, event pump, present and tone.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input_script.h"
#include "platform/machine.h"

namespace orv {

class DeviceMachine : public Machine, private ScriptTarget {
 public:
  DeviceMachine(const MachineOptions& options, std::unique_ptr<ScriptPlayer> script);

  bool KeyPressed() override;
  uint8_t ReadKey() override;
  int NextKey() const override { return keys_.empty() ? -1 : keys_.front(); }

  bool MousePresent() const override { return true; }
  int MouseButtons() override;
  void MousePosition(int& x, int& y, int& buttons) override;
  void LastMousePosition(int& x, int& y) const override { x = ReportedX(), y = ReportedY(); }
  void MouseShow() override;
  void MouseHide() override;
  bool MouseVisible() const override { return show_count_ == 0; }
  void MouseRangeX(int min, int max) override;
  void MouseRangeY(int min, int max) override;
  void SetCursorShape(const CursorShape& shape) override;

  void Delay(int ms) override;  // presents, then pumps events while the time passes
  void EndFrame(size_t items) override;     // presents, then waits out the rest of the refresh period
  void PresentNow() override { UpdateScreen(false); }
  void SetBusy(bool busy) override { busy_ = busy; }
  uint64_t Millis() override { return Now(); }
  ClockReading Clock() override;

 protected:
  // The back end's part.
  virtual uint64_t Now() = 0;                   // program time, ms
  virtual void PollTick() {}                    // what one input poll costs in time
  virtual void PumpEvents(int wait_ms) {}       // events into the queues; may block up to wait_ms for the first
  virtual bool HasDisplay() const { return false; }  // false: no presenting, no idle waits
  virtual void Present(const uint8_t* frame) {} // shows an indexed frame with the cursor in it

  // Events from the real devices; ignored while a script runs.
  void DeviceKey(uint8_t byte);
  void DeviceExtendedKey(uint8_t scan);
  void DeviceText(std::string_view utf8);
  void DeviceMouseMove(int x, int y);
  void DeviceButton(int bit, bool down);
  void DeviceQuit() { quit_ = true; }
  void DeviceExposed() { force_present_ = true; }  // the window needs drawing again

  int refresh_ms_ = 17;  // shortest time between presents

 private:
  struct CursorState {
    bool visible = false;
    int x = -1, y = -1;
    uint64_t shape = 0;
    bool operator==(const CursorState&) const = default;
  };

  void Poll(bool run_script = true);  // one input poll; the script moves on unless told not to
  bool RunScript();                   // the script's step for this poll
  bool NeedsPresent() const;
  uint64_t PresentDueIn(uint64_t now) const;  // ms until a pending present may run; UINT64_MAX when none
  void UpdateScreen(bool throttled);  // presents when needed (and due, if throttled)
  int IdleWaitMs();                   // how long an idle poll may block
  CursorState Cursor() const;
  void Compose();                     // frame_ := framebuffer with the cursor in it
  int ReportedX() const;
  int ReportedY() const;
  int LookAtButtons();                // the buttons as the program sees them now

  // ScriptTarget
  bool KeysWaiting() const override { return !keys_.empty(); }
  void PushKey(const KeyPress& key) override;
  void SetMouse(int x, int y, int buttons) override;
  void TakeShot(const std::string& path) override;

  std::deque<uint8_t> keys_;
  int mouse_x_ = kScreenWidth / 2, mouse_y_ = kScreenHeight / 2;  // before the ranges
  int buttons_ = 0;
  int unseen_presses_ = 0;  // pressed since the last look at the buttons
  int tapped_ = 0;          // presses shown down until tap_until_, released or not
  uint64_t tap_until_ = 0;
  int min_x_ = 0, max_x_ = kMaxX, min_y_ = 0, max_y_ = kMaxY;
  int show_count_ = -1;
  CursorShape shape_;
  uint64_t shape_serial_ = 0;

  std::unique_ptr<ScriptPlayer> script_;
  bool input_changed_ = false;   // new input since the previous poll
  bool quit_ = false;
  bool busy_ = false;            // a long operation polls: no idle waits
  uint64_t polled_generation_ = UINT64_MAX;

  std::vector<uint8_t> frame_;
  uint64_t presented_generation_ = UINT64_MAX;
  CursorState presented_cursor_;
  bool force_present_ = true;
  uint64_t last_present_ = 0;
  uint64_t frame_due_ = 0;      // when the next frame of a moving picture may be shown
  bool presented_once_ = false;
};

// The back ends. Each returns nullptr with *error set when it cannot be had.
std::unique_ptr<Machine> MakeHeadlessMachine(const MachineOptions& options,
                                             std::unique_ptr<ScriptPlayer> script,
                                             std::string* error);
std::unique_ptr<Machine> MakeSdlMachine(const MachineOptions& options,
                                        std::unique_ptr<ScriptPlayer> script,
                                        std::string* error);

// The arrow the cursor has until the program sets its own.
CursorShape DefaultCursorShape();

// Draws the cursor into a 640 × 480 indexed frame with its hot spot at (x, y).
void DrawCursor(uint8_t* frame, const CursorShape& shape, int x, int y);

}  // namespace orv

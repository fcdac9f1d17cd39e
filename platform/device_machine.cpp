#include "platform/device_machine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/png.h"

namespace orv {
namespace {

constexpr size_t kKeyQueueLimit = 64;  // bytes typed ahead before more are dropped
constexpr int kHeadlessFrameMs = 16;   // program time of one frame of a moving picture,
constexpr size_t kHeadlessFrameBlock = 100000;  // for each of these points and connections begun
constexpr int kIdleWaitMs = 50;        // longest block of an idle poll; input ends it at once

}  // namespace

CursorShape DefaultCursorShape() {
  // A plain arrow: a right triangle with a black edge and a white inside.
  CursorShape shape{};
  for (int row = 0; row < 16; ++row) {
    uint16_t covered = 0, inside = 0;
    for (int col = 0; col < 16; ++col) {
      uint16_t bit = uint16_t(0x8000 >> col);
      if (row <= 11 && col <= row) covered |= bit;
      if (row <= 10 && col >= 1 && col < row) inside |= bit;
    }
    shape.screen_mask[row] = uint16_t(~covered);
    shape.cursor_mask[row] = inside;
  }
  return shape;
}

DeviceMachine::DeviceMachine(const MachineOptions& options, std::unique_ptr<ScriptPlayer> script)
    : Machine(options), shape_(DefaultCursorShape()), script_(std::move(script)) {}

// ---- keyboard -------------------------------------------------------------

bool DeviceMachine::KeyPressed() {
  Poll();
  return !keys_.empty();
}

uint8_t DeviceMachine::ReadKey() {
  while (keys_.empty()) Poll();
  uint8_t byte = keys_.front();
  keys_.pop_front();
  return byte;
}

// ---- mouse ----------------------------------------------------------------

int DeviceMachine::MouseButtons() {
  Poll();
  if (script_) script_->ButtonsSeen(Now());
  return LookAtButtons();
}

// A press is never lost: one whose release came with it (a tap sends both at
// once) shows in the next look and stays down from there as long as a
// scripted click does, since the program's waits take two looks in a row
// (the picture's wait for input, then the command's).
int DeviceMachine::LookAtButtons() {
  const uint64_t now = Now();
  if (unseen_presses_ != 0) {
    tapped_ = unseen_presses_;
    tap_until_ = now + kClickHoldMs;
    unseen_presses_ = 0;
  }
  if (now >= tap_until_) tapped_ = 0;
  return buttons_ | tapped_;
}

// Where the pointer is: the program reads it after a wait has ended, so it
// does not move the script on (the next line waits for the next real poll).
void DeviceMachine::MousePosition(int& x, int& y, int& buttons) {
  Poll(false);
  if (script_) script_->ButtonsSeen(Now());
  x = ReportedX();
  y = ReportedY();
  buttons = LookAtButtons();
}

void DeviceMachine::MouseShow() {
  if (show_count_ < 0) ++show_count_;
}

void DeviceMachine::MouseHide() { --show_count_; }

void DeviceMachine::MouseRangeX(int min, int max) {
  min_x_ = std::min(min, max);
  max_x_ = std::max(min, max);
}

void DeviceMachine::MouseRangeY(int min, int max) {
  min_y_ = std::min(min, max);
  max_y_ = std::max(min, max);
}

void DeviceMachine::SetCursorShape(const CursorShape& shape) {
  shape_ = shape;
  ++shape_serial_;
}

int DeviceMachine::ReportedX() const { return std::clamp(mouse_x_, min_x_, max_x_); }
int DeviceMachine::ReportedY() const { return std::clamp(mouse_y_, min_y_, max_y_); }

// ---- time -----------------------------------------------------------------

void DeviceMachine::EndFrame(size_t items) {
  if (!HasDisplay()) {
    const size_t blocks = std::max<size_t>(1, (items + kHeadlessFrameBlock - 1) / kHeadlessFrameBlock);
    Delay(int(std::min<size_t>(blocks, 1000)) * kHeadlessFrameMs);
    return;
  }
  uint64_t now = Now();
  if (frame_due_ < now) frame_due_ = now;  // a slow frame does not make the next ones hurry
  Delay(int(frame_due_ - now));             // shows the frame, then waits for the refresh
  frame_due_ += uint64_t(refresh_ms_);
}

void DeviceMachine::Delay(int ms) {
  UpdateScreen(false);  // what the program drew stays up for the delay
  uint64_t end = Now() + uint64_t(std::max(ms, 0));
  for (uint64_t now = Now(); now < end; now = Now()) {
    PumpEvents(int(std::min(end - now, PresentDueIn(now))));
    UpdateScreen(true);
  }
}

ClockReading DeviceMachine::Clock() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  ClockReading reading;
  reading.hour = local.tm_hour;
  reading.minute = local.tm_min;
  reading.second = local.tm_sec;
  reading.hundredths = int(ms % 1000 / 10);
  reading.year = local.tm_year + 1900;
  reading.month = local.tm_mon + 1;
  reading.day = local.tm_mday;
  reading.weekday = local.tm_wday;  // 0 is Sunday
  return reading;
}

// ---- polling --------------------------------------------------------------

void DeviceMachine::Poll(bool run_script) {
  PollTick();
  PumpEvents(0);
  if (quit_) {
    quit_ = false;
    throw QuitRequest{};
  }
  bool fresh = (run_script && RunScript()) || input_changed_;
  input_changed_ = false;
  if (!HasDisplay()) return;

  UpdateScreen(true);
  bool unchanged = gfx_.generation() == polled_generation_;
  polled_generation_ = gfx_.generation();
  if (!fresh && unchanged) {
    int wait = IdleWaitMs();
    if (wait > 0) PumpEvents(wait);
  }
}

bool DeviceMachine::RunScript() {
  if (!script_) return false;
  bool acted = script_->Step(Now(), *this);
  if (script_->finished()) {
    if (!HasDisplay()) throw ScriptExhausted{};
    script_.reset();  // the real devices take over
  }
  return acted;
}

int DeviceMachine::IdleWaitMs() {
  if (busy_) return 0;  // the operation goes on at once
  uint64_t now = Now();
  uint64_t wait = std::min<uint64_t>(kIdleWaitMs, PresentDueIn(now));
  if (tapped_ != 0 && tap_until_ > now) wait = std::min(wait, tap_until_ - now);  // a tap's end is input too
  if (script_) {
    // A held click is input going on: the program must see it again before
    // its time runs out, so a poll does not sleep while it lasts.
    if (script_->holding()) return 0;
    uint64_t deadline = script_->deadline();
    wait = std::min(wait, deadline > now ? deadline - now : 0);
  }
  return int(wait);
}

// ---- presenting -----------------------------------------------------------

DeviceMachine::CursorState DeviceMachine::Cursor() const {
  if (!MouseVisible()) return CursorState{};
  return CursorState{true, ReportedX(), ReportedY(), shape_serial_};
}

bool DeviceMachine::NeedsPresent() const {
  return force_present_ || gfx_.generation() != presented_generation_ ||
         !(Cursor() == presented_cursor_);
}

uint64_t DeviceMachine::PresentDueIn(uint64_t now) const {
  if (!NeedsPresent()) return UINT64_MAX;
  uint64_t due = last_present_ + refresh_ms_;
  return presented_once_ && due > now ? due - now : 0;
}

void DeviceMachine::UpdateScreen(bool throttled) {
  if (!HasDisplay() || !NeedsPresent()) return;
  uint64_t now = Now();
  if (throttled && presented_once_ && now < last_present_ + refresh_ms_) return;
  Compose();
  Present(frame_.data());
  presented_generation_ = gfx_.generation();
  presented_cursor_ = Cursor();
  force_present_ = false;
  presented_once_ = true;
  last_present_ = now;
}

void DeviceMachine::Compose() {
  frame_.assign(gfx_.pixels(), gfx_.pixels() + kScreenWidth * kScreenHeight);
  if (MouseVisible()) DrawCursor(frame_.data(), shape_, ReportedX(), ReportedY());
}

// Per pixel of the 16 × 16 masks (bit 15 leftmost, top row first):
// colour := (screen bit ? colour : 0) XOR (cursor bit ? 15 : 0).
void DrawCursor(uint8_t* frame, const CursorShape& shape, int x, int y) {
  int left = x - shape.hot_x, top = y - shape.hot_y;
  for (int row = 0; row < 16; ++row) {
    int sy = top + row;
    if (sy < 0 || sy >= kScreenHeight) continue;
    for (int col = 0; col < 16; ++col) {
      int sx = left + col;
      if (sx < 0 || sx >= kScreenWidth) continue;
      int bit = 15 - col;
      uint8_t& pixel = frame[size_t(sy) * kScreenWidth + sx];
      uint8_t keep = (shape.screen_mask[row] >> bit) & 1 ? pixel : 0;
      pixel = uint8_t(keep ^ ((shape.cursor_mask[row] >> bit) & 1 ? 15 : 0));
    }
  }
}

// ---- device events ----------------------------------------------------------

void DeviceMachine::DeviceKey(uint8_t byte) {
  if (script_ || keys_.size() >= kKeyQueueLimit) return;
  keys_.push_back(byte);
  input_changed_ = true;
}

void DeviceMachine::DeviceExtendedKey(uint8_t scan) {
  if (script_ || keys_.size() + 1 >= kKeyQueueLimit) return;
  keys_.push_back(kKeyExtended);
  keys_.push_back(scan);
  input_changed_ = true;
}

void DeviceMachine::DeviceText(std::string_view utf8) {
  for (char byte : Utf8ToCp437(utf8)) DeviceKey(uint8_t(byte));
}

void DeviceMachine::DeviceMouseMove(int x, int y) {
  if (script_) return;
  x = std::clamp(x, 0, kMaxX);
  y = std::clamp(y, 0, kMaxY);
  if (x == mouse_x_ && y == mouse_y_) return;
  mouse_x_ = x;
  mouse_y_ = y;
  input_changed_ = true;
}

void DeviceMachine::DeviceButton(int bit, bool down) {
  if (script_) return;
  buttons_ = down ? buttons_ | bit : buttons_ & ~bit;
  if (down) unseen_presses_ |= bit;
  input_changed_ = true;
}

// ---- what the script drives -------------------------------------------------

void DeviceMachine::PushKey(const KeyPress& key) {
  if (key.extended) keys_.push_back(kKeyExtended);
  keys_.push_back(key.code);
}

void DeviceMachine::SetMouse(int x, int y, int buttons) {
  mouse_x_ = x;
  mouse_y_ = y;
  buttons_ = buttons;
}

void DeviceMachine::TakeShot(const std::string& path) {
  std::string error;
  if (!WritePng(path, gfx_.pixels(), kScreenWidth, kScreenHeight, &error))
    std::fprintf(stderr, "orvanta: script shot: %s\n", error.c_str());
}

}  // namespace orv

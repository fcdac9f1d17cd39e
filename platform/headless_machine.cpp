// The machine without a display: virtual time, a scripted keyboard and mouse,
// no sound. Screens leave it only through the script's "shot".
#include "platform/device_machine.h"

namespace orv {
namespace {

class HeadlessMachine : public DeviceMachine {
 public:
  using DeviceMachine::DeviceMachine;

  void Delay(int ms) override { clock_ += uint64_t(ms > 0 ? ms : 0); }
  void Tone(int hz, int ms) override {}

 protected:
  uint64_t Now() override { return clock_; }
  void PollTick() override { ++clock_; }

 private:
  uint64_t clock_ = 0;  // virtual program time, ms
};

}  // namespace

std::unique_ptr<Machine> MakeHeadlessMachine(const MachineOptions& options,
                                             std::unique_ptr<ScriptPlayer> script,
                                             std::string* error) {
  if (!script) {
    if (error) *error = "running without a window needs an input script";
    return nullptr;
  }
  return std::make_unique<HeadlessMachine>(options, std::move(script));
}

}  // namespace orv

/*
 * Holds what the back ends share: the random source, the transcript and the choice between window
 * and headless. The script is loaded before either back end is made, so a bad script ends the
 * start-up with its own message.
 */
#include "platform/machine.h"

#include <chrono>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/device_machine.h"
#include "platform/input_script.h"

namespace orv {
namespace {

// splitmix64: small, fast, and the same sequence everywhere.
uint64_t NextRandom(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t TimeSeed() {
  return uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

Machine::Machine(const MachineOptions& options)
    : rng_state_(options.seed_given ? options.seed : TimeSeed()),
      transcript_path_(options.transcript_path) {}

uint32_t Machine::Random(uint32_t n) {
  // Drawn before n is looked at, so each call uses up one step of the sequence, even for n = 0 or
  // 1, where the modulo is skipped.
  uint64_t value = NextRandom(rng_state_);
  return n <= 1 ? 0 : uint32_t(value % n);
}

void Machine::Say(std::string_view kind, std::string_view text) {
  if (transcript_path_.empty()) return;
  std::string line(kind);
  // Only an empty "beep" goes without the colon; another kind with empty text still gives "KIND:
  // ".
  if (!text.empty() || kind != "beep") line += ": " + Cp437ToUtf8(text);
  line += '\n';
  // Opened per line, so every line is on disk even if the program dies.
  if (std::FILE* file = std::fopen(transcript_path_.c_str(), "a")) {
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
  }
}

std::unique_ptr<Machine> MakeMachine(const MachineOptions& options, std::string* error) {
  std::unique_ptr<ScriptPlayer> script;
  if (!options.script_path.empty()) {
    std::vector<ScriptCommand> commands;
    if (!LoadScript(options.script_path, commands, error)) return nullptr;
    script = std::make_unique<ScriptPlayer>(std::move(commands), options.base_dir);
  }
  // Without a script path, script is null here, which MakeHeadlessMachine refuses.
  if (options.headless) return MakeHeadlessMachine(options, std::move(script), error);
  return MakeSdlMachine(options, std::move(script), error);
}

}  // namespace orv

#include "app/pattern_command.h"
#include "app/fail.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "diffraction/structure_factors.h"
#include "platform/paths.h"
#include "shell/menu_commands.h"

namespace orv {

namespace {

namespace fs = std::filesystem;

constexpr int kMaxPatternReflections = 5000000;  // some 500 MB while written

template <typename Number>
bool ParseWhole(const std::string& text, Number& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// The range the options ask for; false with *error set for a bad value.
bool RangeOf(const PatternOptions& o, ReflectionRange& range, std::string* error) {
  if (!o.dmin.empty() && !o.hmax.empty()) {
    *error = "--dmin and --hmax: one or the other";
    return false;
  }
  if (!o.dmin.empty()) {
    if (!ParseWhole(o.dmin, range.dmin) || !(range.dmin > 0) || !std::isfinite(range.dmin)) {
      *error = "--dmin needs a distance above 0 in Angstrom, not \"" + o.dmin + "\"";
      return false;
    }
    return true;
  }
  range.hmax = kCrystalPatternOrder;
  if (!o.hmax.empty() && (!ParseWhole(o.hmax, range.hmax) || range.hmax < 1 || range.hmax > 1000)) {
    *error = "--hmax needs a whole number from 1 to 1000, not \"" + o.hmax + "\"";
    return false;
  }
  return true;
}

}  // namespace

int RunPatternCommand(const PatternOptions& o) {
  Probe probe = Probe::kXray;
  if (o.probe == "neutron") probe = Probe::kNeutron;
  else if (o.probe != "xray") return Fail("--probe is xray or neutron, not \"" + o.probe + "\"");
  ReflectionRange range;
  std::string error;
  if (!RangeOf(o, range, &error)) return Fail(error);
  const std::string& output = o.output;
  std::error_code ec;
  if (output != "-" && fs::equivalent(o.cif, output, ec)) return Fail("would write " + output + " over the CIF");

  const std::string name = fs::path(o.cif).filename().string();
  ComputedPattern pattern;
  if (Refusal refusal = ComputeCrystalPattern(o.cif, name, probe, range, kMaxPatternReflections, pattern))
    return Fail(refusal.message());
  const std::string text = PatternFileText(pattern, name);
  if (output == "-") {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
      return Fail("cannot write the pattern to standard output");
    return 0;
  }
  if (!ReplaceFile(output, text)) return Fail("cannot write " + output);
  std::printf("%zu reflections of %s (%s) written to %s\n", pattern.reflections.size(), name.c_str(),
              probe == Probe::kXray ? "X-rays" : "neutrons", output.c_str());
  return 0;
}

}  // namespace orv

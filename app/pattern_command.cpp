/*
 * Computes the diffraction pattern of a crystal or a quasicrystal model and writes it as text to a
 * file or standard output. RunPatternCommand settles the probe and splits on the source: a CIF
 * goes through RangeOf, a model through RunModelPattern, and each branch refuses the other's range
 * options. Both make the whole text before they call Write, so an earlier error leaves the output
 * untouched.
 */
#include "app/pattern_command.h"
#include "app/fail.h"

#include <charconv>
#include <cctype>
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
  // from_chars takes no leading space or plus sign and stops at the first character that does not
  // fit: "8.5" read as an int ends at the point and is refused. For a Real it accepts "inf" and
  // "nan", which the callers rule out.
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
  // Set first, so that it stands when neither option is given.
  range.hmax = kCrystalPatternOrder;
  if (!o.hmax.empty() && (!ParseWhole(o.hmax, range.hmax) || range.hmax < 1 || range.hmax > 1000)) {
    *error = "--hmax needs a whole number from 1 to 1000, not \"" + o.hmax + "\"";
    return false;
  }
  return true;
}

bool ParseReal(const std::string& text, Real& value) { return ParseWhole(text, value) && std::isfinite(value); }

// Whether the pattern's source is a quasicrystal model: a .qc file or a shipped model's name.
bool IsModel(const std::string& source) {
  // The extension matches in upper or lower case, the shipped names only as spelled. main makes
  // the name a full path if such a file exists, so a file called "penrose" is not taken for the
  // model.
  std::string ext = fs::path(source).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".qc" || source == "penrose" || source == "ammann-beenker" || source == "icosahedral";
}

// Writes text to output ("-": standard output); the exit code.
int Write(const std::string& text, const std::string& output) {
  if (output == "-") {
    // Standard output is buffered, so a full disk may show only at the flush.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
      return Fail("cannot write the pattern to standard output");
    return 0;
  }
  if (!ReplaceFile(output, text)) return Fail("cannot write " + output);
  return 0;
}

int RunModelPattern(const PatternOptions& o, Probe probe) {
  if (!o.dmin.empty() || !o.hmax.empty()) return Fail("--dmin and --hmax are for a CIF; a model takes --kmax and --imin");
  QuasiPatternRange range;
  // An empty option keeps the range's default. The limits spelled out in these messages have to
  // follow the constants.
  if (!o.kmax.empty() && (!ParseReal(o.kmax, range.kmax) || !(range.kmax > 0) || range.kmax > kMaxQuasiPatternK))
    return Fail("--kmax needs a length above 0 and at most 20 1/A, not \"" + o.kmax + "\"");
  if (!o.imin.empty() && (!ParseReal(o.imin, range.imin) || !(range.imin > 0) || range.imin > 1))
    return Fail("--imin needs an intensity above 0 and at most 1, not \"" + o.imin + "\"");
  QuasiModel model;
  if (Refusal refused = LoadQuasiModel(o.cif, model)) return Fail(refused.message());
  // Comes after the load because it replaces the edge the model brought along.
  if (!o.edge.empty() && (!ParseReal(o.edge, model.edge) || !(model.edge >= kMinQuasiEdge && model.edge <= kMaxQuasiEdge)))
    return Fail("--edge needs a length from 0.01 to 100 Angstrom, not \"" + o.edge + "\"");
  const std::string name = fs::path(o.cif).filename().string();
  std::string output = o.output.empty() ? fs::path(name).stem().string() + ".hkl" : o.output;
  std::error_code ec;
  // Compares the files, not their spelling, so a link to the model is caught too. An output that
  // does not exist yet gives false, and ec keeps that from throwing.
  if (output != "-" && fs::equivalent(o.cif, output, ec)) return Fail("would write " + output + " over the model");
  QuasiPattern pattern;
  if (Refusal refused = ComputeModelPattern(model, probe, range, kMaxPatternReflections, pattern))
    return Fail(name + ": " + refused.message());
  std::string text;
  if (Refusal refused = QuasiPatternFileText(pattern, name, text)) return Fail(name + ": " + refused.message());
  if (int code = Write(text, output)) return code;
  // With "-" this line would end up in the pattern itself.
  if (output != "-")
    std::printf("%zu reflections of %s (%s) written to %s\n", pattern.reflections.size(), name.c_str(),
                probe == Probe::kXray ? "X-rays" : "neutrons", output.c_str());
  return 0;
}

}  // namespace

int RunPatternCommand(const PatternOptions& o) {
  Probe probe = Probe::kXray;
  if (o.probe == "neutron") probe = Probe::kNeutron;
  else if (o.probe != "xray") return Fail("--probe is xray or neutron, not \"" + o.probe + "\"");
  // Has to come before the next check, which refuses options that a model takes.
  if (IsModel(o.cif)) return RunModelPattern(o, probe);
  if (!o.kmax.empty() || !o.imin.empty() || !o.edge.empty()) return Fail("--kmax, --imin and --edge are for a quasicrystal model");
  ReflectionRange range;
  std::string error;
  if (!RangeOf(o, range, &error)) return Fail(error);
  // No default is made here for an empty name; main has already filled it in.
  const std::string& output = o.output;
  std::error_code ec;
  if (output != "-" && fs::equivalent(o.cif, output, ec)) return Fail("would write " + output + " over the CIF");

  const std::string name = fs::path(o.cif).filename().string();
  ComputedPattern pattern;
  if (Refusal refusal = ComputeCrystalPattern(o.cif, name, probe, range, kMaxPatternReflections, pattern))
    return Fail(refusal.message());
  const std::string text = PatternFileText(pattern, name);
  if (int code = Write(text, output)) return code;
  if (output == "-") return 0;
  std::printf("%zu reflections of %s (%s) written to %s\n", pattern.reflections.size(), name.c_str(),
              probe == Probe::kXray ? "X-rays" : "neutrons", output.c_str());
  return 0;
}

}  // namespace orv

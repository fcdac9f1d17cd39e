// Orvanta: lattice vectors of crystals and quasicrystals as a rotating picture.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/export_command.h"
#include "app/options.h"
#include "app/pattern_command.h"
#include "app/tiling_command.h"
#include "model/workspace.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "platform/working_folder.h"
#include "shell/app.h"
#include "shell/menu_commands.h"
#include "widgets/ui.h"

namespace fs = std::filesystem;

// Paths given on the command line are relative to where the program started,
// not to the working directory it then moves to.
static std::string Absolute(const std::string& path) {
  return path.empty() ? path : fs::absolute(path).string();
}

// Started in a folder with none of its files (a desktop menu starts it in the
// home folder), the program works in ~/Orvanta, made from the demo folder the
// first time. False when it must not go on.
static bool MoveToHomeWorkingFolder() {
  std::error_code ec;
  const std::string folder = orv::HomeWorkingFolder();
  if (folder.empty()) return true;  // no home: the current folder, as designed
  if (!fs::exists(folder, ec)) {
    const std::vector<std::string> data = orv::DataFolders();
    if (data.empty()) {
      std::fprintf(stderr, "orvanta: no demo folder found beside the program to make \"%s\" from\n",
                   folder.c_str());
      return true;
    }
    std::string error;
    if (!orv::MakeWorkingFolder(folder, data.front(), &error)) {
      std::fprintf(stderr, "orvanta: cannot make the working folder \"%s\": %s\n", folder.c_str(), error.c_str());
      return false;
    }
    std::fprintf(stderr, "orvanta: working in %s, made from the demo folder %s\n", folder.c_str(),
                 data.front().c_str());
  }
  fs::current_path(folder, ec);
  if (ec) {
    std::fprintf(stderr, "orvanta: cannot use \"%s\" as working directory: %s\n", folder.c_str(),
                 ec.message().c_str());
    return false;
  }
  return true;
}

int main(int argc, char** argv) {
  orv::ReturnLargeBlocksWhenFreed();
  orv::Options options;
  std::string error;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!orv::ParseOptions(args, options, &error)) {
    std::fprintf(stderr, "orvanta: %s\n%s", error.c_str(), orv::kUsage);
    // The batch commands' errors all end in 1, as their callers (scripts) expect.
    const bool batch = std::any_of(args.begin(), args.end(), [](const std::string& a) {
      return a == "--pattern" || a == "--tiling" || a == "--radius" || a == "--edge" || a == "--shift" ||
             a == "--export" || a == "--rotate" || a == "--zoom" || a == "--stereo" ||
             a == "--colour" || a == "--numbers" || a == "--vectors" || a == "--connections";
    });
    return batch ? 1 : 2;
  }
  if (options.help) { std::fputs(orv::kUsage, stdout); return 0; }
  if (options.version) { std::printf("orvanta %s\n", ORVANTA_VERSION); return 0; }

  std::error_code ec;
  options.machine.base_dir = fs::current_path(ec).string();
  options.machine.script_path = Absolute(options.machine.script_path);
  options.machine.transcript_path = Absolute(options.machine.transcript_path);
  const std::string file_as_given = options.file;
  if (!options.pattern.cif.empty()) {
    // Written by default beside where the program started: the CIF's name with .hkl.
    std::string& output = options.pattern.output;
    if (output.empty()) output = fs::path(options.pattern.cif).filename().replace_extension(".hkl").string();
    if (output != "-") output = Absolute(output);
    // A shipped model's name stays a name, unless a file of that name is there.
    std::error_code exists_ec;
    if (fs::exists(options.pattern.cif, exists_ec) || options.pattern.cif.find_first_of("./") != std::string::npos)
      options.pattern.cif = Absolute(options.pattern.cif);
  }
  if (options.figure.given()) options.figure.output = Absolute(options.figure.output);
  if (options.tiling.given()) {
    options.tiling.output = Absolute(options.tiling.output);
    // A model named by a path is found from the start folder; a shipped name stays.
    std::error_code exists_ec;
    if (fs::exists(options.tiling.model, exists_ec)) options.tiling.model = Absolute(options.tiling.model);
  }
  options.file = Absolute(options.file);
  if (!options.workdir.empty()) {
    fs::current_path(options.workdir, ec);
    if (ec) {
      std::fprintf(stderr, "orvanta: cannot use \"%s\" as working directory: %s\n", options.workdir.c_str(),
                   ec.message().c_str());
      return 1;
    }
  }
  if (!options.pattern.cif.empty()) return orv::RunPatternCommand(options.pattern);
  if (options.tiling.given()) return orv::RunTilingCommand(options.tiling);
  if (options.workdir.empty() && !options.figure.given() && !orv::HoldsProgramFiles(".") &&
      !MoveToHomeWorkingFolder())
    return 1;
  // A relative name that is not there from the start folder may name a file
  // of the working folder ("orvanta VECTOR/rutile.cif" from anywhere).
  if (!file_as_given.empty() && fs::path(file_as_given).is_relative() && !fs::exists(options.file, ec) &&
      fs::is_regular_file(file_as_given, ec))
    options.file = Absolute(file_as_given);
  if (options.figure.given())
    return orv::RunExportCommand(options.figure, options.file, options.machine.seed_given ? options.machine.seed : 1);

  std::unique_ptr<orv::Machine> machine = orv::MakeMachine(options.machine, &error);
  if (!machine) {
    std::fprintf(stderr, "orvanta: %s\n", error.c_str());
    return 1;
  }
  orv::Ui ui(*machine);
  auto ws = std::make_unique<orv::Workspace>();
  try {
    // The file named on the command line opens once the main screen is drawn.
    return orv::RunProgram(*ws, ui, [&options](orv::Workspace& w, orv::Ui& u) {
      if (!options.file.empty()) orv::OpenPictureFile(w, u, options.file);
    });
  } catch (const orv::QuitRequest&) {
    return 0;
  } catch (const orv::ScriptExhausted&) {
    std::fprintf(stderr, "orvanta: the input script is used up\n");
    return 3;
  }
}

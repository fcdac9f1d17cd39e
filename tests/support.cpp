#include "tests/support.h"

#include <stdlib.h>

#include <cerrno>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace orv::testing_support {

WorkingFolder::WorkingFolder(const std::string& tag) : previous_(fs::current_path().string()) {
  std::string pattern = (fs::temp_directory_path() / ("orvanta_" + tag + "_XXXXXX")).string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) throw fs::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
  path_ = buffer.data();
  fs::current_path(path_);
}

WorkingFolder::~WorkingFolder() {
  std::error_code ignored;
  fs::current_path(previous_, ignored);
  fs::remove_all(path_, ignored);
}

std::unique_ptr<Machine> HeadlessMachine(const std::string& dir, std::string* error) {
  MachineOptions options;
  options.headless = true;
  options.script_path = dir + "/script.txt";
  options.transcript_path = dir + "/transcript.txt";
  options.base_dir = dir;
  return MakeMachine(options, error);
}

}  // namespace orv::testing_support

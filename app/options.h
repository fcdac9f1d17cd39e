// Command-line options of the program.
#pragma once
#include <string>
#include <vector>

#include "platform/machine.h"

namespace orv {

struct Options {
  std::string workdir;       // empty: the current directory
  std::string file;          // a picture file to open at start-up; empty: none
  MachineOptions machine;
  bool help = false, version = false;
};

// Parses argv; false with *error set for an unknown or incomplete option.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string* error);
extern const char kUsage[];

}  // namespace orv

// Command-line options of the program.
#pragma once
#include <string>
#include <vector>

#include "platform/machine.h"

namespace orv {

// orvanta --pattern IN.cif: the pattern written as a file, no window.
struct PatternOptions {
  std::string cif;           // empty: no pattern asked for
  std::string probe = "xray";
  std::string dmin, hmax;    // as given; both empty: the index order of "3D Diffraction"
  std::string output;        // empty: the CIF's name with .hkl, in the current folder; "-": standard output
};

struct Options {
  std::string workdir;       // empty: the current directory
  std::string file;          // a picture file to open at start-up; empty: none
  MachineOptions machine;
  PatternOptions pattern;
  bool help = false, version = false;
};

// Parses argv; false with *error set for an unknown or incomplete option.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string* error);
extern const char kUsage[];

}  // namespace orv

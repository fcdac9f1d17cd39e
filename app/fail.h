// How a batch command ends on an error: its message on standard error after
// the program's name, and exit code 1.
#pragma once
#include <cstdio>
#include <string>

namespace orv {

inline int Fail(const std::string& message) {
  std::fprintf(stderr, "orvanta: %s\n", message.c_str());
  return 1;
}

}  // namespace orv

// Small helpers the tests share: a fresh working folder, and a headless
// machine driven by a script in such a folder.
#pragma once
#include <memory>
#include <string>

#include "platform/machine.h"

namespace orv::testing_support {

// A new temporary folder that is the working folder while the object lives;
// afterwards the previous working folder is back and the folder is gone.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& tag);
  ~WorkingFolder();
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_, previous_;
};

// A headless machine reading dir/script.txt (already written) and writing
// dir/transcript.txt; nullptr with *error set when it cannot be made.
std::unique_ptr<Machine> HeadlessMachine(const std::string& dir, std::string* error);

}  // namespace orv::testing_support

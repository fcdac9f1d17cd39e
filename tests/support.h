// Small helpers the tests share: a fresh working folder, a headless machine
// driven by a script in such a folder, and a progress that records its steps.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/progress.h"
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

// The whole file as bytes; "" when it cannot be read.
std::string ReadAll(const std::string& path);

// A shell command line run to its end: its exit code (−1 when it did not
// exit), and its standard output and standard error, each captured whole.
struct CommandRun {
  int exit_code = -1;
  std::string out, err;
};
CommandRun RunShell(const std::string& command);
// The program (ORVANTA_BINARY) started in folder with args (shell words).
CommandRun RunProgramIn(const std::string& folder, const std::string& args);
// Every regular file below root, by its path from root, with its bytes.
std::map<std::string, std::string> FilesUnder(const std::string& root);

// A PDF page, rendered by poppler (pdftoppm), against a PostScript page,
// rendered by Ghostscript, both at 72 dpi in gray into folder. A pixel is
// inked when it is dark in either picture, and differs when no pixel next to
// it in the other picture (the two renderers place and smooth a thin line a
// pixel apart) comes near its gray.
struct PageComparison {
  bool rendered = false;
  std::string error;       // why not rendered
  int inked = 0, differing = 0;
  int picture_inked = 0;   // inked between the heading and the foot
};
PageComparison ComparePdfWithPostScript(const std::string& pdf, const std::string& ps, const std::string& folder);

// The steps a long command tells, and a stop asked for at step stop_at
// (counting from 1; never when negative).
class CountingProgress final : public Progress {
 public:
  explicit CountingProgress(int stop_at = -1) : stop_at_(stop_at) {}
  bool Step(int64_t done, int64_t total) override {
    steps.push_back(done);
    last_total = total;
    return static_cast<int>(steps.size()) != stop_at_;
  }
  std::vector<int64_t> steps;
  int64_t last_total = 0;

 private:
  int stop_at_;
};

}  // namespace orv::testing_support

/*
 * Puts tests in throwaway folders, runs shell commands with their output captured, and compares a
 * rendered PDF page with its PostScript twin. The folder class changes the working folder of the
 * whole process, so nested objects must end in the reverse order of their making. The shell runner
 * is the base of the program runner, and both it and the folder listing read files back through
 * one byte-exact reader. The page comparison calls the two renderers itself and reports their
 * failure in its result.
 */
#include "tests/support.h"

#include "platform/png.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace orv::testing_support {

WorkingFolder::WorkingFolder(const std::string& tag) : previous_(fs::current_path().string()) {
  std::string pattern = (fs::temp_directory_path() / ("orvanta_" + tag + "_XXXXXX")).string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  // mkdtemp fills in the X's in place, hence the writable, zero-ended copy. A throw here leaves
  // the working folder unchanged, and no destructor runs for the unfinished object.
  if (mkdtemp(buffer.data()) == nullptr) throw fs::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
  path_ = buffer.data();
  fs::current_path(path_);
}

WorkingFolder::~WorkingFolder() {
  std::error_code ignored;
  // Step out first, then delete, so the process is not left standing in a removed folder. The
  // error_code overloads keep filesystem errors from being thrown out of the destructor.
  fs::current_path(previous_, ignored);
  fs::remove_all(path_, ignored);
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

CommandRun RunShell(const std::string& command) {
  std::string pattern = (fs::temp_directory_path() / "orvanta_stderr_XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) return {};
  close(fd);
  CommandRun run;
  // popen hands back one stream, so standard error goes to the temporary file. The subshell makes
  // the redirection cover the whole command, and the newline keeps a trailing shell comment from
  // swallowing the closing bracket.
  const std::string line = "( " + command + "\n) 2> '" + std::string(name.data()) + "'";
  if (FILE* pipe = popen(line.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  run.err = ReadAll(name.data());
  std::remove(name.data());
  return run;
}

std::unique_ptr<Machine> HeadlessMachine(const std::string& dir, std::string* error) {
  MachineOptions options;
  options.headless = true;
  options.script_path = dir + "/script.txt";
  options.transcript_path = dir + "/transcript.txt";
  options.base_dir = dir;
  return MakeMachine(options, error);
}

PageComparison ComparePdfWithPostScript(const std::string& pdf, const std::string& ps, const std::string& folder) {
  PageComparison c;
  const std::string gs = "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pnggray -r72 -dDEVICEWIDTHPOINTS=598 "
                         "-dDEVICEHEIGHTPOINTS=840 -dFIXEDMEDIA -dTextAlphaBits=4 -dGraphicsAlphaBits=4 -sOutputFile='" +
                         folder + "/ps.png' '" + ps + "' >/dev/null 2>&1";
  const std::string poppler = "pdftoppm -r 72 -gray -png -singlefile '" + pdf + "' '" + folder + "/pdf' >/dev/null 2>&1";
  if (std::system(gs.c_str()) != 0 || std::system(poppler.c_str()) != 0) {
    c.error = "gs or pdftoppm failed";
    return c;
  }
  std::vector<uint32_t> a, b;
  int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  if (!ReadPng(folder + "/ps.png", a, w1, h1, &c.error) || !ReadPng(folder + "/pdf.png", b, w2, h2, &c.error)) return c;
  if (w1 != 598 || h1 != 840 || w2 != w1 || h2 != h1) {
    c.error = "the pages are not 598 x 840 points";
    return c;
  }
  // True when none of the nine pixels around (x, y) in q lies within 64 grays of p's: gray 100 is
  // matched by 164 but not by 165. At the page's edge the clamp repeats border pixels.
  auto unmatched = [&](const std::vector<uint32_t>& p, const std::vector<uint32_t>& q, int x, int y) {
    const int g = p[y * w1 + x] & 0xFF;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int qx = std::clamp(x + dx, 0, w1 - 1), qy = std::clamp(y + dy, 0, h1 - 1);
        if (std::abs(g - int(q[qy * w1 + qx] & 0xFF)) <= 64) return false;
      }
    return true;
  };
  for (int y = 0; y < h1; ++y)
    for (int x = 0; x < w1; ++x) {
      const int ga = a[y * w1 + x] & 0xFF, gb = b[y * w1 + x] & 0xFF;
      if (ga > 200 && gb > 200) continue;
      ++c.inked;
      if (y > 200 && y < 700) ++c.picture_inked;
      // Asked both ways, so a line present in only one picture counts whichever picture has it.
      if (unmatched(a, b, x, y) || unmatched(b, a, x, y)) ++c.differing;
    }
  c.rendered = true;
  return c;
}

CommandRun RunProgramIn(const std::string& folder, const std::string& args) {
  return RunShell("cd '" + folder + "' && '" + ORVANTA_BINARY + "' " + args);
}

std::map<std::string, std::string> FilesUnder(const std::string& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = ReadAll(entry.path());
  return files;
}

}  // namespace orv::testing_support

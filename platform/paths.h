// DOS-style file names ("VECTOR\new.vec") on the host's file system.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The longest file name the host takes; names are used whole up to it.
constexpr int kFileNameLength = 255;

// The host path for a DOS name, relative to the current directory: "\" becomes
// "/", and each component that does not exist as written takes the first
// (sorted) entry of its folder that matches it case-insensitively. Components
// that match nothing stay as written, so new files can be created.
std::string HostPath(std::string_view name);

// The same, with the name taken relative to folder.
std::string HostPathIn(std::string_view folder, std::string_view name);

// The folders that hold the shipped tables and the demo working folder,
// found from where the executable is: share/orvanta beside its bin/ folder
// (an installed program, wherever it was installed), then the orvanta-data
// link the build makes beside a program built in a source tree. Only those
// that exist, in that order.
std::vector<std::string> DataFolders();

// Where a shipped data file is: the working directory first, then the data
// folders; "" when none has it.
std::string FindDataFile(std::string_view name);

// The same search over the given folders, in order.
std::string FindDataFile(std::string_view name, const std::vector<std::string>& folders);

// The file names (as stored) in the mask's folder that match its pattern
// ("VECTOR\*.vec"; "*" and "?", case-insensitive), sorted.
std::vector<std::string> ListFiles(std::string_view dos_mask);

// Whether name matches a DOS pattern with "*" and "?", ignoring case.
bool MatchesMask(std::string_view name, std::string_view pattern);

// Creates the folder (and its parents) when missing; false when it cannot be had.
bool MakeFolder(std::string_view name);

// Writes text to the file at host_path: aside first, then renamed over it, so
// that a failed write keeps the old file. False when it could not be written.
bool ReplaceFile(const std::string& host_path, std::string_view text);

// A file written aside a piece at a time and renamed over host_path once it
// is complete, so that a failed or abandoned write keeps the old file.
class FileReplacement {
 public:
  explicit FileReplacement(const std::string& host_path);
  ~FileReplacement();  // a file not committed is removed
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Adds a piece; false once a piece could not be written.
  bool Write(std::string_view text);
  // Closes the file and renames it over the old one; false when something
  // could not be written or renamed (nothing is left of it then).
  bool Commit();

 private:
  void Abandon();

  std::string path_, temporary_;
  std::FILE* file_ = nullptr;
  bool good_ = false;
};

}  // namespace orv

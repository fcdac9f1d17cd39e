/*
 * Maps DOS-style names to host paths, and builds file lookup, listing and replacement around that.
 * A name is split at either slash and resolved one component at a time from a base folder, with a
 * case-insensitive search where the exact spelling is missing. Lookup and listing go through this
 * resolution, while replacement takes a host path as it stands.
 */
#include "platform/paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace orv {
namespace {

// The cast is needed because tolower is undefined for negative values other than EOF, which a
// plain char above 127 can be.
char Lower(char c) { return char(std::tolower(uint8_t(c))); }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// A link counts even when its target is missing, because symlink_status does not follow it.
bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// The first entry of folder (sorted) whose name matches component ignoring case.
std::string FindNoCase(const fs::path& folder, std::string_view component) {
  std::vector<std::string> matches;
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (EqualNoCase(entry, component)) matches.push_back(entry);
  }
  if (matches.empty()) return std::string(component);
  // Directory order is unspecified, so the smallest name in byte order is taken: README before
  // Readme.
  return *std::min_element(matches.begin(), matches.end());
}

// Empty parts are dropped: /VECTOR//new.vec gives VECTOR and new.vec. The leading slash is lost
// here, so Resolve tests for it itself.
std::vector<std::string> SplitComponents(std::string_view name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// Resolves name below base (empty base: the current directory). The result
// keeps base as given in front.
std::string Resolve(const fs::path& base, std::string_view name) {
  bool absolute = !name.empty() && (name[0] == '\\' || name[0] == '/');
  fs::path path = absolute ? fs::path("/") : base;
  bool found = true;  // once a component is missing, the rest cannot exist
  for (const std::string& part : SplitComponents(name)) {
    std::string use = part;
    if (found && part != "." && part != ".." && !Exists(path / part)) {
      use = FindNoCase(path, part);
      // The exact spelling was ruled out above, so an unchanged part means that FindNoCase matched
      // nothing.
      found = use != part;
    }
    path /= use;
  }
  return path.string();
}

}  // namespace

std::string HostPath(std::string_view name) { return Resolve(fs::path(), name); }

std::string HostPathIn(std::string_view folder, std::string_view name) {
  return Resolve(fs::path(folder), name);
}

std::string FindDataFile(std::string_view name, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    std::string path = folder.empty() || folder == "." ? HostPath(name) : HostPathIn(folder, name);
    if (Exists(path)) return path;
  }
  return "";
}

// Looked for once: the program does not move while it runs.
std::vector<std::string> DataFolders() {
  static const std::vector<std::string> folders = [] {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    std::vector<std::string> found;
    if (ec) return found;
    // For a program at /opt/bin/x these are /opt/share/orvanta and /opt/bin/orvanta-data.
    for (const fs::path& folder : {program.parent_path().parent_path() / "share" / "orvanta",
                                   program.parent_path() / "orvanta-data"})
      if (fs::is_directory(folder, ec)) found.push_back(fs::weakly_canonical(folder, ec).string());
    return found;
  }();
  return folders;
}

std::string FindDataFile(std::string_view name) {
  // This is a copy, so putting the current directory in front leaves the cached list alone.
  std::vector<std::string> folders = DataFolders();
  folders.insert(folders.begin(), ".");
  return FindDataFile(name, folders);
}

bool MatchesMask(std::string_view name, std::string_view pattern) {
  if (pattern == "*.*") pattern = "*";  // DOS: every file, with or without an extension
  // Greedy match with backtracking to the last '*'.
  size_t n = 0, p = 0, star = std::string_view::npos, after_star = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      after_star = n;
    } else if (star != std::string_view::npos) {
      // The last star takes one more character and the rest of the pattern is tried again. For
      // abac against *ac, the try from the first a fails at b, and the one from the second a
      // reaches the end.
      p = star + 1;
      n = ++after_star;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> ListFiles(std::string_view dos_mask) {
  size_t cut = dos_mask.find_last_of("\\/");
  // The slash stays with the folder, so \*.vec lists the root and not the current directory.
  std::string_view folder = cut == std::string_view::npos ? "" : dos_mask.substr(0, cut + 1);
  std::string_view pattern = cut == std::string_view::npos ? dos_mask : dos_mask.substr(cut + 1);
  std::string host = folder.empty() ? "." : HostPath(folder);
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec)) {
    // A separate error code lets an entry of unreadable type be skipped without ending the loop,
    // which stops on ec.
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    std::string entry = it->path().filename().string();
    if (MatchesMask(entry, pattern)) names.push_back(entry);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool MakeFolder(std::string_view name) {
  std::string path = HostPath(name);
  std::error_code ec;
  fs::create_directories(path, ec);
  // create_directories also returns false for a folder that already exists, so the result is asked
  // for afresh.
  return fs::is_directory(path, ec);
}

bool ReplaceFile(const std::string& host_path, std::string_view text) {
  FileReplacement file(host_path);
  // If Write fails, Commit is not reached and the destructor removes the temporary file.
  return file.Write(text) && file.Commit();
}

// The temporary file sits beside its target, so the rename stays within one folder. temporary_
// must be declared before file_, whose initialiser uses it.
FileReplacement::FileReplacement(const std::string& host_path)
    : path_(host_path), temporary_(host_path + ".~tmp"), file_(std::fopen(temporary_.c_str(), "wb")) {
  good_ = file_ != nullptr;
}

FileReplacement::~FileReplacement() {
  if (file_) Abandon();
}

bool FileReplacement::Write(std::string_view text) {
  // One failure is final: good_ stays false, and later pieces are not written.
  if (good_ && !text.empty()) good_ = std::fwrite(text.data(), 1, text.size(), file_) == text.size();
  return good_;
}

bool FileReplacement::Commit() {
  if (!file_) return false;
  // fclose writes out what is still buffered, so a full disk may show only here. Its result
  // decides whether the rename may happen.
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  std::error_code ec;
  if (good_ && closed) fs::rename(temporary_, path_, ec);
  if (!good_ || !closed || ec) {
    fs::remove(temporary_, ec);
    return false;
  }
  return true;
}

void FileReplacement::Abandon() {
  std::fclose(file_);
  file_ = nullptr;
  std::error_code ec;
  fs::remove(temporary_, ec);
}

}  // namespace orv

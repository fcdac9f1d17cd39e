/*
 * Recognises, names and creates the folder the program works in; the three steps do not call each
 * other.
 */
#include "platform/working_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"

namespace fs = std::filesystem;

namespace orv {

bool HoldsProgramFiles(const std::string& folder) {
  std::error_code ec;
  // One hit is enough, and HostPathIn makes vector count as VECTOR.
  for (const char* name : {"VECTOR", "POLY", "DIFF", "PS", "qmatrix.dat", "oz.sgr", "icosahed.opr",
                           "elements.dat", "scattering.dat"})
    if (fs::exists(HostPathIn(folder, name), ec)) return true;
  return false;
}

std::string HomeWorkingFolder() {
  const char* own = std::getenv("ORVANTA_HOME");
  // An empty variable counts as unset. This one is used as given, with no Orvanta appended.
  if (own && *own) return own;
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / "Orvanta").string();
  return "";
}

bool MakeWorkingFolder(const std::string& folder, const std::string& demo, std::string* error) {
  std::error_code ec;
  const fs::path target(folder);
  fs::path aside = target;
  aside += ".new-" + std::to_string(::getpid());
  // Clears what an earlier process with the same id may have left under this name.
  fs::remove_all(aside, ec);
  if (!target.parent_path().empty()) fs::create_directories(target.parent_path(), ec);
  fs::copy(demo, aside, fs::copy_options::recursive, ec);
  if (!ec) fs::rename(aside, target, ec);
  if (ec) {
    // The cleanup has its own error code, so ec still holds the reason reported below.
    std::error_code other;
    fs::remove_all(aside, other);  // whatever was copied of it
    if (fs::is_directory(target, other)) return true;  // made by another start meanwhile
    *error = ec.message();
    return false;
  }
  return true;
}

}  // namespace orv

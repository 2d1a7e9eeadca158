/*
 * Tells the program its package name and version and finds its data folders, the shared one from
 * where the executable lies and the per-user one from the environment.
 */
#include "host/install_dirs.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace host {

std::string_view PackageName() {
  return PACKAGE_NAME;
}

std::string_view ProgramVersion() {
  return PROGRAM_VERSION;
}

std::string VersionLine(std::string_view program) {
  return std::string(program) + " " + std::string(ProgramVersion()) + " (" +
         std::string(PackageName()) + ")";
}

std::optional<std::string> ShareDirBeside(const std::string& program_path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path bin = fs::path(program_path).parent_path();
  // Only a program directly in a folder named bin qualifies: /opt/x/bin/prog leads to
  // /opt/x/share/ plus the package name, while /src/build/prog gives nullopt.
  if (bin.filename() != "bin") return std::nullopt;
  const fs::path share = bin.parent_path() / "share" / std::string(PackageName());
  // With the error_code overload, a folder that cannot be examined counts as absent instead of
  // throwing.
  if (!fs::is_directory(share, error)) return std::nullopt;
  return share.string();
}

std::optional<std::string> InstalledShareDir() {
  // The program's own file, wherever it was started from and whatever argv[0] says.
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return ShareDirBeside(self.string());
}

std::optional<std::string> UserDataDir() {
  const std::string package(PackageName());
  const char* data_home = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored and HOME decides instead; the returned folder may not
  // exist yet, since nothing here checks or creates it.
  if (data_home != nullptr && data_home[0] == '/') return std::string(data_home) + "/" + package;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return std::nullopt;
  return std::string(home) + "/.local/share/" + package;
}

}  // namespace host

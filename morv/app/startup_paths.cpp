/*
 * Derives start-up names as plain string work, without touching the disk. The base name ends in a
 * dot, so SetupFileNameFor only has to append "CFG" to it.
 */
#include "morv/app/startup_paths.h"

#include "morv/app/command_line.h"
#include "morv/dos/dos_files.h"

namespace morv {
namespace {

constexpr size_t kDosNameLength = 8;

// Appends a separator only when missing, so a file name can be joined directly: "data" becomes
// "data/", "data/" stays.
std::string AsDirectory(const std::string& text) {
  return EndsWithSeparator(text) ? text : text + kPathSeparator;
}

}  // namespace

std::string ProgramBaseNameFor(const std::string& program_path) {
  const size_t slash = program_path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? program_path : program_path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  // A dot in first place is kept, since cutting there would leave nothing: ".morv" gives ".MORV.".
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  // Reached for an empty path or one ending in a separator.
  if (name.empty()) name = "MORV";
  // Eight characters at most, so the dot and the extensions always follow.
  if (name.size() > kDosNameLength) name.resize(kDosNameLength);
  return UpperCase(name) + ".";
}

std::string WorkDirFor(const std::string& current_directory,
                       const std::optional<std::string>& d_option) {
  if (d_option && !d_option->empty()) return AsDirectory(*d_option);
  return AsDirectory(current_directory);
}

std::string SetupFileNameFor(const std::string& program_base_name,
                             const std::optional<std::string>& s_option) {
  const std::string name = program_base_name + "CFG";
  if (s_option && !s_option->empty()) return AsDirectory(*s_option) + name;
  return name;
}

}  // namespace morv

/*
 * Matches program arguments against switches and prefixes through upper-cased copies, leaving the
 * arguments themselves unchanged.
 */
#include "morv/app/command_line.h"

#include <cctype>

namespace morv {

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  // toupper is undefined for negative values other than EOF, hence the cast.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

bool HasSwitch(const ProgramArgs& args, std::string_view switch_text) {
  for (const std::string& arg : args) {
    if (UpperCase(arg) == switch_text) return true;
  }
  return false;
}

std::optional<std::string> DirectoryOption(const ProgramArgs& args, std::string_view prefix) {
  std::optional<std::string> value;
  for (const std::string& arg : args) {
    // No early exit, so a later match replaces an earlier one.
    if (UpperCase(arg).starts_with(prefix)) value = arg.substr(prefix.size());
  }
  return value;
}

}  // namespace morv

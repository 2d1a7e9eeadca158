// The texts "/?", "/???" and "/I" print, as code-page-437 lines.
#pragma once

#include <string>
#include <vector>

namespace morv {

inline constexpr char kProgramVersion[] = "Version 4.31a";
inline constexpr int kCreditsBoxWidth = 51;

std::vector<std::string> ShortHelpLines();
std::vector<std::string> ExpandedHelpLines();
// Fourteen lines of 51 characters in single-line box characters.
std::vector<std::string> CreditsBoxLines();

}  // namespace morv

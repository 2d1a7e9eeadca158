// morv's own command-line switches ("/?", "/D=DIR", "/P1" ...). Every argument is
// compared upper-cased, and only as a whole: /P1X is not /P1.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morv {

using ProgramArgs = std::vector<std::string>;

std::string UpperCase(std::string_view text);
// True when some argument, upper-cased, equals the switch (given in capitals).
bool HasSwitch(const ProgramArgs& args, std::string_view switch_text);
// The rest of the last argument whose upper-cased text begins with the prefix
// ("/D=" or "/S="), in the case it was typed; empty when there is none.
std::optional<std::string> DirectoryOption(const ProgramArgs& args, std::string_view prefix);

}  // namespace morv

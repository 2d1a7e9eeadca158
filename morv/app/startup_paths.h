// How morv names its directories and files at start-up. Directories keep the case
// they were given in and end with the path separator.
#pragma once

#include <optional>
#include <string>

namespace morv {

// The program file's name without directory and extension, upper-cased and cut to
// eight characters, plus the dot: "/usr/bin/morv" and "C:\MORV.EXE" give "MORV.".
std::string ProgramBaseNameFor(const std::string& program_path);
// The work directory: the "/D=" value with a "/" appended unless it ends with one, else
// (no option, or "/D=" with nothing after it) the current directory. Paths are used in
// full: cutting them to a DOS length would name another directory.
std::string WorkDirFor(const std::string& current_directory,
                       const std::optional<std::string>& d_option);
// ProgramBaseName + "CFG", behind the "/S=" directory when there is one ("/" appended as
// for the work directory); otherwise in the current directory.
std::string SetupFileNameFor(const std::string& program_base_name,
                             const std::optional<std::string>& s_option);

}  // namespace morv

// Where an installed copy of the programs finds the files it ships and keeps its users'
// files, and the version it reports. A program run from the build tree has no shared
// folder: it keeps to the files and directories its command line names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

// The package's name: the folder under share/ and under the user's data folder.
std::string_view PackageName();
// The version of the programs, "1.0.0".
std::string_view ProgramVersion();
// "NAME VERSION (PACKAGE)", the line --version prints.
std::string VersionLine(std::string_view program);

// PREFIX/share/PACKAGE when the running program is PREFIX/bin/NAME and that folder
// exists beside it (an installed copy); nothing in a build tree or where the program's
// own path cannot be known.
std::optional<std::string> InstalledShareDir();
// The same, for a program whose path is given (tests).
std::optional<std::string> ShareDirBeside(const std::string& program_path);

// The user's data folder for the package: $XDG_DATA_HOME/PACKAGE, or
// ~/.local/share/PACKAGE when XDG_DATA_HOME is unset or not an absolute path (as the XDG
// base directories say); nothing when neither it nor HOME is set.
std::optional<std::string> UserDataDir();

}  // namespace host

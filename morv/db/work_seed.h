// The work directory of an installed copy: a folder in the user's data folder that gets
// the shipped populations the first time it is used.
#pragma once

#include <optional>
#include <string>

#include "morv/db/db_files.h"

namespace morv {

// Copies the database of `seed_dir` (a work directory prepared when the package was
// built) into the work directory of `ctx` when that has no population list yet; a work
// directory with a list, even an empty one, is left as it is. The files go in under the
// database lock and change together; files already there are kept, the list comes last.
// False, with the reason in `error`, when the copy failed (nothing of it is then there).
bool SeedWorkDir(const DbContext& ctx, const std::string& seed_dir, std::string& error);

// The work directory an installed program uses when its command line names none:
// USERDATA/morv/ (see host::UserDataDir), made when missing and seeded from the package's
// shared folder (share/PACKAGE/work). Nothing when the program runs from a build tree
// (it then keeps to the current directory). `error` says what could not be done; the
// directory is still given when only the seeding failed.
std::optional<std::string> InstalledWorkDir(std::string& error);

}  // namespace morv

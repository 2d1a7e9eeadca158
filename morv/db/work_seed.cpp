/*
 * Picks the work directory of an installed program and fills it with the shipped populations on
 * first use. The presence of the population list decides whether seeding is needed; it is tested
 * once without the lock and again under it. The copies are staged as one database change and take
 * effect through a single commit, so the lock must be held until that is done.
 */
#include "morv/db/work_seed.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "host/install_dirs.h"
#include "morv/db/db_change.h"

namespace morv {

namespace fs = std::filesystem;

bool SeedWorkDir(const DbContext& ctx, const std::string& seed_dir, std::string& error) {
  const std::string list_name = ListFileName(ctx);
  std::error_code code;
  // A directory that already has its list returns here without taking the lock, which keeps the
  // usual start cheap.
  if (fs::exists(PathOf(ctx, list_name), code)) return true;
  DatabaseLock lock;
  if (lock.Acquire(ctx) != DatabaseLock::Result::kHeld) {
    error = "The work directory " + ctx.work_dir + " cannot be locked: no populations were added.";
    return false;
  }
  // Another program may have made the list while this one waited for the lock.
  if (fs::exists(PathOf(ctx, list_name), code)) return true;
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(seed_dir, code)) {
    std::error_code kind;
    const std::string name = entry.path().filename().string();
    // Names starting with a dot are skipped, as the lock file and the journal have such names. The
    // list is held back so that it can be added at the end.
    if (entry.is_regular_file(kind) && name[0] != '.' && name != list_name) names.push_back(name);
  }
  // At this point code still tells whether seed_dir could be opened; the exists call then reuses
  // it.
  if (code || !fs::exists(fs::path(seed_dir) / list_name, code)) {
    error = "The shipped populations (" + seed_dir + ") cannot be read: none were added.";
    return false;
  }
  names.push_back(list_name);  // last: the populations show only once their files are there
  DatabaseChange change(ctx);
  bool ok = true;
  for (const std::string& name : names) {
    // A file already in the work directory wins over the shipped one. The list needs no such test,
    // since its absence was confirmed under the lock.
    if (name != list_name && fs::exists(PathOf(ctx, name), code)) continue;
    std::vector<uint8_t> bytes;
    // After the first failure ok stays false, so nothing more is read or staged and the commit
    // below is skipped.
    ok = ok &&
         ReadRecordFile((fs::path(seed_dir) / name).string(), SIZE_MAX, bytes) == FileRead::kRead &&
         change.Stage(ctx.work_dir + name, bytes);
  }
  if (!ok || !change.Commit()) {
    error = "The shipped populations could not be copied into " + ctx.work_dir + ".";
    return false;
  }
  return true;
}

std::optional<std::string> InstalledWorkDir(std::string& error) {
  const std::optional<std::string> share = host::InstalledShareDir();
  if (!share) return std::nullopt;
  const std::optional<std::string> data = host::UserDataDir();
  if (!data) {
    error = "Neither XDG_DATA_HOME nor HOME is set: the current directory is the work directory.";
    return std::nullopt;
  }
  DbContext ctx;
  ctx.work_dir = AsWorkDir(*data + "/morv");
  std::error_code code;
  fs::create_directories(ctx.work_dir, code);
  if (code) {
    error = "The work directory " + ctx.work_dir + " cannot be made (" + code.message() +
            "): the current directory is the work directory.";
    return std::nullopt;
  }
  // The result is not tested: a failed seeding leaves its reason in error, and the directory is
  // still returned for use.
  SeedWorkDir(ctx, *share + "/work", error);
  return ctx.work_dir;
}

}  // namespace morv

// Where the database lives and how its files are named, found and written.
//
// File names are created as written (DATA.P01, EXPUE03.P01) and found case-insensitively:
// when the exact name does not exist, a directory entry whose upper-cased name matches is
// used, so a database copied from a DOS disk in lower case still opens.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace morv {

class FileOps;

// The work directory and the program's base name, shared by morv and morvdb.
struct DbContext {
  std::string work_dir = "./";      // always ends with '/'
  std::string base_name = "MORV.";  // the list file is base_name + "LST"
  bool allow_remove_population1 = false;
  FileOps* file_ops = nullptr;  // the steps of a change; null: the file system's own
};

// A directory as a work directory: "/" appended when missing; "" becomes "./".
std::string AsWorkDir(std::string directory);

std::string ListFileName(const DbContext& ctx);
std::string DataFileName(int population);
std::string VariableFileName(int population);
std::string HistogramFileName(int population);
std::string ExperimentFileName(int population);
std::string BivariateFileName(int population);
std::string ConditionFileName(int experiment, int population);

// The full path of a file of the work directory, resolved case-insensitively (the name
// as written when no entry matches).
std::string PathOf(const DbContext& ctx, const std::string& name);

// How reading a database file went.
enum class FileRead {
  kRead,
  kMissing,
  kNotRegular,  // a folder, a named pipe, a device: refused unopened, or unread
  kUnreadable,
};
// The first `max_bytes` of a database file (its record layout's size: nothing beyond is
// read, whatever the file claims). Only a regular file is read.
FileRead ReadRecordFile(const std::string& path, size_t max_bytes, std::vector<uint8_t>& bytes);

// What the user is told about a database file that is there but not an ordinary file:
// nothing was read from it.
std::string DamagedFileMessage(const std::string& name);
// True when the named file of the work directory is there but is not a regular file.
bool IsDamagedFile(const DbContext& ctx, const std::string& name);

// Creates or replaces a file with the given content. The content goes to a temporary
// file that is renamed over the old one, so an interrupted write never leaves a
// half-written file under the real name.
bool WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes);

// Temporary files of the database are hidden files with this prefix in the work
// directory; one left behind by a killed program is stale once the database lock is held.
inline constexpr char kTemporaryPrefix[] = ".morv-write-";

// Removes the work directory's stale temporary files (kTemporaryPrefix); call it only
// while holding the DatabaseLock, when no writer of ours can be using one.
void RemoveStaleTemporaries(const DbContext& ctx);

// The database's advisory lock: an exclusive flock on a hidden lock file in the work
// directory, held across one whole change (an import, a save, a deletion) so that two
// programs on one directory take turns. Taking it finishes the change a killed program
// left (see db_change.h). Released when the object goes.
class DatabaseLock {
 public:
  enum class Result {
    kHeld,
    kBusy,        // another program held it for the whole patience
    kNoLockFile,  // the lock file can be neither opened nor created, or a change a
                  // killed program left cannot be finished
  };
  DatabaseLock() = default;
  ~DatabaseLock();
  DatabaseLock(const DatabaseLock&) = delete;
  DatabaseLock& operator=(const DatabaseLock&) = delete;

  // Waits up to `patience_ms` for the lock; on kHeld an interrupted change is finished
  // and the stale temporaries are removed.
  Result Acquire(const DbContext& ctx, int patience_ms = kDefaultPatienceMs);
  static constexpr int kDefaultPatienceMs = 3000;
  static constexpr char kFileName[] = ".morv-lock";

 private:
  int fd_ = -1;
};

inline constexpr char kDatabaseBusy[] =
    "The database is busy: another program is changing it. Try again in a moment.";
}  // namespace morv

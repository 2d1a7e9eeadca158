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

// The work directory and the program's base name, shared by morv and morvdb.
struct DbContext {
  std::string work_dir = "./";      // always ends with '/'
  std::string base_name = "MORV.";  // the list file is base_name + "LST"
  bool allow_remove_population1 = false;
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

// The whole content of a file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);
// Creates or replaces a file with the given content. The content goes to a temporary
// file that is renamed over the old one, so an interrupted write never leaves a
// half-written file under the real name.
bool WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes);

// Temporary files of the database are hidden files with this prefix in the work
// directory; one left behind by a killed program is stale once the database lock is held.
inline constexpr char kTemporaryPrefix[] = ".morv-write-";

// Several files replaced together, or not at all. Each new content is written in full
// to a temporary file beside its target first (a full disk or a read-only directory
// fails here, with every target untouched); Commit then renames them over their targets,
// and if one rename fails the ones already done are put back. Temporaries that were not
// committed are removed when the object goes.
class FileReplacement {
 public:
  FileReplacement() = default;
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // The new content of `path` in one piece.
  bool Stage(const std::string& path, std::span<const uint8_t> bytes);
  // The new content of `path` written piece by piece: a stream open for writing (and
  // reading back), owned by this object; null when the temporary cannot be made.
  std::FILE* StageStream(const std::string& path);
  // Where the staged content of `path` lies until Commit (empty when it is not staged).
  std::string StagedPath(const std::string& path) const;
  // Writes out the staged streams and renames every temporary over its target. False
  // (with every target as it was before) when any step fails.
  bool Commit();

 private:
  struct Staged {
    std::string target;
    std::string temporary;
    std::FILE* stream = nullptr;
  };
  void Discard();
  std::vector<Staged> staged_;
  bool failed_ = false;
};

// Removes the work directory's stale temporary files (kTemporaryPrefix); call it only
// while holding the DatabaseLock, when no writer of ours can be using one.
void RemoveStaleTemporaries(const DbContext& ctx);

// The database's advisory lock: an exclusive flock on a hidden lock file in the work
// directory, held across one whole change (an import, a save, a deletion) so that two
// programs on one directory take turns. Released when the object goes.
class DatabaseLock {
 public:
  enum class Result {
    kHeld,
    kBusy,        // another program held it for the whole patience
    kNoLockFile,  // the lock file can be neither opened nor created
  };
  DatabaseLock() = default;
  ~DatabaseLock();
  DatabaseLock(const DatabaseLock&) = delete;
  DatabaseLock& operator=(const DatabaseLock&) = delete;

  // Waits up to `patience_ms` for the lock; on kHeld the stale temporaries are removed.
  Result Acquire(const DbContext& ctx, int patience_ms = kDefaultPatienceMs);
  static constexpr int kDefaultPatienceMs = 3000;
  static constexpr char kFileName[] = ".morv-lock";

 private:
  int fd_ = -1;
};

inline constexpr char kDatabaseBusy[] =
    "The database is busy: another program is changing it. Try again in a moment.";
// Writes bytes at an offset of an existing file (which is not created).
bool WriteAt(const std::string& path, uint64_t offset, std::span<const uint8_t> bytes);

// Erases every ordinary file of the work directory whose name matches the DOS pattern
// ("*" any run of characters, "?" one character, case ignored).
// Returns false when a matching file could not be erased (the others are still erased).
bool DeleteMatchingFiles(const DbContext& ctx, const std::string& pattern);

}  // namespace morv

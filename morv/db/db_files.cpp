/*
 * Names the database's files, reads its record files up to a size limit, replaces single files and
 * makes programs on one directory take turns. Slot numbers become names, and PathOf joins a name
 * to the work directory and settles its case before the file is used. A single-file write goes
 * through DatabaseChange, like a larger change. DatabaseLock::Acquire sets the order for changes:
 * take the flock, finish an interrupted change, and only then sweep up leftover temporaries.
 */
#include "morv/db/db_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "morv/base/numbers.h"
#include "morv/db/db_change.h"
#include "morv/dos/dos_files.h"

namespace morv {

namespace fs = std::filesystem;

namespace {

// The cast keeps only the low byte, so 257 would name slot 1; the range has to be checked before a
// number gets here.
std::string Slot(int slot) {
  return TwoDigits(static_cast<uint8_t>(slot));
}

}  // namespace

// Paths are built by plain concatenation, so "db" must become "db/". An empty string is handled
// first because appending a slash would turn it into the root directory.
std::string AsWorkDir(std::string directory) {
  if (directory.empty()) return "./";
  if (directory.back() != '/') directory.push_back('/');
  return directory;
}

std::string ListFileName(const DbContext& ctx) {
  return ctx.base_name + "LST";
}
std::string DataFileName(int population) {
  return "DATA.P" + Slot(population);
}
std::string VariableFileName(int population) {
  return "VARIA.P" + Slot(population);
}
std::string HistogramFileName(int population) {
  return "HISTO.P" + Slot(population);
}
std::string ExperimentFileName(int population) {
  return "ExpU.P" + Slot(population);
}
std::string BivariateFileName(int population) {
  return "ExpB.P" + Slot(population);
}
std::string ConditionFileName(int experiment, int population) {
  return "EXPUE" + Slot(experiment) + ".P" + Slot(population);
}

std::string PathOf(const DbContext& ctx, const std::string& name) {
  return ResolveDosPath(ctx.work_dir + name);
}

FileRead ReadRecordFile(const std::string& path, size_t max_bytes, std::vector<uint8_t>& bytes) {
  bytes.clear();
  bool not_regular = false;
  std::FILE* file = OpenRegularFile(path, "rb", &not_regular);
  if (file == nullptr) {
    if (not_regular) return FileRead::kNotRegular;
    // lstat looks at the name itself, so a link whose target is gone is reported as unreadable,
    // not as missing.
    struct stat info;
    return ::lstat(path.c_str(), &info) != 0 && errno == ENOENT ? FileRead::kMissing
                                                                : FileRead::kUnreadable;
  }
  uint8_t buffer[65536];
  size_t got;
  // Each read asks for no more than is left: with a limit of 70000, first 65536 bytes and then at
  // most 4464. A shorter file still counts as read, so the caller must check the size.
  while (bytes.size() < max_bytes &&
         (got = std::fread(buffer, 1, std::min(sizeof buffer, max_bytes - bytes.size()), file)) >
             0) {
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  const bool ok = !std::ferror(file);
  std::fclose(file);
  if (!ok) bytes.clear();
  return ok ? FileRead::kRead : FileRead::kUnreadable;
}

std::string DamagedFileMessage(const std::string& name) {
  return "The database file " + name +
         " is damaged: it is not an ordinary file. Nothing was read from it.";
}

bool IsDamagedFile(const DbContext& ctx, const std::string& name) {
  struct stat info;
  return ::stat(PathOf(ctx, name).c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

bool WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
  DbContext beside;  // one file, one rename: no journal, so no work directory needed
  beside.work_dir = AsWorkDir(fs::path(path).parent_path().string());
  DatabaseChange change(beside);
  return change.Stage(path, bytes) && change.Commit();
}

void RemoveStaleTemporaries(const DbContext& ctx) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(ctx.work_dir, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kTemporaryPrefix, 0) != 0) continue;
    std::error_code kind_error;
    // The link test also catches links with no target; unlink removes the link, never what it
    // points to.
    if (entry.is_regular_file(kind_error) || entry.is_symlink(kind_error)) {
      unlink(entry.path().c_str());
    }
  }
}

DatabaseLock::~DatabaseLock() {
  if (fd_ >= 0) close(fd_);  // closing releases the flock
}

DatabaseLock::Result DatabaseLock::Acquire(const DbContext& ctx, int patience_ms) {
  if (fd_ >= 0) return Result::kHeld;
  const std::string path = ctx.work_dir + kFileName;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  // A lock file that exists in a read-only directory still locks.
  if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return Result::kNoLockFile;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience_ms);
  // The non-blocking attempt lets the loop watch the deadline, and it comes first, so even a
  // patience of 0 gets one try.
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) {
      close(fd);
      return Result::kNoLockFile;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      close(fd);
      return Result::kBusy;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The temporaries of a change left unfinished are still needed to finish it.
  if (!FinishInterruptedChange(ctx)) {
    close(fd);
    return Result::kNoLockFile;
  }
  // Set only after recovery succeeded, so a failed Acquire leaves the object without a lock and it
  // can be called again.
  fd_ = fd;
  RemoveStaleTemporaries(ctx);
  return Result::kHeld;
}

}  // namespace morv

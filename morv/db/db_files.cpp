/*
 * Names, reads, replaces, patches, deletes and locks the database files. New content goes through
 * FileReplacement: Stage or StageStream fills a temporary beside its target, then Commit closes
 * the streams and renames the temporaries one after another, holding old files under second names
 * until the last rename. Acquiring the DatabaseLock sweeps away temporaries by their prefix, so a
 * writer must hold the lock before it stages anything. WriteAt stands outside this scheme and
 * changes a file in place.
 */
#include "morv/db/db_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "morv/base/numbers.h"
#include "morv/dos/dos_files.h"

namespace morv {

namespace fs = std::filesystem;

namespace {

// The mask can only be read by setting it, so it is set to 0 and put straight back; without the
// second call later files would be created unmasked. With a mask of 027, Commit's 0644 becomes
// 0640.
mode_t CurrentUmask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

std::string Slot(int slot) {
  return TwoDigits(static_cast<uint8_t>(slot));
}

}  // namespace

std::string AsWorkDir(std::string directory) {
  if (directory.empty()) return "./";
  if (directory.back() != '/') directory.push_back('/');
  return directory;
}

std::string ListFileName(const DbContext& ctx) {
  return ctx.base_name + "LST";
}
// The population number is the extension in this and the following names, which lets one pattern
// such as *.P03 reach every file of population 3.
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

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  bytes.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  uint8_t buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart,
  // and it must be asked before the stream is closed. After an error the bytes read so far stay in
  // the vector.
  bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

bool WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
  FileReplacement replacement;
  return replacement.Stage(path, bytes) && replacement.Commit();
}

namespace {

// A bare name such as DATA.P01 has no parent and gives ".". The temporary must share the target's
// directory because rename cannot cross file systems.
std::string DirectoryOf(const std::string& path) {
  fs::path parent = fs::path(path).parent_path();
  return (parent.empty() ? fs::path(".") : parent).string();
}

// A new, private temporary file beside `target`; -1 when none can be made.
int MakeTemporary(const std::string& target, std::string& name) {
  name = DirectoryOf(target) + "/" + kTemporaryPrefix + "XXXXXX";
  // mkstemp overwrites the six X characters in place, so name holds the real file name afterwards.
  return mkstemp(name.data());
}

}  // namespace

FileReplacement::~FileReplacement() {
  Discard();
}

// An empty temporary name marks a file that Commit has already renamed, so there is nothing left
// to unlink for it.
void FileReplacement::Discard() {
  for (Staged& s : staged_) {
    if (s.stream != nullptr) std::fclose(s.stream);
    s.stream = nullptr;
    if (!s.temporary.empty()) unlink(s.temporary.c_str());
  }
  staged_.clear();
}

std::FILE* FileReplacement::StageStream(const std::string& path) {
  Staged s;
  s.target = path;
  // The entry joins staged_ only once both file and stream exist, so the failure paths here clean
  // up by themselves. failed_ is never reset: after one failure Commit refuses the whole set.
  int fd = MakeTemporary(path, s.temporary);
  if (fd < 0) {
    failed_ = true;
    return nullptr;
  }
  s.stream = fdopen(fd, "w+b");
  if (s.stream == nullptr) {
    close(fd);
    unlink(s.temporary.c_str());
    failed_ = true;
    return nullptr;
  }
  staged_.push_back(s);
  return staged_.back().stream;
}

bool FileReplacement::Stage(const std::string& path, std::span<const uint8_t> bytes) {
  std::FILE* stream = StageStream(path);
  if (stream == nullptr) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) failed_ = true;
  return !failed_;
}

// The newest bytes may still sit in the stream's buffer, so flush the stream before reading
// through this path.
std::string FileReplacement::StagedPath(const std::string& path) const {
  for (const Staged& s : staged_) {
    if (s.target == path) return s.temporary;
  }
  return "";
}

bool FileReplacement::Commit() {
  // Every byte must be out before anything is renamed: a full disk shows here.
  for (Staged& s : staged_) {
    if (std::fflush(s.stream) != 0 || std::ferror(s.stream)) {
      failed_ = true;
    }
    if (std::fclose(s.stream) != 0) failed_ = true;
    s.stream = nullptr;
    // mkstemp makes the file private; database files are ordinary files.
    if (!failed_) chmod(s.temporary.c_str(), 0644 & ~CurrentUmask());
  }
  if (failed_) {
    Discard();
    return false;
  }
  // Each old file is kept under a second name until all renames are done, so that a
  // failed rename can put the earlier ones back.
  struct Done {
    std::string target, kept;  // kept empty: the target did not exist
  };
  std::vector<Done> done;
  bool ok = true;
  for (Staged& s : staged_) {
    Done d{s.target, ""};
    std::string kept;
    // link needs a name that is not in use: mkstemp picks a unique one, which is freed again at
    // once. The link then holds the old content without copying it, and the target keeps its name
    // until rename replaces it in one step.
    int fd = MakeTemporary(s.target, kept);
    if (fd >= 0) {
      close(fd);
      unlink(kept.c_str());
      if (link(s.target.c_str(), kept.c_str()) == 0) d.kept = kept;
    }
    if (std::rename(s.temporary.c_str(), s.target.c_str()) != 0) {
      // The target still has its old content here, so the second name is surplus.
      if (!d.kept.empty()) unlink(d.kept.c_str());
      ok = false;
      break;
    }
    s.temporary.clear();
    done.push_back(d);
  }
  // Success drops the second names; failure undoes the renames, latest first, so a target staged
  // twice ends with its oldest content.
  for (auto it = done.rbegin(); it != done.rend(); ++it) {
    if (ok) {
      if (!it->kept.empty()) unlink(it->kept.c_str());
    } else if (!it->kept.empty()) {
      std::rename(it->kept.c_str(), it->target.c_str());
    } else {
      unlink(it->target.c_str());
    }
  }
  Discard();
  return ok;
}

void RemoveStaleTemporaries(const DbContext& ctx) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(ctx.work_dir, error)) {
    const std::string name = entry.path().filename().string();
    // Searching from position 0 backwards can match only at the start, which makes this a prefix
    // test.
    if (name.rfind(kTemporaryPrefix, 0) != 0) continue;
    std::error_code kind_error;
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
  // The lock is polled every 10 ms instead of waited for, so that patience can run out; a patience
  // of 0 still makes one attempt. Errors other than "held elsewhere" or an interrupting signal
  // would not pass with time and end the wait.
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
  fd_ = fd;
  RemoveStaleTemporaries(ctx);
  return Result::kHeld;
}

bool WriteAt(const std::string& path, uint64_t offset, std::span<const uint8_t> bytes) {
  std::FILE* file = std::fopen(path.c_str(), "r+b");
  if (file == nullptr) return false;
  bool ok = fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
  ok = ok && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose stands first so that the file is closed even after a failed seek or write; it also
  // reports buffered bytes that could not be written.
  ok = (std::fclose(file) == 0) && ok;
  return ok;
}

bool DeleteMatchingFiles(const DbContext& ctx, const std::string& pattern) {
  bool all_erased = true;
  for (const std::string& entry : FindMatchingFiles(ctx.work_dir, pattern)) {
    if (std::remove((ctx.work_dir + entry).c_str()) != 0) all_erased = false;
  }
  return all_erased;
}

}  // namespace morv

#include "pixrun/core/lesson_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "pixrun/core/devices/lesson_names.h"

#if defined(__linux__) && __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#include <sys/syscall.h>
#define PIXRUN_HAS_OPENAT2 1
#endif

namespace pixrun {
namespace {

constexpr mode_t kNewFileMode = 0666;  // less the umask, as fopen would create it

// A descriptor, closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// The entry of the folder `dir` spelled like `part` without case: the exact spelling when
// it exists (as an entry: a link is not followed to see), else the first such name in byte
// order; nullopt when there is none.
std::optional<std::string> FindEntry(int dir, const std::string& part) {
  struct stat status {};
  if (::fstatat(dir, part.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) return part;
  int listing_fd = ::dup(dir);
  if (listing_fd < 0) return std::nullopt;
  DIR* listing = ::fdopendir(listing_fd);
  if (listing == nullptr) {
    ::close(listing_fd);
    return std::nullopt;
  }
  ::rewinddir(listing);  // the copy shares its position with `dir`
  std::optional<std::string> found;
  while (const dirent* entry = ::readdir(listing)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (SameWithoutCase(name, part) && (!found || name < *found)) found = std::move(name);
  }
  ::closedir(listing);
  return found;
}

#if defined(PIXRUN_HAS_OPENAT2)
// -1 with errno ENOSYS where the kernel (or a sandbox) has no openat2.
int OpenBeneath(int root, const std::string& relative, int flags) {
  open_how how{};
  how.flags = uint64_t(flags | O_CLOEXEC);
  how.mode = (flags & O_CREAT) != 0 ? kNewFileMode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  return int(::syscall(SYS_openat2, root, relative.c_str(), &how, sizeof how));
}
#endif

// Opens `name` of the folder `dir`, which is `relative` (the parts found so far, ending
// with "/" unless empty) below the lesson's folder `root`.
int OpenStep(int root, const std::string& relative, int dir, const std::string& name, int flags,
             LessonFolder::Links links) {
#if defined(PIXRUN_HAS_OPENAT2)
  if (links == LessonFolder::Links::FollowInside) {
    int fd = OpenBeneath(root, relative + name, flags);
    if (fd >= 0 || (errno != ENOSYS && errno != EPERM)) return fd;
  }
#else
  (void)root;
  (void)relative;
  (void)links;
#endif
  return ::openat(dir, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
}

}  // namespace

FilePtr LessonFolder::Open(const std::vector<std::string>& parts, LessonAccess access) const {
  if (parts.empty()) return nullptr;
  Descriptor root(
      ::open(directory_.empty() ? "." : directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!root.valid()) return nullptr;
  Descriptor folder;
  int current = root.get();
  std::string relative;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    // A folder that is not there is not made: nothing can be created in it.
    std::optional<std::string> found = FindEntry(current, parts[i]);
    if (!found) return nullptr;
    folder =
        Descriptor(OpenStep(root.get(), relative, current, *found, O_RDONLY | O_DIRECTORY, links_));
    if (!folder.valid()) return nullptr;
    current = folder.get();
    relative += *found + "/";
  }
  const std::string last = FindEntry(current, parts.back()).value_or(parts.back());

  // Without waiting: a pipe opened for reading would wait for its writer.
  int flags = O_NONBLOCK | O_NOCTTY;
  const char* stream_mode = "rb";
  switch (access) {
    case LessonAccess::Read:
      flags |= O_RDONLY;
      break;
    case LessonAccess::ReadWrite:
      flags |= O_RDWR | O_CREAT;
      stream_mode = "r+b";
      break;
    case LessonAccess::Append:
      flags |= O_WRONLY | O_APPEND | O_CREAT;
      stream_mode = "ab";
      break;
    case LessonAccess::Replace:
      flags |= O_WRONLY | O_CREAT;  // emptied once it is known to be a plain file
      stream_mode = "wb";
      break;
  }
  Descriptor file(OpenStep(root.get(), relative, current, last, flags, links_));
  if (!file.valid()) return nullptr;
  struct stat status {};
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
  const int status_flags = ::fcntl(file.get(), F_GETFL);
  if (status_flags < 0 || ::fcntl(file.get(), F_SETFL, status_flags & ~O_NONBLOCK) != 0) {
    return nullptr;
  }
  if (access == LessonAccess::Replace && ::ftruncate(file.get(), 0) != 0) return nullptr;
  std::FILE* stream = ::fdopen(file.get(), stream_mode);
  if (stream == nullptr) return nullptr;
  file.release();
  return FilePtr(stream);
}

std::optional<std::vector<uint8_t>> LessonFolder::Read(const std::vector<std::string>& parts,
                                                       size_t max_bytes) const {
  FilePtr file = Open(parts, LessonAccess::Read);
  if (!file) return std::nullopt;
  std::vector<uint8_t> bytes(max_bytes);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
  return bytes;
}

long LessonFolder::Size(const std::vector<std::string>& parts) const {
  FilePtr file = Open(parts, LessonAccess::Read);
  if (!file) return -1;
  struct stat status {};
  if (::fstat(::fileno(file.get()), &status) != 0) return -1;
  return long(status.st_size);
}

}  // namespace pixrun

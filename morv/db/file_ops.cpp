#include "morv/db/file_ops.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace morv {

bool FileOps::Finish(std::FILE* stream) {
  bool ok = std::fflush(stream) == 0 && !std::ferror(stream);
  return std::fclose(stream) == 0 && ok;
}

namespace {

// A copy under the second name, for file systems without hard links (FAT, the browser's):
// the kept contents are the same, only not shared. `to` must not exist; a copy that
// fails leaves no file behind.
bool CopyAside(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    for (ssize_t put = 0; put < got;) {
      const ssize_t wrote = ::write(out, buffer + put, size_t(got - put));
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) {
        ok = false;
        break;
      }
      put += wrote;
    }
    if (!ok) break;
  }
  ::close(in);
  if (::close(out) != 0) ok = false;
  if (!ok) ::unlink(to.c_str());
  return ok;
}

}  // namespace

bool FileOps::Link(const std::string& from, const std::string& to) {
  if (::link(from.c_str(), to.c_str()) == 0) return true;
  const int error = errno;
  const bool no_hard_links =
      error == EPERM || error == ENOSYS || error == EOPNOTSUPP || error == EXDEV || error == EMLINK;
  return no_hard_links && CopyAside(from, to);
}

bool FileOps::Rename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool FileOps::Remove(const std::string& path) {
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

FileOps& SystemFileOps() {
  static FileOps ops;  // no state: the file system's calls
  return ops;
}

}  // namespace morv

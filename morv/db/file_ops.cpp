#include "morv/db/file_ops.h"

#include <unistd.h>

#include <cerrno>

namespace morv {

bool FileOps::Finish(std::FILE* stream) {
  bool ok = std::fflush(stream) == 0 && !std::ferror(stream);
  return std::fclose(stream) == 0 && ok;
}

bool FileOps::Link(const std::string& from, const std::string& to) {
  return ::link(from.c_str(), to.c_str()) == 0;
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

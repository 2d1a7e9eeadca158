// The files of a lesson's folder, opened by directory descriptor so that no name of the
// lesson reaches a file outside the folder, whatever links the folder holds.
//
// A name's parts (lesson_names.h) are walked from the folder one at a time: each is found
// without case (the exact spelling first, else the first match in byte order; a last part
// that does not exist keeps the case the lesson wrote), and opened relative to the folder
// it lies in. Where the kernel has openat2, each step is resolved with RESOLVE_BENEATH
// from the lesson's folder: a link that stays inside the folder is followed, one that
// leaves it (an absolute link, "../", a dangling link whose target would be outside)
// is refused. Elsewhere every part is opened with O_NOFOLLOW, so any link is refused.
// Only plain files are opened (a directory, a pipe or a device is refused, without
// waiting for a pipe's other end).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pixrun {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

enum class LessonAccess {
  Read,       // an existing file, to read
  ReadWrite,  // to read and write, created when missing (FX)
  Append,     // to append to, created when missing (K)
  Replace,    // to write from its start, created or emptied (GXS)
};

class LessonFolder {
 public:
  // How links are treated: as the kernel allows (openat2 where it exists), or refused
  // whatever the kernel (the portable walk; tests use it to try both).
  enum class Links { FollowInside, RefuseAll };

  // `directory`: the lesson's folder (empty: the current directory).
  explicit LessonFolder(std::string directory = "", Links links = Links::FollowInside)
      : directory_(std::move(directory)), links_(links) {}

  void set_directory(std::string directory) { directory_ = std::move(directory); }

  // The file that `parts` name, opened for `access`, in binary; nullptr when it cannot be
  // opened (or created) inside the folder.
  FilePtr Open(const std::vector<std::string>& parts, LessonAccess access) const;
  // At most `max_bytes` of an existing file; nullopt when it cannot be opened.
  std::optional<std::vector<uint8_t>> Read(const std::vector<std::string>& parts,
                                           size_t max_bytes) const;
  // The size in bytes of an existing file, -1 when it cannot be opened.
  long Size(const std::vector<std::string>& parts) const;

 private:
  std::string directory_;
  Links links_;
};

}  // namespace pixrun

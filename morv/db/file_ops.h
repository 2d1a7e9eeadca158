// The file steps a change of the database takes once its new contents are written aside:
// finishing a written file, linking, renaming and removing. They go through one object so
// that a test can make any step fail, or stop every step from one on as a kill would.
#pragma once

#include <cstdio>
#include <string>

namespace morv {

class FileOps {
 public:
  virtual ~FileOps() = default;
  // Writes out and closes a file the change wrote; false when a byte did not get out.
  // The stream is closed in any case.
  virtual bool Finish(std::FILE* stream);
  // A second name for an existing file (`to` must not exist); a copy where the file
  // system has no hard links (FAT, the browser's).
  virtual bool Link(const std::string& from, const std::string& to);
  // Renames `from` over `to`, replacing it.
  virtual bool Rename(const std::string& from, const std::string& to);
  // Removes a file; one that is not there counts as removed.
  virtual bool Remove(const std::string& path);
};

// The file system's own steps.
FileOps& SystemFileOps();

}  // namespace morv

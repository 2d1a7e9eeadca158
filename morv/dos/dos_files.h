// Files and directories with DOS names on a case-sensitive file system.
//
// morv names its files in capitals (MORV.CFG, DATA.P07); a file that exists under the
// same name in another case (morv.cfg) is the same file to the program. Every component
// of a path is looked up without case when it does not exist as written (an exact
// spelling always wins), so a path typed in capitals finds sub/Iris.txt as DOS would.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace morv {

// The platform's path separator; directory texts end with it.
inline constexpr char kPathSeparator = '/';

// The current directory in full, ending with the separator.
std::string CurrentDirectory();

// True when the text ends with the separator, so a file name can be appended directly.
// A DOS drive colon or backslash is no separator here: "a:" and "C:\DATA\" are plain
// names on this file system, and a file appended to them would land beside them.
bool EndsWithSeparator(const std::string& directory);

// The path of the existing regular file that `path` names when each of its components is
// compared without case (folders for the leading ones, a regular file for the last; an
// exact match wins, and of several spellings the first in byte order). When there is no
// such file, the folders found so far followed by the rest of `path` as written, so a
// new file is created in the folder the path names.
std::string ResolveDosPath(const std::string& path);

// Opens an existing file only when it is a regular file, with fopen's mode ("rb", "r+b"):
// a named pipe is never waited on and a device (a link to /dev/zero) never read. Null
// when the file is missing, unreadable or not a regular file; `not_regular`, when given,
// tells the last case apart.
std::FILE* OpenRegularFile(const std::string& path, const char* mode, bool* not_regular = nullptr);
// True when the file can be opened for reading. A name that does not exist as written is
// also looked up case-insensitively in its directory (DOS names on a Unix file system).
bool FileExists(const std::string& name);

// True when a DOS wildcard pattern matches a file name, without case: "*" stands for
// any run of characters, "?" for one character; "*.*" matches every name.
bool MatchesDosPattern(const std::string& name, const std::string& pattern);

// The names (without directory) of the regular files in `directory` that match the
// pattern, sorted. An unreadable directory gives an empty list.
std::vector<std::string> FindMatchingFiles(const std::string& directory,
                                           const std::string& pattern);

// The names of every entry of `directory` that matches the pattern, whatever its kind
// (files, folders, pipes, links), sorted.
std::vector<std::string> FindMatchingNames(const std::string& directory,
                                           const std::string& pattern);

bool DosFileExists(const std::string& path);
// Deletes the file `path` names (found without case). False when it could not.
bool DeleteDosFile(const std::string& path);

enum class DosOpenMode {
  Read,       // existing file, read only
  ReadWrite,  // existing file, read and write
  Create,     // new or truncated file, read and write
};

// A DOS file handle: every step reports failure instead of throwing.
class DosFile {
 public:
  DosFile() = default;
  ~DosFile();
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  // Opens the file (an existing one found without case; Create makes the name as given
  // when no such file exists).
  bool Open(const std::string& path, DosOpenMode mode);
  bool is_open() const { return file_ != nullptr; }
  // Reads exactly bytes.size() bytes; false on a short read.
  bool Read(std::span<uint8_t> bytes);
  bool Write(std::span<const uint8_t> bytes);
  bool Seek(int64_t offset_bytes);
  int64_t Size();
  // Flushes and closes; false when the data could not be written out.
  bool Close();

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace morv

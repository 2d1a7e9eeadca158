/*
 * Provides DOS-style file handling on POSIX calls: names found without regard to case, wildcard
 * searches and binary files. Opening through DosFile, deleting and testing for existence first
 * pass the path through ResolveDosPath, then act on the spelling found on disk. DosFile owns one
 * stream from a successful Open until Close, the next Open or destruction, and its other calls
 * report failure while there is none.
 */
#include "morv/dos/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

namespace morv {
namespace {

bool SameWithoutCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // toupper is undefined for negative values, so bytes above 127 have to be made unsigned first.
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Iterative wildcard match with backtracking to the last "*".
bool WildcardMatch(const std::string& name, const std::string& pattern) {
  // star is the position of the last "*" met, and resume is where in the name the text after that
  // "*" is being tried.
  size_t n = 0, p = 0, star = std::string::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || std::toupper(static_cast<unsigned char>(pattern[p])) ==
                                  std::toupper(static_cast<unsigned char>(name[n])))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string::npos) {
      // On a mismatch the last "*" takes one more character and matching restarts behind it. For
      // "AAB" against "*AB", the first try fails at the second A; resume becomes 1, and "AB" then
      // matches to the end.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

std::string CurrentDirectory() {
  std::string directory;
  std::vector<char> buffer(4096);
  if (::getcwd(buffer.data(), buffer.size()) != nullptr) directory = buffer.data();
  // If the directory cannot be read, the result is "." plus the separator, which still works as a
  // prefix.
  if (directory.empty()) directory = ".";
  if (!EndsWithSeparator(directory)) directory += kPathSeparator;
  return directory;
}

bool EndsWithSeparator(const std::string& directory) {
  return !directory.empty() && directory.back() == kPathSeparator;
}

namespace {

// The entry of `directory` ("" is the current one) that is `name` without case and of the
// wanted kind; empty when there is none. Several spellings: the first in byte order, so
// the choice does not depend on the directory's order.
std::string FindWithoutCase(const std::string& directory, const std::string& name,
                            bool (*wanted)(const std::string&)) {
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return "";
  std::string found;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string candidate = entry->d_name;
    // The names are simply joined, so directory must be empty or end with the separator.
    // ResolveDosPath keeps its resolved part in that form.
    if (SameWithoutCase(candidate, name) && wanted(directory + candidate)) {
      if (found.empty() || candidate < found) found = candidate;
    }
  }
  ::closedir(dir);
  return found;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

// Walks the path folder by folder, taking the exact spelling where it exists and searching without
// case otherwise. With DATA/file.txt on disk, "data/FILE.TXT" becomes "DATA/file.txt". An exact
// match of the whole path wins before any search.
std::string ResolveDosPath(const std::string& path) {
  if (IsRegularFile(path)) return path;
  std::string resolved;  // the folders found so far, each ending with the separator
  size_t at = 0;
  while (at < path.size() && path[at] == kPathSeparator) resolved += path[at++];
  while (at < path.size()) {
    const size_t end = path.find(kPathSeparator, at);
    const bool last = end == std::string::npos;
    const std::string part = path.substr(at, last ? std::string::npos : end - at);
    const std::string rest = path.substr(at);
    if (last) {
      if (IsRegularFile(resolved + part)) return resolved + part;
      const std::string found = FindWithoutCase(resolved, part, IsRegularFile);
      // A file that is not found keeps the given spelling behind the resolved folders, so Create
      // can make it under that name.
      return resolved + (found.empty() ? part : found);
    }
    std::string folder = part;
    // ".", ".." and the empty parts between doubled separators are kept as they are.
    if (part != "." && part != ".." && !part.empty() && !IsDirectory(resolved + part)) {
      folder = FindWithoutCase(resolved, part, IsDirectory);
      // Without the folder nothing below it can be looked up, so the rest is returned unchanged.
      if (folder.empty()) return resolved + rest;
    }
    resolved += folder + kPathSeparator;
    at = end + 1;
  }
  return path;  // ends with a separator: names no file
}

std::FILE* OpenRegularFile(const std::string& path, const char* mode, bool* not_regular) {
  if (not_regular != nullptr) *not_regular = false;
  const bool writing = std::string_view(mode).find('+') != std::string_view::npos;
  // Without O_NONBLOCK, opening a named pipe would wait for its other end.
  const int fd = ::open(path.c_str(), (writing ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  // The check is made on the open descriptor, so it concerns the very file that will be read. A
  // failing fstat also reports not_regular, while a failing open does not.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (not_regular != nullptr) *not_regular = true;
    ::close(fd);
    return nullptr;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  // Non-blocking mode was wanted only for the open itself.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, mode);
  // On success the stream owns the descriptor and fclose closes it; on failure it still has to be
  // closed here.
  if (file == nullptr) ::close(fd);
  return file;
}

bool MatchesDosPattern(const std::string& name, const std::string& pattern) {
  // As on DOS, "*.*" also takes names without a dot, which WildcardMatch would reject.
  if (pattern == "*.*") return true;
  return WildcardMatch(name, pattern);
}

namespace {

std::vector<std::string> FindMatching(const std::string& directory, const std::string& pattern,
                                      bool regular_only) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return names;
  std::string prefix = directory;
  if (!prefix.empty() && prefix.back() != kPathSeparator) prefix += kPathSeparator;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || !MatchesDosPattern(name, pattern)) continue;
    if (!regular_only || IsRegularFile(prefix + name)) names.push_back(name);
  }
  ::closedir(dir);
  // readdir promises no order, so sorting makes the list repeatable. A directory that cannot be
  // opened gives an empty list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::vector<std::string> FindMatchingFiles(const std::string& directory,
                                           const std::string& pattern) {
  return FindMatching(directory, pattern, true);
}

std::vector<std::string> FindMatchingNames(const std::string& directory,
                                           const std::string& pattern) {
  return FindMatching(directory, pattern, false);
}

bool DosFileExists(const std::string& path) {
  return IsRegularFile(ResolveDosPath(path));
}

bool DeleteDosFile(const std::string& path) {
  return std::remove(ResolveDosPath(path).c_str()) == 0;
}

DosFile::~DosFile() {
  if (file_ != nullptr) std::fclose(file_);
}

bool DosFile::Open(const std::string& path, DosOpenMode mode) {
  if (file_ != nullptr) Close();
  const std::string resolved = ResolveDosPath(path);
  if (mode == DosOpenMode::Create) {
    // Create empties an existing file, including one found under a different case, instead of
    // making a second one beside it.
    file_ = std::fopen(resolved.c_str(), "w+b");
  } else {
    file_ = OpenRegularFile(resolved, mode == DosOpenMode::Read ? "rb" : "r+b");
  }
  return file_ != nullptr;
}

bool DosFile::Read(std::span<uint8_t> bytes) {
  if (file_ == nullptr) return false;
  // A short read returns false, though the bytes that were read are already in the buffer.
  return std::fread(bytes.data(), 1, bytes.size(), file_) == bytes.size();
}

bool DosFile::Write(std::span<const uint8_t> bytes) {
  if (file_ == nullptr) return false;
  return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
}

bool DosFile::Seek(int64_t offset_bytes) {
  if (file_ == nullptr || offset_bytes < 0) return false;
  return std::fseek(file_, static_cast<long>(offset_bytes), SEEK_SET) == 0;
}

// Measures by seeking to the end, then returns to the old position so reading or writing can go on
// there. Gives -1 without a file or when a seek or position query fails.
int64_t DosFile::Size() {
  if (file_ == nullptr) return -1;
  const long here = std::ftell(file_);
  if (here < 0 || std::fseek(file_, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(file_);
  std::fseek(file_, here, SEEK_SET);
  return size;
}

bool DosFile::Close() {
  if (file_ == nullptr) return false;
  // Closing flushes buffered data, so it can fail even after each Write returned true. The pointer
  // is cleared either way, as the stream may not be used after fclose.
  const int result = std::fclose(file_);
  file_ = nullptr;
  return result == 0;
}

// Opens the file for reading, so one that exists but may not be read counts as absent;
// DosFileExists only looks at its type.
bool FileExists(const std::string& name) {
  if (name.empty()) return false;
  // A folder cannot be opened on DOS either; a pipe or a device is not waited on.
  std::FILE* file = OpenRegularFile(ResolveDosPath(name), "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

}  // namespace morv

/*
 * Finds, lists, opens and deletes files by names whose case may differ from the one on disk.
 * Opening, deleting and both existence tests first pass the path through one resolver, so they
 * agree on which file a name means. Pattern listing scans the directory itself and returns names
 * as they are spelled there. The file class owns one C stream, which must be opened before any
 * transfer and is released by closing, reopening or destruction.
 */
#include "morv/dos/dos_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace morv {
namespace {

bool SameWithoutCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The cast matters: toupper is undefined for negative char values, which bytes above 127 can
    // be.
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file counts; a failed stat counts as no
  // file.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Splits "dir/name" into "dir/" and "name"; a bare name has an empty directory.
void SplitPath(const std::string& path, std::string& directory, std::string& name) {
  const size_t slash = path.find_last_of(kPathSeparator);
  if (slash == std::string::npos) {
    directory.clear();
    name = path;
  } else {
    // The slash stays with the directory, so directory + name rebuilds a path without further
    // checks.
    directory = path.substr(0, slash + 1);
    name = path.substr(slash + 1);
  }
}

// Iterative wildcard match with backtracking to the last "*".
bool WildcardMatch(const std::string& name, const std::string& pattern) {
  size_t n = 0, p = 0, star = std::string::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || std::toupper(static_cast<unsigned char>(pattern[p])) ==
                                  std::toupper(static_cast<unsigned char>(name[n])))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // Remembers the star and first lets it stand for nothing.
      star = p++;
      resume = n;
    } else if (star != std::string::npos) {
      // On a mismatch the last star takes one more character and matching restarts after it. For
      // "AAB" against "*AB", the second A fails against B, so the star takes the first A and "AB"
      // then matches.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up, so only trailing stars may have been left over in the pattern.
  return p == pattern.size();
}

}  // namespace

std::string CurrentDirectory() {
  std::string directory;
  std::vector<char> buffer(4096);
  if (::getcwd(buffer.data(), buffer.size()) != nullptr) directory = buffer.data();
  // If getcwd fails, the result is "./", which still works as a prefix.
  if (directory.empty()) directory = ".";
  if (!EndsWithSeparator(directory)) directory += kPathSeparator;
  return directory;
}

bool EndsWithSeparator(const std::string& directory) {
  return !directory.empty() && directory.back() == kPathSeparator;
}

std::string ResolveDosPath(const std::string& path) {
  // Tried first, so an exact spelling wins and the directory scan is skipped.
  if (IsRegularFile(path)) return path;
  std::string directory, name;
  SplitPath(path, directory, name);
  // A path ending in the separator has no name to look up.
  if (name.empty()) return path;
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return path;
  std::string found;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string candidate = entry->d_name;
    // The names are compared first, so stat runs only for spellings that could be the answer. With
    // Morv.cfg and morv.cfg present, MORV.CFG gives Morv.cfg.
    if (SameWithoutCase(candidate, name) && IsRegularFile(directory + candidate)) {
      // Several spellings of one name: take the first in byte order, so the choice
      // does not depend on the directory's order.
      if (found.empty() || candidate < found) found = candidate;
    }
  }
  ::closedir(dir);
  return found.empty() ? path : directory + found;
}

bool MatchesDosPattern(const std::string& name, const std::string& pattern) {
  // The general matcher would demand a dot here; this lets names without an extension through.
  if (pattern == "*.*") return true;
  return WildcardMatch(name, pattern);
}

std::vector<std::string> FindMatchingFiles(const std::string& directory,
                                           const std::string& pattern) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return names;
  std::string prefix = directory;
  // An empty directory stays empty, so the names are tested relative to the current directory.
  if (!prefix.empty() && prefix.back() != kPathSeparator) prefix += kPathSeparator;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (MatchesDosPattern(name, pattern) && IsRegularFile(prefix + name)) names.push_back(name);
  }
  ::closedir(dir);
  // readdir gives no particular order.
  std::sort(names.begin(), names.end());
  return names;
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
  // Applies to Create as well: creating DATA.P07 where data.p07 exists truncates that file instead
  // of adding a second one.
  const std::string resolved = ResolveDosPath(path);
  const char* flags = mode == DosOpenMode::Read        ? "rb"
                      : mode == DosOpenMode::ReadWrite ? "r+b"
                                                       : "w+b";
  // fopen can succeed on a directory when reading, so the type is checked beforehand. After a
  // failure the handle is closed, even if it held a file before.
  if (mode != DosOpenMode::Create && !IsRegularFile(resolved)) return false;
  file_ = std::fopen(resolved.c_str(), flags);
  return file_ != nullptr;
}

bool DosFile::Read(std::span<uint8_t> bytes) {
  if (file_ == nullptr) return false;
  return std::fread(bytes.data(), 1, bytes.size(), file_) == bytes.size();
}

bool DosFile::Write(std::span<const uint8_t> bytes) {
  if (file_ == nullptr) return false;
  // True means the stream accepted the bytes; they may still be buffered, and a late write error
  // shows up in Close.
  return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
}

bool DosFile::Seek(int64_t offset_bytes) {
  if (file_ == nullptr || offset_bytes < 0) return false;
  return std::fseek(file_, static_cast<long>(offset_bytes), SEEK_SET) == 0;
}

int64_t DosFile::Size() {
  if (file_ == nullptr) return -1;
  const long here = std::ftell(file_);
  // Seeking to the end also flushes pending writes, so they are counted; the old position is
  // restored below.
  if (here < 0 || std::fseek(file_, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(file_);
  std::fseek(file_, here, SEEK_SET);
  return size;
}

bool DosFile::Close() {
  if (file_ == nullptr) return false;
  const int result = std::fclose(file_);
  // Cleared even when fclose fails, because the stream is gone either way and the destructor would
  // close it again.
  file_ = nullptr;
  return result == 0;
}

bool FileExists(const std::string& name) {
  if (name.empty()) return false;
  const std::filesystem::path path = ResolveDosPath(name);
  std::error_code ec;
  // An input stream can open a directory on some systems, so that case is ruled out first.
  if (std::filesystem::is_directory(path, ec)) return false;  // DOS cannot open one either
  std::ifstream file(path);
  return file.is_open();
}

}  // namespace morv

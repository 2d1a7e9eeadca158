/*
 * Makes a uniquely named directory on construction and deletes it with its contents on
 * destruction, unless the environment asks to keep it.
 */
#include "host/testing/temp_dir.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace host::testing {

TempDir::TempDir(const std::string& prefix, const std::string& base) {
  std::string dir = base;
  if (dir.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    dir = tmp && *tmp ? tmp : "/tmp";
  }
  std::error_code ec;
  // An error here is not reported by itself: if the directory is still missing, mkdtemp fails and
  // gives the message.
  std::filesystem::create_directories(dir, ec);
  std::string pattern = dir + "/" + prefix + "-XXXXXX";
  // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    std::fprintf(stderr, "Cannot make a temp directory %s: %s\n", pattern.c_str(),
                 std::strerror(errno));
    std::abort();
  }
  path_ = buffer.data();
}

TempDir::~TempDir() {
  const char* keep = std::getenv("KEEP_TEST_TMP");
  // Unset, empty and "0" all mean delete.
  if (keep && *keep && std::strcmp(keep, "0") != 0) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace host::testing

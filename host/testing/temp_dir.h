// A fresh directory for one test, removed with everything in it when the test ends (set
// KEEP_TEST_TMP=1 in the environment to keep it for a look).
#pragma once

#include <string>

namespace host::testing {

// Where temp directories go: the test's own TEST_TMP_DIR when it is built with one (a
// macro, so that it is read where the test is compiled), else $TMPDIR or /tmp.
#ifdef TEST_TMP_DIR
#define HOST_TESTING_TMP_BASE TEST_TMP_DIR
#else
#define HOST_TESTING_TMP_BASE ""
#endif

class TempDir {
 public:
  // mkdtemp(base/prefix-XXXXXX); an empty base means $TMPDIR or /tmp. Aborts the test
  // program with a message when the directory cannot be made.
  explicit TempDir(const std::string& prefix = "run",
                   const std::string& base = HOST_TESTING_TMP_BASE);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path/name
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace host::testing

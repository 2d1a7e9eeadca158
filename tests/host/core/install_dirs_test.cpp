// Where an installed copy finds its shared folder and its user's data folder.
#include "host/install_dirs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Sets (or, given nullptr, unsets) an environment variable for one test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied because the setenv below may overwrite the storage getenv points
    // into. If the variable was unset, old_ stays empty and the destructor unsets it again rather
    // than leaving an empty string.
    if (const char* old = getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  // Held as a pointer, not a copy, so the name must outlive the object; the tests pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(InstallDirs, ShareDirIsFoundOnlyBesideABinFolder) {
  const fs::path prefix = fs::path(TEST_TMP_DIR) / "prefix";
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share" / std::string(host::PackageName()));
  // build/bin exists but build/share does not, so the second lookup below has a proper bin folder
  // with nothing beside it to find.
  fs::create_directories(prefix / "build" / "bin");
  EXPECT_EQ(host::ShareDirBeside((prefix / "bin" / "morv").string()),
            (prefix / "share" / std::string(host::PackageName())).string())
      << "installed";
  EXPECT_EQ(host::ShareDirBeside((prefix / "build" / "bin" / "morv").string()), std::nullopt)
      << "a build tree has no shared folder";
  // Here prefix/share/<package> does exist beside the folder; what rules the path out is that its
  // folder is share, not bin.
  EXPECT_EQ(host::ShareDirBeside((prefix / "share" / "morv").string()), std::nullopt)
      << "not in a bin folder";
}

TEST(InstallDirs, UserDataDirFollowsTheXdgBaseDirectories) {
  struct Case {
    const char* xdg_data_home;
    const char* home;
    std::optional<std::string> expected;  // before the package name
  };
  const Case cases[] = {
      {"/data", "/home/ann", "/data"},
      {nullptr, "/home/ann", "/home/ann/.local/share"},
      {"relative/path", "/home/ann", "/home/ann/.local/share"},  // not absolute: ignored
      {"", "/home/ann", "/home/ann/.local/share"},
      {nullptr, nullptr, std::nullopt},
      {nullptr, "", std::nullopt},
  };
  for (const Case& c : cases) {
    // Both objects are destroyed at the end of each pass, so every case starts from the test's
    // original environment.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg_data_home);
    ScopedEnv home("HOME", c.home);
    std::optional<std::string> expected;
    if (c.expected) expected = *c.expected + "/" + std::string(host::PackageName());
    EXPECT_EQ(host::UserDataDir(), expected)
        << (c.xdg_data_home ? c.xdg_data_home : "(unset)") << ", " << (c.home ? c.home : "(unset)");
  }
}

TEST(InstallDirs, VersionLineNamesProgramVersionAndPackage) {
  EXPECT_EQ(host::VersionLine("morv"), "morv " + std::string(host::ProgramVersion()) + " (" +
                                           std::string(host::PackageName()) + ")");
  // The comparison above takes its expected text from the same ProgramVersion(), so it would pass
  // with an empty version too.
  EXPECT_FALSE(host::ProgramVersion().empty());
}

}  // namespace

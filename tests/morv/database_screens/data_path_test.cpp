// What the "Path: " entry says about a typed path before anything is imported.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "morv/database_screens/dialogs.h"

namespace morv {
namespace {

namespace fs = std::filesystem;

// Builds one small directory tree and asks CheckDataPath about paths into it, one for each answer
// it can be brought to give. The tree is cleared first, since mkfifo fails where a pipe of that
// name is left from an earlier run. The files are written before any check.
TEST(DataPath, MissingDirectoriesPipesAndUnreadableFilesAreToldApart) {
  const std::string dir = std::string(TEST_TMP_DIR) + "/data_path/";
  fs::remove_all(dir);
  fs::create_directories(dir + "Term 1");
  std::ofstream(dir + "Term 1/Heights.TXT") << "1 2\n";
  std::ofstream(dir + "locked.txt") << "1 2\n";
  ASSERT_EQ(mkfifo((dir + "pipe").c_str(), 0600), 0);
  // Mode 0 takes every permission away: the file is there and regular, but an ordinary user can't
  // open it, which sets kUnreadable apart from kMissing.
  chmod((dir + "locked.txt").c_str(), 0);

  EXPECT_EQ(CheckDataPath(dir + "Term 1/Heights.TXT"), PathProblem::kNone);
  EXPECT_EQ(CheckDataPath(dir + "Term 1/heights.txt"), PathProblem::kNone)
      << "the file's own name is found without case, as on DOS";
  EXPECT_EQ(CheckDataPath(dir + "TERM 1/HEIGHTS.TXT"), PathProblem::kNone)
      << "every part of the path is found without case";
  EXPECT_EQ(CheckDataPath(dir + "Term 2/Heights.TXT"), PathProblem::kMissing);
  EXPECT_EQ(CheckDataPath(dir + "nothing.txt"), PathProblem::kMissing);
  EXPECT_EQ(CheckDataPath(dir + "Term 1"), PathProblem::kDirectory);
  EXPECT_EQ(CheckDataPath(dir + "pipe"), PathProblem::kNotRegular)
      << "never opened, never waited on";
  if (geteuid() != 0) {  // root reads any file
    EXPECT_EQ(CheckDataPath(dir + "locked.txt"), PathProblem::kUnreadable);
  }
}

}  // namespace
}  // namespace morv

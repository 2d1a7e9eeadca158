// A lesson's files stay inside its folder: links to files outside, dangling links whose
// target would be outside and links to folders outside are refused for every kind of
// access, with openat2 (links inside followed) and with the portable walk (every link
// refused); names are found without case; pipes and folders are no files.
#include "pixrun/core/lesson_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/testing/temp_dir.h"
#include "host/testing/test_files.h"

namespace pixrun {

// The case's name, for the test's name and for the parameter text ctest lists (found by
// argument-dependent lookup in the enum's namespace).
const char* LinksName(LessonFolder::Links links) {
  return links == LessonFolder::Links::FollowInside ? "FollowInside" : "RefuseAll";
}
void PrintTo(LessonFolder::Links links, std::ostream* out) {
  *out << LinksName(links);
}

namespace {

namespace fs = std::filesystem;
using Parts = std::vector<std::string>;

constexpr LessonAccess kAllAccess[] = {LessonAccess::Read, LessonAccess::ReadWrite,
                                       LessonAccess::Append, LessonAccess::Replace};

class LessonFolderTest : public ::testing::TestWithParam<LessonFolder::Links> {
 protected:
  LessonFolderTest() {
    fs::create_directory(lesson_);
    fs::create_directory(outside_);
    Write(outside_ + "/victim.txt", "original");
    fs::create_directory(lesson_ + "/Sub");
    Write(lesson_ + "/Sub/Data.TXT", "inside");
    Write(lesson_ + "/real.txt", "real");
  }
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Text(const std::optional<std::vector<uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : "(none)";
  }
  void Link(const std::string& target, const std::string& name) {
    fs::create_symlink(target, lesson_ + "/" + name);
  }
  // Every access to `parts` is refused, and nothing outside changed or appeared.
  void ExpectRefused(const Parts& parts) {
    for (LessonAccess access : kAllAccess) {
      EXPECT_FALSE(folder_.Open(parts, access)) << parts.back() << " access " << int(access);
    }
    EXPECT_FALSE(folder_.Read(parts, 100)) << parts.back();
    EXPECT_EQ(folder_.Size(parts), -1) << parts.back();
    EXPECT_EQ(host::testing::ReadTextFile(outside_ + "/victim.txt"), "original");
    EXPECT_FALSE(fs::exists(outside_ + "/created.txt"));
  }

  host::testing::TempDir dir_{"folder"};
  std::string lesson_ = dir_.File("lesson");
  std::string outside_ = dir_.File("outside");
  LessonFolder folder_{lesson_, GetParam()};
};

TEST_P(LessonFolderTest, RefusesLinksThatLeaveTheFolder) {
  Link("../outside/victim.txt", "victim.txt");
  ExpectRefused({"victim.txt"});
  ExpectRefused({"VICTIM.TXT"});  // found without case, still refused
  Link(outside_ + "/victim.txt", "absolute.txt");
  ExpectRefused({"absolute.txt"});
}

TEST_P(LessonFolderTest, RefusesDanglingLinksWhoseTargetWouldBeOutside) {
  Link("../outside/created.txt", "new.txt");
  ExpectRefused({"new.txt"});
  EXPECT_TRUE(fs::is_symlink(lesson_ + "/new.txt"));
}

TEST_P(LessonFolderTest, RefusesLinksToFoldersOutside) {
  Link("../outside", "etc");
  ExpectRefused({"etc", "victim.txt"});
  ExpectRefused({"etc", "created.txt"});
  Link(outside_, "abs");
  ExpectRefused({"ABS", "victim.txt"});
}

TEST_P(LessonFolderTest, FindsNamesWithoutCaseAndCreatesAsWritten) {
  EXPECT_EQ(Text(folder_.Read({"SUB", "data.txt"}, 100)), "inside");
  EXPECT_EQ(folder_.Size({"sub", "DATA.txt"}), 6);
  {
    FilePtr file = folder_.Open({"sub", "New.Dat"}, LessonAccess::ReadWrite);
    ASSERT_TRUE(file);
    std::fputs("new", file.get());
  }
  EXPECT_EQ(host::testing::ReadTextFile(lesson_ + "/Sub/New.Dat"), "new");
  {
    FilePtr file = folder_.Open({"Real.TXT"}, LessonAccess::Append);
    ASSERT_TRUE(file);
    std::fputs("+", file.get());
  }
  EXPECT_EQ(host::testing::ReadTextFile(lesson_ + "/real.txt"), "real+");
  {
    FilePtr file = folder_.Open({"real.txt"}, LessonAccess::Replace);
    ASSERT_TRUE(file);
    std::fputs("ab", file.get());
  }
  EXPECT_EQ(host::testing::ReadTextFile(lesson_ + "/real.txt"), "ab");
  // A folder that is not there is not made.
  EXPECT_FALSE(folder_.Open({"nodir", "x.dat"}, LessonAccess::Append));
  EXPECT_FALSE(fs::exists(lesson_ + "/nodir"));
}

TEST_P(LessonFolderTest, OpensOnlyPlainFilesAndNeverWaitsForAPipe) {
  ASSERT_EQ(::mkfifo((lesson_ + "/pipe").c_str(), 0600), 0);
  for (LessonAccess access : kAllAccess) {
    EXPECT_FALSE(folder_.Open({"pipe"}, access)) << int(access);
    EXPECT_FALSE(folder_.Open({"Sub"}, access)) << int(access);
  }
}

TEST_P(LessonFolderTest, LinksInsideTheFolderAreFollowedOnlyWhereTheKernelChecksThem) {
  Link("real.txt", "alias.txt");
  Link("Sub", "folder");
  std::optional<std::vector<uint8_t>> alias = folder_.Read({"alias.txt"}, 100);
  std::optional<std::vector<uint8_t>> through = folder_.Read({"folder", "data.txt"}, 100);
  if (GetParam() == LessonFolder::Links::RefuseAll) {
    EXPECT_FALSE(alias);
    EXPECT_FALSE(through);
  } else {
    // Followed with openat2, refused by the walk of a kernel without it: never elsewhere.
    if (alias) {
      EXPECT_EQ(Text(alias), "real");
    }
    if (through) {
      EXPECT_EQ(Text(through), "inside");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Links, LessonFolderTest,
                         ::testing::Values(LessonFolder::Links::FollowInside,
                                           LessonFolder::Links::RefuseAll),
                         [](const ::testing::TestParamInfo<LessonFolder::Links>& info) {
                           return std::string(LinksName(info.param));
                         });

}  // namespace
}  // namespace pixrun

// pixpack and pixrun together: a lesson packed by pixpack runs headless in the real
// pixrun binary (PIXRUN_BINARY), and its --text-dump shows what its T statements wrote;
// pixpack --unpack (PIXPACK_BINARY) gives the plain text back byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/testing/run_program.h"
#include "host/testing/temp_dir.h"
#include "host/testing/test_files.h"
#include "tests/pixrun/program_binaries.h"

namespace {

namespace fs = std::filesystem;
using host::testing::ReadTextFile;
using host::testing::RunProgram;
using host::testing::TempDir;

using pixrun::testing::kHaveBinaries;
using pixrun::testing::kPixpack;
using pixrun::testing::kPixrun;

// pixpack is no host program: it gets no --video option.
host::testing::RunResult RunPixpack(const std::vector<std::string>& args, const std::string& dir) {
  host::testing::RunOptions options;
  options.working_dir = dir;
  options.add_headless = false;
  return RunProgram(kPixpack, args, std::nullopt, options);
}

std::string LessonPath(const std::string& name) {
  return std::string(TEST_SOURCE_DIR) + "/tests/pixrun/lessons/" + name;
}

// The dump's rows without trailing spaces, up to the last row that is not blank.
std::vector<std::string> Rows(const std::string& dump) {
  std::vector<std::string> rows;
  std::istringstream in(dump);
  for (std::string row; std::getline(in, row);) {
    while (!row.empty() && (row.back() == ' ' || row.back() == '\r')) row.pop_back();
    rows.push_back(row);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

class RoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kHaveBinaries) GTEST_SKIP() << "pixrun or pixpack is not built";
  }
  // Copies a test lesson into the temp dir and packs it; returns the packed file's path.
  std::string Pack(const std::string& lesson) {
    fs::copy_file(LessonPath(lesson), dir_.File(lesson));
    auto result = RunPixpack({dir_.File(lesson)}, dir_.path());
    EXPECT_EQ(result.exit_code, 0) << result.err;
    std::string packed = dir_.File(fs::path(lesson).stem().string() + ".PIX");
    EXPECT_TRUE(fs::exists(packed));
    return packed;
  }
  std::vector<std::string> RunDumped(const std::string& name,
                                     const std::optional<std::string>& script = std::nullopt) {
    std::string dump = dir_.File("dump.txt");
    auto result = RunProgram(kPixrun, {"--text-dump=" + dump, name}, script, dir_.path());
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_FALSE(result.timed_out);
    std::optional<std::string> text = ReadTextFile(dump);
    EXPECT_TRUE(text.has_value());
    return Rows(text.value_or(""));
  }
  TempDir dir_{"pixpack"};
};

TEST_F(RoundTrip, PackedLessonRunsAndTypesItsLines) {
  Pack("HELLO.PIL");
  EXPECT_EQ(RunDumped("HELLO"),
            (std::vector<std::string>{"Hello from pixrun", "line", "line", "line", "done"}));
}

TEST_F(RoundTrip, LongLoopRunsToItsEndHeadless) {
  // no script: the keyboard is exhausted from the start, which is no Ctrl-C for a loop
  Pack("LOOP.PIL");
  EXPECT_EQ(RunDumped("LOOP"), (std::vector<std::string>{"counted to 500"}));
  EXPECT_EQ(RunDumped("LOOP", "# nothing typed\n"), (std::vector<std::string>{"counted to 500"}));
}

TEST_F(RoundTrip, CtrlCTypedDuringALoopEndsIt) {
  // the loop after the error prompt looks at the keyboard on its jumps and sees Ctrl-C
  Pack("BREAK.PIL");
  std::vector<std::string> rows = RunDumped("BREAK", "key Space\nkey Ctrl-C\n");
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back(), "or press any other key to go on.");
  rows = RunDumped("BREAK", "key Space\n");
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back(), "not reached");
}

TEST_F(RoundTrip, ValuesAndConditionsLesson) {
  Pack("VALUES.PIL");
  EXPECT_EQ(RunDumped("VALUES"),
            (std::vector<std::string>{"slice padded", "x$ is a number", "array ok", "precedence ok",
                                      "remainder ok", "jumped", "one", "continued"}));
}

TEST_F(RoundTrip, ErrorReportGoesOnAfterAKey) {
  Pack("ERRORS.PIL");
  EXPECT_EQ(RunDumped("ERRORS", "key Space\n"),
            (std::vector<std::string>{
                "before", "", "opcode error in following line:", "Q:bad letter",
                "Hold down Ctrl key and type C to end,", "or press any other key to go on.",
                "flag set", "", "error, label gone not found", "after"}));
}

TEST_F(RoundTrip, EndOfScriptAtErrorPromptEndsLikeCtrlC) {
  Pack("ERRORS.PIL");
  std::vector<std::string> rows = RunDumped("ERRORS", "# no keys\n");
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back(), "or press any other key to go on.");
}

TEST_F(RoundTrip, UnpackGivesThePlainTextBack) {
  std::string packed = Pack("VALUES.PIL");
  fs::remove(dir_.File("VALUES.PIL"));
  auto result = RunPixpack({"--unpack", packed}, dir_.path());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(ReadTextFile(packed), ReadTextFile(LessonPath("VALUES.PIL")));
  EXPECT_EQ(ReadTextFile(dir_.File("VALUES.PIL")), ReadTextFile(LessonPath("VALUES.PIL")));
}

TEST_F(RoundTrip, StartMessagesOnStandardOutput) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{}, "Missing name\n"},
      {{"ABSENT"}, "Not found\n"},
      {{"HELLO.PIX"}, "Not found\n"},  // the extension is always appended
      {{"HELLO", "1"}, ""},
  };
  Pack("HELLO.PIL");
  for (const Case& c : cases) {
    auto result = RunProgram(kPixrun, c.args, std::nullopt, dir_.path());
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, c.out) << (c.args.empty() ? "(no name)" : c.args[0]);
  }
}

TEST_F(RoundTrip, ProgramAsLongAsTheByteLimitIsRefused) {
  // size argument 1: 8,191 bytes at most, so a file of 8,191 bytes is too long
  for (auto [length, out] : {std::pair{8191, "Prog too long\n"}, std::pair{8190, ""}}) {
    std::string text(length, 'R');
    std::string plain = dir_.File("BIG.PIL");
    FILE* f = std::fopen(plain.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    ASSERT_EQ(RunPixpack({plain}, dir_.path()).exit_code, 0);
    auto result = RunProgram(kPixrun, {"BIG", "1"}, std::nullopt, dir_.path());
    EXPECT_EQ(result.out, out) << length;
  }
}

TEST(Pixpack, RefusesBadArguments) {
  if (!kHaveBinaries) GTEST_SKIP() << "pixpack is not built";
  TempDir dir("pixpack-args");
  EXPECT_NE(RunPixpack({}, dir.path()).exit_code, 0);
  EXPECT_NE(RunPixpack({dir.File("MISSING.PIL")}, dir.path()).exit_code, 0);
  // a text as long as the largest program area could never be loaded
  for (auto [length, packs] : {std::pair{65535, false}, std::pair{65534, true}}) {
    std::string plain = dir.File("HUGE.PIL");
    FILE* f = std::fopen(plain.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::string text(length, 'R');
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    auto result = RunPixpack({plain}, dir.path());
    EXPECT_EQ(result.exit_code == 0, packs) << length << ": " << result.err;
    EXPECT_EQ(fs::exists(dir.File("HUGE.PIX")), packs) << length;
  }
}

}  // namespace

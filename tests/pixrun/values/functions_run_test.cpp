// The built-in functions in the real program, headless: pixpack (PIXPACK_BINARY) packs
// the functions lesson, pixrun (PIXRUN_BINARY) runs it on the emulated machine, and its
// text dump shows what the functions read of the machine, and that --seed repeats rnd.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/testing/run_program.h"
#include "host/testing/temp_dir.h"
#include "host/testing/test_files.h"
#include "tests/pixrun/dump_rows.h"
#include "tests/pixrun/program_binaries.h"

namespace {

namespace fs = std::filesystem;
using host::testing::ReadTextFile;
using host::testing::RunProgram;
using host::testing::TempDir;

using pixrun::testing::kHaveBinaries;
using pixrun::testing::kPixpack;
using pixrun::testing::kPixrun;

using pixrun::testing::NonBlankRows;

// Packs the functions lesson once per test and runs the packed result with a given seed, returning
// the screen text for the tests to compare. SetUp has to succeed first: pixpack works on a copy in
// the fixture's temporary directory, and Run starts pixrun there, naming the lesson just FUNCS. A
// skip or a failed assertion in SetUp keeps the test body from running. The fixture object is new
// for each test, so neither the packed lesson nor the dump is shared between tests.
class FunctionsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kHaveBinaries) GTEST_SKIP() << "pixrun or pixpack is not built";
    std::string lesson = std::string(TEST_SOURCE_DIR) + "/tests/pixrun/lessons/FUNCS.PIL";
    fs::copy_file(lesson, dir_.File("FUNCS.PIL"));
    host::testing::RunOptions options;
    options.working_dir = dir_.path();
    options.add_headless = false;
    auto packed = RunProgram(kPixpack, {dir_.File("FUNCS.PIL")}, std::nullopt, options);
    ASSERT_EQ(packed.exit_code, 0) << packed.err;
  }
  std::vector<std::string> Run(int seed) {
    std::string dump = dir_.File("dump.txt");
    auto result =
        RunProgram(kPixrun, {"--seed=" + std::to_string(seed), "--text-dump=" + dump, "FUNCS"},
                   std::string("key a\nkey Space\n"), dir_.path());
    // These are EXPECT checks because ASSERT cannot be used in a function that returns a value.
    // After a failure the dump is still read, and a missing one counts as empty text, so callers
    // check for rows before using them.
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_FALSE(result.timed_out);
    return NonBlankRows(ReadTextFile(dump).value_or(""));
  }
  TempDir dir_{"functions_run"};
};

TEST_F(FunctionsRun, FunctionsReadTheMachine) {
  std::vector<std::string> rows = Run(1);
  ASSERT_FALSE(rows.empty());
  // The row is erased only after the check above, since erasing from an empty vector is undefined.
  rows.erase(rows.begin());  // the random number
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "mode 0, bios 0",  // lessons start in mode 0; pek reads 0040:0049
                      "abc at 3,2",
                      "port 255, serial 0",
                      "keys 97,97,0",  // key(1) left the key for key(0)
                      "clock year 1980",
                      "word green, dec 2.50, 1",
                      "restart same",
                      "fiz -1, len 6",
                      "a b, 3",
                      "SHOUT  xyz",
                      "sum 15",
                      "shuffled 6, 1, 45, 2, 0",
                      "paren error in following line:",
                      "C:x=abs 1",
                      "Hold down Ctrl key and type C to end,",
                      "or press any other key to go on.",
                      "after the report",
                  }));
}

TEST_F(FunctionsRun, SeedRepeatsTheRandomNumbers) {
  std::vector<std::string> first = Run(1);
  std::vector<std::string> again = Run(1);
  std::vector<std::string> other = Run(2);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(other.empty());
  // Whole screens are compared for equal seeds, so the other rows must repeat as well. For
  // different seeds only the first row, the random number, has to differ.
  EXPECT_EQ(first, again);
  EXPECT_NE(first.front(), other.front());
}

}  // namespace

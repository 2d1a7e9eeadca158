// L through the real programs, headless: pixpack (PIXPACK_BINARY) packs the lessons,
// pixrun (PIXRUN_BINARY) runs the first, which links a packed .PIX at a label and that one
// a plain .PIL; the text dump shows all three wrote, with the variables kept.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/testing/run_program.h"
#include "host/testing/temp_dir.h"
#include "host/testing/test_files.h"

namespace pixrun {
namespace {

using host::testing::Describe;
using host::testing::RunProgram;
using host::testing::TempDir;

class LinkRun : public ::testing::Test {
 protected:
  void WritePlain(const std::string& file_name, const std::vector<std::string>& lines) {
    std::ofstream file(dir.File(file_name), std::ios::binary);
    for (const std::string& line : lines) file << line << "\r\n";
  }
  // Writes NAME.PIL and packs it into NAME.PIX beside it.
  void WritePacked(const std::string& name, const std::vector<std::string>& lines) {
    WritePlain(name + ".PIL", lines);
    host::testing::RunOptions options;
    options.working_dir = dir.path();
    options.add_headless = false;
    auto packed = RunProgram(PIXPACK_BINARY, {name + ".PIL"}, std::nullopt, options);
    ASSERT_EQ(packed.exit_code, 0) << Describe(packed);
  }
  std::vector<std::string> Dump() {
    std::optional<std::string> text = host::testing::ReadTextFile(dir.File("dump.txt"));
    EXPECT_TRUE(text) << "no text dump";
    std::vector<std::string> lines;
    std::istringstream in(text.value_or(""));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  TempDir dir{"pixrun_link_run"};
};

TEST_F(LinkRun, PackedThenPlainLessonRunWithTheVariablesKept) {
  WritePacked("FIRST", {"C:v=7", "T:first", "U:sub", "*sub L:SECOND, there", "T:not here"});
  WritePacked("SECOND", {"T:not here", "*there C:v=v+1", "T:second", "LHJ:third"});
  // The plain third lesson exists only as .PIL; a .PIX of the same name would be garbage.
  WritePlain("third.PIL", {"T(v=8):third, v kept", "E:", "T:use stack not emptied"});
  auto run = RunProgram(PIXRUN_BINARY, {"--text-dump=dump.txt", "FIRST"}, "", dir.path());
  EXPECT_EQ(run.exit_code, 0) << Describe(run);
  EXPECT_FALSE(run.timed_out);
  std::vector<std::string> lines = Dump();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "first");
  EXPECT_EQ(lines[1], "second");
  EXPECT_EQ(lines[2], "third, v kept");
  EXPECT_EQ(lines[3], "");
}

TEST_F(LinkRun, MissingProgramReportsLinkAndEnds) {
  WritePacked("LONE", {"T:before", "L:absent", "T:not after"});
  // The report waits for a key: Space goes on, and the run still ends.
  auto run = RunProgram(PIXRUN_BINARY, {"--text-dump=dump.txt", "LONE"}, "key Space\n", dir.path());
  EXPECT_EQ(run.exit_code, 0) << Describe(run);
  std::string dump;
  for (const std::string& line : Dump()) dump += line + "\n";
  EXPECT_NE(dump.find("link error in following line:\nL:absent\n"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("not after"), std::string::npos) << dump;
}

}  // namespace
}  // namespace pixrun

// L through the real programs: the first lesson links a packed .PIX at a label and that
// one a plain .PIL; the text dump shows all three wrote, with the variables kept.
#include <string>
#include <vector>

#include "tests/scenario/pixrun_scenario.h"

namespace scenario {
namespace {

using LinkRun = PixrunScenario;

TEST_F(LinkRun, PackedThenPlainLessonRunWithTheVariablesKept) {
  WriteLesson("FIRST", {"C:v=7", "T:first", "U:sub", "*sub L:SECOND, there", "T:not here"});
  WriteLesson("SECOND", {"T:not here", "*there C:v=v+1", "T:second", "LHJ:third"});
  // The plain third lesson exists only as .PIL; a .PIX of the same name would be garbage.
  WritePlain("third.PIL", {"T(v=8):third, v kept", "E:", "T:use stack not emptied"});
  RunResult run = RunLesson("FIRST");
  EXPECT_EQ(run.exit_code, 0) << host::testing::Describe(run);
  std::vector<std::string> lines = DumpLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "first");
  EXPECT_EQ(lines[1], "second");
  EXPECT_EQ(lines[2], "third, v kept");
  EXPECT_EQ(lines[3], "");
}

TEST_F(LinkRun, MissingProgramReportsLinkAndEnds) {
  WriteLesson("LONE", {"T:before", "L:absent", "T:not after"});
  // The report waits for a key: Space goes on, and the run still ends.
  RunResult run = RunLesson("LONE", "key Space\n");
  EXPECT_EQ(run.exit_code, 0) << host::testing::Describe(run);
  std::string dump;
  for (const std::string& line : DumpLines()) dump += line + "\n";
  EXPECT_NE(dump.find("link error in following line:\nL:absent\n"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("not after"), std::string::npos) << dump;
}

// A lesson that changes its own text: it writes over a condition, a statement letter and
// two labels of its source with FO and links to it again. The second pass runs the new
// text, not what the first pass read from the old one.
TEST_F(LinkRun, LessonThatRewritesItsOwnSourceRunsTheNewText) {
  std::vector<std::string> lines = {
      "C:n=n+1;k=0", "T(n=1):condition holds in pass #n", "T:the statement letter is T",
      "*go T:at go in pass #n", "C:k=k+1", "J(k<2):go", "FX:SELF.PIL",
      // The four writes, offsets of four digits filled in below.
      "FO:0000,\"2\"", "FO:0000,\"R\"", "FO:0000,\"no\"", "FO:0000,\"go\"", "FX:", "LHJ:SELF",
      "*ab T:at the new go in pass #n", "E:"};
  auto write_at = [&lines](size_t write, size_t line, const std::string& text) {
    size_t offset = lines[line].find(text);
    for (size_t i = 0; i < line; ++i) offset += lines[i].size() + 2;
    std::string digits = std::to_string(offset);
    lines[write].replace(3 + 4 - digits.size(), digits.size(), digits);
  };
  write_at(7, 1, "1)");
  write_at(8, 2, "T:");
  write_at(9, 3, "go");
  write_at(10, 13, "ab");
  WriteLesson("SELF", lines);
  RunResult run = RunLesson("SELF");
  EXPECT_EQ(run.exit_code, 0) << host::testing::Describe(run);
  std::vector<std::string> dump = DumpLines();
  ASSERT_GE(dump.size(), 8u);
  const std::vector<std::string> expected = {
      "condition holds in pass 1", "the statement letter is T",
      "at go in pass 1",           "at go in pass 1",
      "condition holds in pass 2", "at go in pass 2",
      "at the new go in pass 2",   ""};
  EXPECT_EQ(std::vector<std::string>(dump.begin(), dump.begin() + 8), expected);
}

}  // namespace
}  // namespace scenario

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

}  // namespace
}  // namespace scenario

// The built-in functions in the real program: the functions lesson runs on the emulated
// machine, and its text dump shows what the functions read of the machine, and that
// --seed repeats rnd.
#include <string>
#include <vector>

#include "tests/scenario/pixrun_scenario.h"

namespace scenario {
namespace {

class FunctionsRun : public PixrunScenario {
 protected:
  void SetUp() override { CopyLesson("FUNCS.PIL"); }
  std::vector<std::string> Run(int seed) {
    RunResult result =
        RunLesson("FUNCS", std::string("key a\nkey Space\n"), {"--seed=" + std::to_string(seed)});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return NonBlankRows();
  }
};

TEST_F(FunctionsRun, FunctionsReadTheMachine) {
  std::vector<std::string> rows = Run(1);
  ASSERT_FALSE(rows.empty());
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
  EXPECT_EQ(first, again);
  EXPECT_NE(first.front(), other.front());
}

}  // namespace
}  // namespace scenario

// The built-in functions in the real program: the functions lesson runs on the emulated
// machine, and its text dump shows what the functions read of the machine, and that
// --seed repeats rnd.
#include <ctime>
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

class DataSegmentRun : public PixrunScenario {
 protected:
  // The segment and offsets of two strings and a literal, and what pek reads there (a
  // value written with # takes the space after it along).
  std::vector<std::string> Run(const std::vector<std::string>& extra) {
    WriteLesson("SEGS", {
                            "D:s$(10) t$(20) a(3)",
                            "C:s$=\"AB\";t$=\"Hi\";a(2)=1",
                            "C:p=off(s$);q=off(t$);%a=seg(s$)",
                            "T:seg #(seg(t$))=#(%a)",
                            "T:codes #(pek(p)),#(pek(p+1)),#(pek(q+1)),#(pek(p+2))",
                            "T:offsets #p #q",
                            "C:r=off(\"xyz\")",
                            "T:literal #(r>0)",
                        });
    RunResult result = RunLesson("SEGS", std::nullopt, extra);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return NonBlankRows();
  }
};

TEST_F(DataSegmentRun, PekAtAStringsSegmentAndOffsetReadsItsCharacters) {
  std::vector<std::string> rows = Run({"--seed=5"});
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], "seg 4096=4096");  // the loader's data segment, 1000h
  // "A", "B", the "i" of t$, and the NUL after s$'s text
  EXPECT_EQ(rows[1], "codes 65,66,105,0");
  EXPECT_EQ(rows[3], "literal 1");
  // the offsets are the same in every run with the seed, and without one
  EXPECT_EQ(Run({"--seed=5"}), rows);
  EXPECT_EQ(Run({}), rows);
}

TEST_F(PixrunScenario, TheDateIsPinnedOnlyWhereARunMustRepeat) {
  WriteLesson("YEAR", {"T:year #(clk(1))"});
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::string this_year = "year " + std::to_string(local.tm_year + 1900);
  struct Case {
    std::vector<std::string> options;
    std::string row;
  } cases[] = {
      {{}, "year 1980"},  // the virtual clock
      {{"--seed=3"}, "year 1980"},
      {{"--realtime", "--seed=3"}, "year 1980"},
      {{"--realtime"}, this_year},
  };
  for (const Case& c : cases) {
    RunResult result = RunLesson("YEAR", std::nullopt, c.options);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(NonBlankRows(), std::vector<std::string>{c.row})
        << ::testing::PrintToString(c.options);
  }
}

}  // namespace
}  // namespace scenario

// A question-and-answer lesson: the typed answers of a script, the try counter, the time
// limit on the virtual clock, the record file K writes in the current directory, and
// colours set inside T's text.
#include <set>
#include <string>
#include <vector>

#include "tests/scenario/pixrun_scenario.h"

namespace scenario {
namespace {

class QuizRun : public PixrunScenario {
 protected:
  void SetUp() override { CopyLesson("QUIZ.PIL"); }
  std::vector<std::string> Run(const std::string& script) {
    RunResult result = RunLesson("QUIZ", script);
    EXPECT_EQ(result.exit_code, 0) << host::testing::Describe(result);
    return NonBlankRows();
  }
  std::string Record() { return TextOf("quiz.rec", "(none)"); }
};

TEST_F(QuizRun, RightAtTheSecondTryThenTooSlow) {
  // given a wrong answer, the right one in capitals (option L), and no answer in time
  std::vector<std::string> rows =
      Run("text Dog\nkey Enter\ntext CAT\nkey Enter\nwait 5000\ntext late\nkey Enter\n");
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "Name an animal that purrs.", "Dog", "Hint: it chases mice.", "CAT",
                      "Right at the second try.", "Quick, type anything:", "Too slow."}));
  EXPECT_EQ(Record(), "tries 2 answer cat\r\n");
}

TEST_F(QuizRun, RightFirstTimeThenAnswerInTime) {
  std::vector<std::string> rows =
      Run("text kitten\nkey Enter\nwait 1000\ntext Hi there\nkey Backspace\nkey Enter\n");
  EXPECT_EQ(rows,
            (std::vector<std::string>{"Name an animal that purrs.", "kitten", "Right first time.",
                                      "Quick, type anything:", "Hi ther", "You typed Hi ther"}));
  // A second run appends its line.
  Run("text cat\nkey Enter\ntext x\nkey Enter\n");
  EXPECT_EQ(Record(), "tries 1 answer kitten\r\ntries 1 answer cat\r\n");
}

TEST_F(QuizRun, AnswerLengthLimitedByOption) {
  // P:A20: the answer ends when its twentieth character is stored
  std::vector<std::string> rows = Run("text abcdefghijklmnopqrstuvwxyz\n");
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[1], "abcdefghijklmnopqrst");
}

TEST_F(QuizRun, ScriptEndingAtTheQuestionEndsTheRun) {
  std::vector<std::string> rows = Run("# nobody answers\n");
  EXPECT_EQ(rows, (std::vector<std::string>{"Name an animal that purrs."}));
  EXPECT_EQ(Record(), "(none)");
}

TEST_F(QuizRun, EmbeddedColoursReachTheScreen) {
  // given text in colour 14, the second letter on background 1
  WriteLesson("COLOURS", {"T:#14A$1B"});
  RunResult result = Pixrun({"--shot=shot.png", "COLOURS"});
  ASSERT_EQ(result.exit_code, 0) << host::testing::Describe(result);
  std::optional<host::PngImage> shot = Shot();
  ASSERT_TRUE(shot);
  // then (mode 0: 40 cells of 16 x 16 pixels a row) the first cell holds colours 0 and 14,
  // the second colours 1 and 14
  auto colours_of_cell = [&](int cell) {
    std::set<int> colours;
    for (int y = 0; y < 16; ++y) {
      for (int x = 16 * cell; x < 16 * cell + 16; ++x) colours.insert(shot->At(x, y));
    }
    return colours;
  };
  EXPECT_EQ(colours_of_cell(0), (std::set<int>{0, 14}));
  EXPECT_EQ(colours_of_cell(1), (std::set<int>{1, 14}));
}

}  // namespace
}  // namespace scenario

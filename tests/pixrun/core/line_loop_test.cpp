// The line loop in the language itself: small lessons, the keys typed at them, and what
// they write on the screen (new lines shown as "\n").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/pixrun/core/recording_console.h"

namespace pixrun {
namespace {

using testing::ErrorReport;
using testing::LessonRun;
using testing::RecordingConsole;

// One lesson, the keys waiting for it and the whole screen it must leave. `name` also becomes the
// test's name.
struct LessonCase {
  const char* name;
  std::string lesson;
  std::vector<int> keys;
  std::string screen;
};

// Lets the test library print a case by its name in messages.
std::ostream& operator<<(std::ostream& out, const LessonCase& c) {
  return out << c.name;
}

class Lessons : public ::testing::TestWithParam<LessonCase> {};

TEST_P(Lessons, WriteWhatTheyShould) {
  const LessonCase& c = GetParam();
  LessonRun run(c.lesson, c.keys);
  EXPECT_EQ(run.Run(), c.screen);
}

// The screen is compared whole, so a stray or missing new line fails a case. An error report takes
// one key: after ' ' it is followed by a new line and the run goes on, while after 3 (Ctrl-C) the
// run ends with no new line. "TwoErrorsGiveOneReport" supplies a single key for that reason. In
// "LabelsKeepSixCharacters" both abcdefXY and abcdefgh are cut to abcdef, so they meet. In
// "LoopRunsThreeTimes" the jump is tested with i at 1, 2 and 3, and fails at 3.
const LessonCase kLessonCases[] = {
    {"TypesLinesWithNewLine", "T:hello\r\nT:  world\r\n", {}, "hello\n  world\n"},
    {"BlankLinesAreSkipped", "T:a\r\n\r\n\r\nT:b", {}, "a\nb\n"},
    {"TypeHoldsNewLineWithH", "TH:a\r\nT:b\r\n", {}, "ab\n"},
    {"TypeClearsWindowWithX",
     "TX:a\r\n",
     {},
     "\x0c"
     "a\n"},
    {"RemarkDoesNothing", "R:T:not this\r\nT:this\r\n", {}, "this\n"},
    {"LoneLineFeedEatsNextCharacter", "T:ab\nXT:cd\r\n", {}, "ab\ncd\n"},
    {"LoneTabEatsNextCharacter", "T:ab\tXT:cd\r\n", {}, "ab\ncd\n"},
    {"ContinuationAfterType", "T:one\r\n:two\r\n:three\r\n", {}, "one\ntwo\nthree\n"},
    {"ContinuationAfterOtherStatementIsSkipped", "C:a=1\r\n:two\r\nT:x\r\n", {}, "x\n"},
    {"ContinuationKeepsLeadingSpaces", "T:a\r\n:  b\r\n", {}, "a\n  b\n"},
    {"ForwardJumpSkipsLines", "J:end\r\nT:skipped\r\n*end T:here\r\n", {}, "here\n"},
    {"JumpWithStar", "J:*end\r\nT:skipped\r\n*end T:here\r\n", {}, "here\n"},
    {"LabelNamesIgnoreCase", "J:END\r\nT:skipped\r\n*End T:here\r\n", {}, "here\n"},
    {"LabelsKeepSixCharacters", "J:abcdefXY\r\nT:skipped\r\n*abcdefgh T:here\r\n", {}, "here\n"},
    {"LoopRunsThreeTimes",
     "C:i=0\r\n*top T:x\r\nC:i=i+1\r\nJ(i<3):top\r\nT:done\r\n",
     {},
     "x\nx\nx\ndone\n"},
    {"OneLetterLabelLoop", "C:i=0\r\n*t T:x\r\nC:i=i+1\r\nJ(i<2):t\r\n", {}, "x\nx\n"},
    {"MissingLabelAtEndContinuesAfterJump",
     "T:a\r\nJ:gone\r\nT:after\r\n",
     {},
     "a\n\nerror, label gone not found\nafter\n"},
    {"FalseConditionSkipsLine", "T(1>2):no\r\nT(2>1):yes\r\n", {}, "yes\n"},
    {"ModifierCUsesLastCondition", "C(1=1):a=1\r\nTC:yes\r\nC(1=2):a=1\r\nTC:no\r\n", {}, "yes\n"},
    {"ModifierEAfterDivisionByZero", "TE:no\r\nC:a=1/0\r\nTE:yes\r\n", {}, "yes\n"},
    {"DigitModifierTestsTries", "C:%a=2\r\nT1:one\r\nT2:two\r\nT3:three\r\n", {}, "two\n"},
    {"ModifiersAnyCase", "C:%a=2\r\nt2:two\r\n", {}, "two\n"},
    {"IgnoredModifiersPandR", "TPR:x\r\n", {}, "x\n"},
    {"BadConditionReportsExp",
     "T(1+):x\r\nT:after\r\n",
     {' '},
     ErrorReport("exp", "T(1+):x") + "\nafter\n"},
    {"NoColonReportsOpCode", "T hello\r\n", {' '}, ErrorReport("op code", "T hello") + "\n"},
    {"UnknownLetterReportsOpcode", "Q:x\r\n", {' '}, ErrorReport("opcode", "Q:x") + "\n"},
    {"NonLetterReportsOpcode", "1:x\r\n", {' '}, ErrorReport("opcode", "1:x") + "\n"},
    {"TwoErrorsGiveOneReport",
     "C:a=(1\r\nT:after\r\n",
     {' '},
     ErrorReport("paren", "C:a=(1") + "\nafter\n"},
    {"CtrlCAtReportEndsRun", "Q:x\r\nT:no\r\n", {3}, ErrorReport("opcode", "Q:x")},
    {"ErrorLeavesFlagForModifierE",
     "Q:x\r\nTE:flag\r\n",
     {' '},
     ErrorReport("opcode", "Q:x") + "\nflag\n"},
    {"LineWithOnlyLabelRunsNothing", "*here\r\nT:x\r\n", {}, "x\n"},
    {"JumpWithoutNameReportsLable", "J:\r\nT:x\r\n", {' '}, ErrorReport("lable", "J:") + "\nx\n"},
    {"JumpAtOtherLetterDoesNothing", "J:@Z\r\nJ:@\r\nT:x\r\n", {}, "x\n"},
    {"FunctionCallWithoutParenReportsParen",
     "C:a=abs 1\r\n",
     {' '},
     ErrorReport("paren", "C:a=abs 1") + "\n"},
    {"FunctionResultsReachTheStatements", "C:a=abs(-2)+len(\"abc\")\r\nT:#a\r\n", {}, "5\n"},
    {"KeyReadingCtrlCEndsTheRun", "C:k=key(0)\r\nT:not this\r\n", {}, ""},
    {"EmptyAnswerThenNoMatch", "A:\r\nM:x\r\nTN:x\r\n", {13}, "\nx\n"},
};

// The library needs names that are unique and made of letters, digits or underscores, so a new
// case must get such a name.
INSTANTIATE_TEST_SUITE_P(Core, Lessons, ::testing::ValuesIn(kLessonCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A letter that names no statement is reported, with and without modifiers, and the run
// goes on after the report.
TEST(Dispatch, StatementNotBuiltReportsOpcode) {
  for (const char* line : {"B:x", "HX:1", "Z:a", "Q:"}) {
    LessonRun run(std::string(line) + "\r\nT:after\r\n", {' '});
    EXPECT_EQ(run.Run(), ErrorReport("opcode", line) + "\nafter\n") << line;
    // The T line ran after the error, so this also shows that a statement that works does not
    // clear the flag.
    EXPECT_TRUE(run.interpreter.error_flag()) << line;
  }
}

TEST(TryModifiers, Y2RunsOnlyWhenMatchedAtSecondTry) {
  // given a lesson whose line TY2: should run only on a match at the second try
  const std::string lesson = "C:%a=2\r\nTY2:yes\r\nTN2:no match\r\nTY1:first\r\n";
  // The flag is set before the run and must survive both its start and the C line. With %a at 2,
  // TY2 or TN2 types depending on the flag, and TY1 stays silent either way because it asks for
  // try 1.
  for (bool matched : {true, false}) {
    LessonRun run(lesson);
    run.interpreter.set_match_flag(matched);
    EXPECT_EQ(run.Run(), matched ? "yes\n" : "no match\n");
  }
}

TEST(ErrorReports, SuppressedByOptionIButFlagStillSet) {
  LessonRun run("C:a=(1\r\nQ:\r\nTE:flag\r\n");
  run.interpreter.set_errors_suppressed(true);
  EXPECT_EQ(run.Run(), "flag\n");
  // No keys were supplied, and none may be asked for: a suppressed report must not wait for one.
  EXPECT_EQ(run.console.keys_read, 0);
}

TEST(ErrorReports, RestOfLineIsDropped) {
  // C:a=1;b=(2;c=3 reports at the second assignment: a is set, c is not.
  LessonRun run("C:a=1;b=(2;c=3\r\n", {' '});
  run.Run();
  EXPECT_EQ(run.interpreter.NumberNamed("a"), 1.0f);
  EXPECT_EQ(run.interpreter.NumberNamed("c"), 0.0f);
}

TEST(ErrorReports, NoScrollWhileStatementHasModifierH) {
  LessonRun run("QH:\r\n", {' '});
  run.Run();
  // An assertion that stops the test, because front() may not be called on an empty list. Q names
  // no statement, yet its modifier H must already have been read when the report is made.
  ASSERT_FALSE(run.console.holds.empty());
  EXPECT_TRUE(run.console.holds.front());
}

// The loop fetches the line of "two" three times (i at 1, 2 and 3), but it is recorded once. "*one
// T:a" and its line end take 10 bytes, which is why "two" is at offset 10.
TEST(Labels, RecordedOnceAsLinesAreFirstFetched) {
  LessonRun run("*one T:a\r\n*two C:i=i+1\r\nJ(i<3):two\r\n*three\r\n");
  run.Run();
  const LabelTable& labels = run.interpreter.labels();
  ASSERT_EQ(labels.Count(), 3);
  EXPECT_STREQ(labels[0].name.data(), "one");
  EXPECT_EQ(labels[0].line, 0);
  EXPECT_STREQ(labels[1].name.data(), "two");
  EXPECT_EQ(labels[1].line, 10);
  EXPECT_STREQ(labels[2].name.data(), "three");
}

// The search goes through the lines in order, so mid1, mid2 and last become entries 0, 1 and 2
// although the lines of the first two never run.
TEST(Labels, ForwardSearchRecordsLabelsItPasses) {
  LessonRun run("J:last\r\n*mid1 T:no\r\n*mid2 T:no\r\n*last T:yes\r\n");
  EXPECT_EQ(run.Run(), "yes\n");
  ASSERT_EQ(run.interpreter.labels().Count(), 3);
  EXPECT_STREQ(run.interpreter.labels()[1].name.data(), "mid2");
}

// Labels run from l0 to l followed by kLabelEntries, one more than fit, and the last is the one
// reported. The "*l219" below therefore fixes the table at 219 entries and must change if the
// constant does.
TEST(Labels, FullTableReportsLspace) {
  std::string lesson;
  for (int i = 0; i < kLabelEntries + 1; ++i) lesson += "*l" + std::to_string(i) + "\r\n";
  LessonRun run(lesson, {' '});
  EXPECT_EQ(run.Run(), ErrorReport("lspace", "*l219") + "\n");
  EXPECT_EQ(run.interpreter.labels().Count(), kLabelEntries);
}

TEST(Labels, LoopOnTheFirstLineRecordsItsLabelOnEveryPass) {
  // Highest seen stays 0 while only the line at offset 0 has been fetched, so a one-line
  // loop there appends its label each time round until the table is full.
  LessonRun first_line("*a J:a\r\n", {' '});
  // The report drops the rest of the line, so the J is not reached again and the lesson ends. That
  // is how this endless loop comes to finish without a step limit.
  EXPECT_EQ(first_line.Run(), ErrorReport("lspace", "*a J:a") + "\n");
  EXPECT_EQ(first_line.interpreter.labels().Count(), kLabelEntries);
  // The same loop on any later line records its label once.
  LessonRun later_line("R:\r\n*a J:a\r\n");
  // Here the table never fills, so nothing but the step limit ends the run.
  later_line.Run(1000);
  EXPECT_TRUE(later_line.interpreter.StoppedByStepLimit());
  EXPECT_EQ(later_line.interpreter.labels().Count(), 1);
}

TEST(Tokens, SecondPassRunsTheSameOnTokens) {
  // given a loop over a label and variables of 2 or more characters
  const std::string lesson =
      "C:count=0;total=0\r\n*again C:count=count+1;total=total+count\r\n"
      "J(count<10):again\r\nT:end\r\n";
  LessonRun run(lesson);
  // The first pass works from names and later passes from what replaced them. The sum 1+2+...+10 =
  // 55 comes out right only if both reach the same variables.
  EXPECT_EQ(run.Run(), "end\n");
  // then the names were replaced in the program area, and the loop still counted right
  EXPECT_EQ(run.interpreter.NumberNamed("count"), 10.0f);
  EXPECT_EQ(run.interpreter.NumberNamed("total"), 55.0f);
  const auto& area = run.interpreter.program_area();
  // Only the loaded bytes are taken, so that nothing beyond the lesson's end can affect the
  // searches.
  std::string text(area.begin(), area.begin() + run.interpreter.loaded_bytes());
  EXPECT_EQ(text.find("count=count"), std::string::npos);
  // The token is two bytes, 0xFD and 32 plus the label's index, written over "ag" with "ain" left
  // behind. The literal is split because "a" is a hex digit and would otherwise be read as part of
  // the \x20 escape.
  EXPECT_NE(text.find("\xFD\x20"
                      "ain"),
            std::string::npos);  // label 0 "again"
  EXPECT_NE(text.find('\xFA'), std::string::npos);
  // and the length of the text never changes
  EXPECT_EQ(run.interpreter.loaded_bytes(), lesson.size());
}

// "top" is label 0. The first J:fwd has to search and records "fwd" as label 1; when the loop
// comes round again the label is known, and the name can give way to its token, 0xFD 0x21.
TEST(Tokens, ForwardJumpBecomesDirectAfterItsSearch) {
  // given a loop whose body jumps forward to a label not met on the first pass
  const std::string lesson =
      "C:i=0\r\n*top C:i=i+1\r\nJ:fwd\r\nT:skipped\r\n*fwd J(i<3):top\r\nT:end\r\n";
  LessonRun run(lesson);
  EXPECT_EQ(run.Run(), "end\n");
  EXPECT_EQ(run.interpreter.NumberNamed("i"), 3.0f);
  // then the forward J holds the token of label 1 ("fwd") and the labels were kept once
  const auto& area = run.interpreter.program_area();
  std::string text(area.begin(), area.begin() + run.interpreter.loaded_bytes());
  EXPECT_NE(text.find("J:\xFD\x21"
                      "d"),
            std::string::npos);
  // "fwd" is met by the search and then fetched on each pass, and still has one entry.
  EXPECT_EQ(run.interpreter.labels().Count(), 2);
}

// A token takes two bytes and a one-letter name has only one, so replacing it would change the
// length of the text. Such names are looked up each time instead.
TEST(Tokens, OneLetterNamesStayNames) {
  LessonRun run("C:i=0\r\n*t C:i=i+1\r\nJ(i<3):t\r\n");
  run.Run();
  const auto& area = run.interpreter.program_area();
  std::string text(area.begin(), area.begin() + run.interpreter.loaded_bytes());
  EXPECT_NE(text.find("C:i=i+1"), std::string::npos);
  EXPECT_NE(text.find("):t"), std::string::npos);
  EXPECT_EQ(run.interpreter.NumberNamed("i"), 3.0f);
}

TEST(ComputedLines, RunWithoutTouchingTheProgramArea) {
  LessonRun run("C:total=0\r\n");
  run.Run();
  // A copy, not a reference: the comparison at the end would otherwise set the area against
  // itself. The name "total" is long enough to be replaced by a token in a program line, which
  // makes it a fair trial.
  std::vector<uint8_t> before = run.interpreter.program_area();
  run.interpreter.ExecuteText("C:total=total+2");
  run.interpreter.ExecuteText("T:total is set");
  EXPECT_EQ(run.interpreter.NumberNamed("total"), 2.0f);
  EXPECT_EQ(run.console.Text(), "total is set\n");
  EXPECT_EQ(run.interpreter.program_area(), before);  // no tokens from a computed line
}

// The second program is shorter than the first and has no line end. Its last line must stop after
// "hi" and not run on into text left by the first, which is why both go into the same interpreter.
// R types nothing, so the screen shows the second program alone.
TEST(Loading, LastLineWithoutLineEndEndsWithTheText) {
  RecordingConsole console;
  Interpreter interpreter(console.devices());
  const std::string first = "R:a much longer first program\r\n";
  interpreter.Load(std::span(reinterpret_cast<const uint8_t*>(first.data()), first.size()));
  interpreter.Run();
  const std::string second = "T:hi";
  interpreter.Load(std::span(reinterpret_cast<const uint8_t*>(second.data()), second.size()));
  interpreter.Run();
  EXPECT_EQ(console.Text(), "hi\n");
}

TEST(StepLimit, StopsAnEndlessLoop) {
  // The R line keeps the loop away from offset 0, where its label would be recorded on each pass
  // and a full table could end the run before the step limit does.
  LessonRun run("R:\r\n*a J:a\r\n");
  run.Run(1000);
  EXPECT_TRUE(run.interpreter.StoppedByStepLimit());
}

TEST(AnswerBuffer, HoldsTheFileNameAtStart) {
  LessonRun run("C:%b(1,0)=\"\"\r\n");
  run.Run();
  // The comparison reads up to a zero byte, so the name must be ended by one in the buffer. The
  // lesson asks for no answer that could replace it.
  EXPECT_STREQ(reinterpret_cast<const char*>(run.interpreter.values().variables.AnswerBuffer()),
               "LESSON.PIX");
}

}  // namespace
}  // namespace pixrun

// Jumps, subroutines, computed lines, linking and waiting, in small lessons: the keys
// typed at them and what they write on the screen (new lines shown as "\n").
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "host/testing/temp_dir.h"
#include "pixrun/core/scramble.h"
#include "tests/pixrun/core/recording_console.h"

namespace pixrun {
namespace {

using testing::ErrorReport;
using testing::LessonRun;

struct FlowCase {
  const char* name;
  std::string lesson;
  std::vector<int> keys;
  std::string screen;
};

std::ostream& operator<<(std::ostream& out, const FlowCase& c) {
  return out << c.name;
}

class FlowLessons : public ::testing::TestWithParam<FlowCase> {};

TEST_P(FlowLessons, WriteWhatTheyShould) {
  const FlowCase& c = GetParam();
  LessonRun run(c.lesson, c.keys);
  EXPECT_EQ(run.Run(), c.screen);
  EXPECT_FALSE(run.interpreter.StoppedByStepLimit());
}

// Subroutines nested `depth` deep: the first line calls "*s1", which calls "*s2", and so on;
// the deepest types "deepest".
std::string NestedUses(int depth) {
  std::string lesson = "U:s1\r\nT:back\r\nE:\r\n";
  for (int i = 1; i <= depth; ++i) {
    lesson += "*s" + std::to_string(i) + " ";
    lesson += i < depth ? "U:s" + std::to_string(i + 1) + "\r\nE:\r\n" : "T:deepest\r\nE:\r\n";
  }
  return lesson;
}

const FlowCase kFlowCases[] = {
    // J
    {"JumpAtMSkipsToNextM", "J:@M\r\nT:no\r\nM:x\r\nT:yes\r\n", {}, "yes\n"},
    {"JumpAtPSkipsToNextP", "J:@p\r\nT:no\r\nM:x\r\nP:\r\nT:yes\r\n", {}, "yes\n"},
    {"JumpAtMinusWithoutPStartsOver", "C:n=n+1\r\nT(n=2):second\r\nJ(n<2):@-\r\n", {}, "second\n"},
    {"JumpAtMinusReturnsToLastP",
     "T:a\r\nP:\r\nC:n=n+1\r\nJ(n<3):@-\r\nT:done\r\n",
     {},
     "a\ndone\n"},
    {"JumpAtOtherCharacterDoesNothing", "J:@x\r\nT:on\r\n", {}, "on\n"},
    {"JumpOffsetBackward", "T:a\r\nC:n=n+1\r\nJ(n<3):#0\r\nT:b\r\n", {}, "a\na\na\nb\n"},
    // Line offsets: "J:#17" is 0..6, "T:no" 7..12, "T:also" 13..20: 17 is inside it, so the
    // first line starting at or beyond 17 (offset 21) runs.
    {"JumpOffsetForwardRunsFirstLineAtOrBeyond",
     "J:#17\r\nT:no\r\nT:also\r\nT:yes\r\n",
     {},
     "yes\n"},
    // "T:no" is 20..25: 22 is inside it.
    {"JumpOffsetExpression", "C:k=10\r\nJ:#(k+k+2)\r\nT:no\r\nT:yes\r\n", {}, "yes\n"},
    // #3 is inside the remark: the fetch from there reads "T:mid".
    {"JumpOffsetIntoMiddleOfLine",
     "R:xT:mid\r\nC:n=n+1\r\nJ(n<3):#3\r\nT:end\r\n",
     {},
     "mid\nmid\nend\n"},
    {"JumpOffsetPastEndResumesAfterJump",
     "J:#900\r\nT:after\r\n",
     {},
     "\nerror, label  not found\nafter\n"},
    {"JumpOffsetBadExpression", "J:#(1\r\nT:x\r\n", {' '}, ErrorReport("paren", "J:#(1") + "\nx\n"},
    {"JumpOffsetWithoutNumber", "J:#\r\nT:x\r\n", {' '}, ErrorReport("exp", "J:#") + "\nx\n"},
    // U and E
    {"UseAndReturn", "U:sub\r\nT:back\r\nE:\r\n*sub T:in sub\r\nE:\r\n", {}, "in sub\nback\n"},
    {"UseReturnsWithModifiers",
     "U:*sub\r\nT:back\r\nE:\r\n*sub T:in\r\nE(1=1):\r\n",
     {},
     "in\nback\n"},
    // E returns to the newest U: the middle level goes on after its call before it returns.
    {"NestedUsesReturnToTheNewestCall",
     "U:a\r\nT:back\r\nE:\r\n*a U:b\r\nT:middle\r\nE:\r\n*b T:inner\r\nE:\r\n",
     {},
     "inner\nmiddle\nback\n"},
    {"EndWithLabelPopsAndJumps",
     "U:sub\r\nT:not here\r\n*sub E:there\r\nT:no\r\n*there T:there\r\n",
     {},
     "there\n"},
    {"EndWithEmptyStackEndsEvenWithLabel", "E:there\r\n*there T:no\r\n", {}, ""},
    {"EndWithEmptyStackEnds", "T:a\r\nE:\r\nT:no\r\n", {}, "a\n"},
    {"UseStack32Deep", NestedUses(32), {}, "deepest\nback\n"},
    {"UseStack33rdReportsUspace",
     NestedUses(33),
     {' '},
     ErrorReport("uspace", "*s32 U:s33") + "\nback\n"},
    {"UseWithoutLabelReportsLableAndKeepsEntry",
     "U:\r\nT:x\r\nE:\r\nT:once more\r\n",
     {' '},
     // The entry pushed stays: E returns to the line after U, and the second E ends.
     ErrorReport("lable", "U:") + "\nx\nx\n"},
    {"UseTopIsPercentE",
     // %e is 0 before the U and the offset of the line after it (15) inside.
     "C:e=%e\r\nU:sub\r\nE:\r\n*sub C(%e=15):f=1\r\nT(f+e=1):both\r\nE:\r\n",
     {},
     "both\n"},
    {"UseMissingLabelResumesAfterUse",
     "U:gone\r\nT:after\r\nE:\r\nT:popped\r\n",
     {},
     "\nerror, label gone not found\nafter\nafter\n"},
    {"UseAtMinusAcceptsJumpForms", "P:\r\nC:n=n+1\r\nU(n<3):@-\r\nT:n\r\n", {}, "n\n"},
    // X
    {"ExecuteTypesHello", "X:\"T:hello\"\r\n", {}, "hello\n"},
    {"ExecuteVariableText", "D:a$(20)\r\nC:a$=\"TH:part\"\r\nX:a$\r\nT: two\r\n", {}, "part two\n"},
    {"ExecuteOwnCondition", "X:\"T(1=2):no\"\r\nX:\"T(2=2):yes\"\r\n", {}, "yes\n"},
    {"ExecuteNumberText", "X:5\r\nT:x\r\n", {' '}, ErrorReport("op code", "5") + "\nx\n"},
    {"ExecuteBadExpression", "X:(\r\nT:x\r\n", {' '}, ErrorReport("exp", "X:(") + "\nx\n"},
    {"ExecuteEmptyTextDoesNothing", "X:\"\"\r\nT:x\r\n", {}, "x\n"},
    {"ExecuteJumpRunsLabelledLine", "X:\"J:there\"\r\nT:no\r\n*there T:yes\r\n", {}, "yes\n"},
    {"ExecuteLabelStepSkipsLabel", "X:\"*lab T:labelled\"\r\n", {}, "labelled\n"},
    {"ExecuteNested",
     "D:a$(9),b$(9)\r\nC:a$=\"X:b$\"\r\nC:b$=\"T:inner\"\r\nX:a$\r\n",
     {},
     "inner\n"},
    {"ExecuteErrorShowsComputedLine",
     "X:\"Q:x\"\r\nT:after\r\n",
     {' '},
     ErrorReport("opcode", "Q:x") + "\nafter\n"},
    // W: a console without a keyboard always has a key waiting (a typed-ahead one or Ctrl-C).
    {"WaitZeroKeepsKey", "W:0\r\nA:\r\nT:done\r\n", {'k', 13}, "k\ndone\n"},
    {"WaitBadExpression", "W:(\r\nT:x\r\n", {' '}, ErrorReport("exp", "W:(") + "\nx\n"},
};

INSTANTIATE_TEST_SUITE_P(Flow, FlowLessons, ::testing::ValuesIn(kFlowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Label tokens

// The two bytes at `at` in the program area.
std::pair<int, int> BytesAt(const Interpreter& interpreter, int at) {
  return {interpreter.program_area()[at], interpreter.program_area()[at + 1]};
}

TEST(LabelTokens, BackwardJumpBecomesTokenAndKeepsWorking) {
  // "C:n=n+1" 0..8, "*top T:x" 9..18, "C:m=m+1" 19..27, "J(m<3):top" at 28: name at 35.
  LessonRun run("C:n=n+1\r\n*top T:x\r\nC:m=m+1\r\nJ(m<3):top\r\nT:end\r\n");
  EXPECT_EQ(run.Run(), "x\nx\nx\nend\n");
  EXPECT_EQ(BytesAt(run.interpreter, 35), std::make_pair(int{kLabelToken}, 32 + 0));
  EXPECT_EQ(run.interpreter.program_area()[37], 'p');  // the rest of the name stays
  EXPECT_EQ(run.interpreter.NumberNamed("n"), 1.0f);
}

TEST(LabelTokens, OneCharacterLabelIsLookedUpByNameEveryTime) {
  const std::string lesson = "*t T:x\r\nC:m=m+1\r\nJ(m<3):t\r\n";
  LessonRun run(lesson);
  EXPECT_EQ(run.Run(), "x\nx\nx\n");
  // "J(m<3):t" starts at 17: the name at 24 is still there, followed by the line end.
  EXPECT_EQ(BytesAt(run.interpreter, 24), std::make_pair(int{'t'}, int{'\r'}));
}

TEST(LabelTokens, ForwardJumpRecordsLabelsOnTheWayThenBecomesDirect) {
  // The first J searches (recording a, b and c), the second finds c in the table.
  LessonRun run(
      "C:n=n+1\r\nJ(n<3):cc\r\nT:skipped\r\n*aa\r\n*bb T:skipped\r\n*cc T:c\r\nJ(n<2):#0\r\n");
  EXPECT_EQ(run.Run(), "c\nc\n");
  const LabelTable& labels = run.interpreter.labels();
  ASSERT_EQ(labels.Count(), 3);
  EXPECT_STREQ(labels[0].name.data(), "aa");
  EXPECT_STREQ(labels[2].name.data(), "cc");
  // Written on the second pass, when the label was known: at 16, after "J(n<3):".
  EXPECT_EQ(BytesAt(run.interpreter, 16), std::make_pair(int{kLabelToken}, 32 + 2));
}

TEST(LabelTokens, ComputedLineWritesNoToken) {
  const std::string lesson = "*top C:n=n+1\r\nX:\"J(n<3):top\"\r\n";
  LessonRun run(lesson);
  run.Run();
  EXPECT_EQ(run.interpreter.NumberNamed("n"), 3.0f);
  const size_t x_line = lesson.find('X');
  EXPECT_EQ(std::string(run.interpreter.program_area().begin() + x_line,
                        run.interpreter.program_area().begin() + lesson.size()),
            lesson.substr(x_line));
}

TEST(Accept, JumpAtARunsTheAnswerAgainAndCountsTheTry) {
  LessonRun run("T:q\r\nA:\r\nJ(%a<2):@A\r\nT(%a=2):second try\r\n", {'x', 13, 'y', 13});
  EXPECT_EQ(run.Run(), "q\nx\ny\nsecond try\n");
}

TEST(Execute, SelfRepeatingLineLoopsWithoutGrowingTheStack) {
  // X:a$ with a$ = "X:a$" never ends; the step limit stops it.
  LessonRun run("D:a$(9)\r\nC:a$=\"X:a$\"\r\nX:a$\r\n");
  run.Run(5000);
  EXPECT_TRUE(run.interpreter.StoppedByStepLimit());
}

TEST(Execute, LongTextIsCutTo256Characters) {
  // "TH:" and 270 letters: the line keeps 256 characters, 253 of them typed.
  std::string joins = "D:b$(10)\r\nC:b$=\"abcdefghij\"\r\nX:\"TH:\"";
  for (int i = 0; i < 27; ++i) joins += "!!b$";
  LessonRun run(joins + "\r\n");
  std::string screen = run.Run();
  EXPECT_EQ(screen.size(), 253u) << screen;
}

// ---- W with a keyboard and a clock

// Keys that arrive at given times of a virtual clock.
class TimedKeys : public AllDevices {
 public:
  explicit TimedKeys(std::vector<std::pair<uint64_t, int>> keys)
      : keys_(keys.begin(), keys.end()) {}
  void WriteChar(uint8_t code, bool) override {
    text += static_cast<char>(code == 13 ? '\n' : code);
  }
  int ReadKey() override {
    while (!Arrived()) now_ms += 1;
    if (keys_.empty()) return kCtrlC;
    int key = keys_.front().second;
    keys_.pop_front();
    return key;
  }
  bool KeyWaiting() override { return keys_.empty() ? input_ended : Arrived(); }
  void FlushKeys() override {
    ++flushes;
    while (!keys_.empty() && Arrived()) keys_.pop_front();
  }
  uint64_t NowMs() override { return now_ms; }
  void SleepMs(uint32_t ms) override { now_ms += ms; }

  std::string text;
  uint64_t now_ms = 0;
  int flushes = 0;
  bool input_ended = false;

 private:
  bool Arrived() const { return keys_.empty() || keys_.front().first <= now_ms; }
  std::deque<std::pair<uint64_t, int>> keys_;
};

struct WaitRun {
  WaitRun(const std::string& lesson, std::vector<std::pair<uint64_t, int>> keys)
      : console(std::move(keys)), interpreter(console.devices()) {
    interpreter.Load(std::span(reinterpret_cast<const uint8_t*>(lesson.data()), lesson.size()));
    interpreter.Run(100000);
  }
  TimedKeys console;
  Interpreter interpreter;
};

TEST(Wait, RunsItsTimeInPollSteps) {
  // 2 seconds in steps of 0.034: 59 polls of 34 ms.
  WaitRun run("W:2\r\nT:done\r\n", {});
  EXPECT_EQ(run.console.text, "done\n");
  EXPECT_GE(run.console.now_ms, 2000u);
  EXPECT_LE(run.console.now_ms, 2034u);
}

TEST(Wait, ZeroAndNegativeOnlyEmptyTheKeyboard) {
  for (const char* lesson : {"W:0\r\nAJ:\r\nT:done\r\n", "W:-3\r\nAJ:\r\nT:done\r\n"}) {
    // "a" typed before the wait is thrown away; "b" comes later and is the answer.
    WaitRun run(lesson, {{0, 'a'}, {50, 'b'}, {60, 13}});
    EXPECT_EQ(run.console.text, "b\ndone\n") << lesson;
    EXPECT_LT(run.console.now_ms, 100u);
  }
}

TEST(Wait, KeyEndsTheWaitAndIsConsumedUnlessH) {
  struct Case {
    const char* lesson;
    std::string screen;
  };
  // A key at 1 s ends W:5; W reads it, WH leaves it for the AJ (which does not flush).
  for (const Case& c : {Case{"W:5\r\nAJ:\r\nT:done\r\n", "z\ndone\n"},
                        Case{"WH:5\r\nAJ:\r\nT:done\r\n", "kz\ndone\n"}}) {
    WaitRun run(c.lesson, {{1000, 'k'}, {1500, 'z'}, {1600, 13}});
    EXPECT_EQ(run.console.text, c.screen) << c.lesson;
  }
}

TEST(Wait, KeyEndsEvenAWaitTooLongToCount) {
  // 1,000,000,000 less 0.034 is 1e9 again in single precision: only a key ends it.
  WaitRun run("W:1000000000\r\nT:done\r\n", {{5000, 'k'}});
  EXPECT_EQ(run.console.text, "done\n");
  EXPECT_GE(run.console.now_ms, 5000u);
}

// ---- L

class Link : public ::testing::Test {
 protected:
  // Writes NAME with the text, scrambled when the name ends in ".PIX".
  void WriteFile(const std::string& name, const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    if (name.ends_with(".PIX")) Scramble(bytes);
    std::ofstream file(dir.File(name), std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // The lesson's L statements name files in the test's folder, where its names lead.
  std::string Base() const { return dir.path() + "/"; }

  host::testing::TempDir dir{"pixrun_link"};
};

TEST_F(Link, PlainAndScrambledWithLabelKeepingVariables) {
  WriteFile("NEXT.PIX", "T:not here\r\n*start T:start v=\r\nLHJ:last\r\n");
  WriteFile("last.PIL", "C(v=7):w=1\r\nTC:last\r\n");
  LessonRun run("C:v=7\r\nL:NEXT , start\r\nT:old\r\n", {}, 32767, Base());
  EXPECT_EQ(run.Run(), "start v=\nlast\n");
  EXPECT_EQ(run.interpreter.NumberNamed("w"), 1.0f);
}

TEST_F(Link, EmptiesUseStackAndLabelTable) {
  WriteFile("NEXT.PIX", "T:new\r\nE:\r\nT:no\r\n");
  LessonRun run("*old U:sub\r\n*sub L:NEXT\r\n", {}, 32767, Base());
  EXPECT_EQ(run.Run(), "new\n");
  EXPECT_EQ(run.interpreter.labels().Count(), 0);
}

TEST_F(Link, MissingLabelInNewProgramStartsItFromTheTop) {
  WriteFile("NEXT.PIX", "T:first\r\n");
  LessonRun run("L:NEXT,gone\r\n", {}, 32767, Base());
  EXPECT_EQ(run.Run(), "\nerror, label gone not found\nfirst\n");
}

TEST_F(Link, CommaWithoutLabelReportsLable) {
  WriteFile("NEXT.PIX", "T:first\r\n");
  LessonRun run("L:NEXT,\r\n", {' '}, 32767, Base());
  EXPECT_EQ(run.Run(), ErrorReport("lable", "L:NEXT,") + "\nfirst\n");
}

TEST_F(Link, FailuresEndTheRunAfterTheirReport) {
  WriteFile("EMPTY.PIX", "");
  WriteFile("BIG.PIX", std::string(99, 'x'));
  struct Case {
    std::string statement;
    const char* word;
  };
  // H alone is not the plain form: LH looks for fits.PIX, which does not exist; a name
  // that leaves the lesson's directory is not looked for.
  WriteFile("fits.PIL", "T:" + std::string(95, 'y'));
  for (const Case& c :
       {Case{"L:NONE", "link"}, Case{"L:EMPTY", "link"}, Case{"LH:fits", "link"},
        Case{"L:BIG", "Pgm length"},
        Case{"L:../" + dir.path().substr(dir.path().rfind('/') + 1) + "/BIG", "link"}}) {
    LessonRun run(c.statement + "\r\nT:no\r\n", {' '}, 99, Base());
    EXPECT_EQ(run.Run(), ErrorReport(c.word, c.statement) + "\n") << c.statement;
  }
  // A file one byte below the limit loads.
  LessonRun fits("LHJ:fits\r\n", {}, 99, Base());
  EXPECT_EQ(fits.Run(), std::string(95, 'y') + "\n");
}

}  // namespace
}  // namespace pixrun

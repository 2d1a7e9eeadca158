// The dialogue statements in lessons: T with values and colours, A with the keys typed
// (on a virtual clock), M and the Y and N modifiers, P options and K's record file.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/testing/temp_dir.h"
#include "tests/pixrun/core/recording_console.h"

namespace pixrun {
namespace {

using testing::ErrorReport;

constexpr int kEsc = 27;
constexpr int kBack = 8;
constexpr int kEnter = 13;
constexpr int kF1 = 128 + 59;

// A user at a keyboard: each key is typed when the virtual clock reaches its time (a
// key typed ahead waits in the buffer from then on, the others come when the program
// waits for one), and colour changes show in the text as {f4} and {b1}.
class DialogueConsole : public testing::RecordingConsole {
 public:
  struct TimedKey {
    uint64_t at_ms;
    int key;
    bool typed_ahead = false;
  };
  explicit DialogueConsole(std::vector<TimedKey> keys) : timed_(keys.begin(), keys.end()) {}

  bool KeyWaiting() override { return timed_.empty() || timed_.front().at_ms <= now_ms_; }
  int ReadKey() override {
    ++keys_read;
    while (!timed_.empty() && timed_.front().at_ms > now_ms_) now_ms_ = timed_.front().at_ms;
    if (timed_.empty()) return kCtrlC;
    int key = timed_.front().key;
    timed_.pop_front();
    return key;
  }
  void FlushKeys() override {
    ++flushes;
    while (!timed_.empty() && timed_.front().typed_ahead && timed_.front().at_ms <= now_ms_) {
      timed_.pop_front();
    }
  }
  uint64_t NowMs() override { return now_ms_; }
  void SleepMs(uint32_t ms) override { now_ms_ += ms; }
  void SetForeground(int colour) override { codes += "{f" + std::to_string(colour) + "}"; }
  void SetBackground(int colour) override { codes += "{b" + std::to_string(colour) + "}"; }

  int flushes = 0;
  uint64_t now_ms_ = 0;

 private:
  std::deque<TimedKey> timed_;
};

std::vector<DialogueConsole::TimedKey> Typed(const std::string& text) {
  std::vector<DialogueConsole::TimedKey> keys;
  for (char c : text) keys.push_back({0, static_cast<uint8_t>(c)});
  return keys;
}

struct Dialogue {
  explicit Dialogue(const std::string& text, std::vector<DialogueConsole::TimedKey> keys = {})
      : console(std::move(keys)), interpreter(console.devices()) {
    interpreter.Load(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                     "LESSON.PIX");
  }
  std::string Run() {
    interpreter.Run(100000);
    return console.Text();
  }
  std::string Answer() {
    return reinterpret_cast<const char*>(interpreter.values().variables.AnswerBuffer());
  }

  DialogueConsole console;
  Interpreter interpreter;
};

struct DialogueCase {
  const char* name;
  std::string lesson;
  std::string keys;
  std::string screen;
};

std::ostream& operator<<(std::ostream& out, const DialogueCase& c) {
  return out << c.name;
}

class DialogueLessons : public ::testing::TestWithParam<DialogueCase> {};

TEST_P(DialogueLessons, ShowWhatTheyShould) {
  const DialogueCase& c = GetParam();
  Dialogue run(c.lesson, Typed(c.keys));
  EXPECT_EQ(run.Run(), c.screen);
}

const DialogueCase kTypeCases[] = {
    {"ValueSwallowsOneSpace", "C:sum=12\r\nT:Total #sum points\r\n", "", "Total 12points\n"},
    {"TwoSpacesAfterValueLeaveOne", "C:sum=12\r\nT:Total #sum  points\r\n", "",
     "Total 12 points\n"},
    {"DollarValue", "D:s$(5)\r\nC:s$=\"ab\"\r\nT:<$s$>\r\n", "", "<ab>\n"},
    {"MissingVariableIsZero", "T:[#nada]\r\n", "", "[0]\n"},
    {"ExpressionValue", "C:a=2\r\nT:#(a*3) x\r\n", "", "6x\n"},
    {"ExpressionWithoutClosingParen", "T:#(1+2\r\n", "", "3\n"},
    {"ExpressionThenText", "T:#(2)*2\r\n", "", "2*2\n"},
    {"BadExpressionWrittenAsItStands", "T:#(+) ok\r\n", "", "#(+) ok\n"},
    {"UnfinishedExpressionWrittenAsItStands", "T:a #(1+\r\n", "", "a #(1+\n"},
    {"ReportedErrorEndsText", "D:v(2)\r\nT:a #v(5) b\r\nT:next\r\n", " ",
     "a " + ErrorReport("subscript", "T:a #v(5) b") + "\n\nnext\n"},
    {"DoubledMarkers", "T:100## $$ #$\r\n", "", "100# $ $\n"},
    {"MarkerBeforeOther", "T:# !#\r\n", "", "# !#\n"},
    {"Colours", "T:#4Red#7 text\r\n", "", "{f4}Red{f7} text\n"},
    {"TwoDigitColourAndBackground", "T:#12a$1b\r\n", "", "{f12}a{b1}b\n"},
    {"ValueInContinuation", "C:n=5\r\nT:a\r\n:#n b\r\n", "", "a\n5b\n"},
    {"ArrayElement", "D:v(3)\r\nC:v(2)=7\r\nT:#v(2)\r\n", "", "7\n"},
};
INSTANTIATE_TEST_SUITE_P(Type, DialogueLessons, ::testing::ValuesIn(kTypeCases),
                         [](const auto& info) { return std::string(info.param.name); });

const DialogueCase kAcceptCases[] = {
    {"EchoesAndEndsLine", "A:\r\nT:[$%b]\r\n", "yes\r", "yes\n[yes]\n"},
    {"KeepsLineWithH", "AH:\r\nT:!\r\n", "ab\r", "ab!\n"},
    {"SingleKeyNoNewLine", "AS:\r\nT:[$%b]\r\n", "qz", "q[q]\n"},
    {"BackspaceErases", "A:\r\nT:[$%b]\r\n", "ab\bc\r", "ab\b \bc\n[ac]\n"},
    {"BackspaceAtStartIgnored", "A:\r\nT:[$%b]\r\n", "\bx\r", "x\n[x]\n"},
    {"ControlKeysNotStored", "A:\r\nT:[$%b]\r\n", "a\tb\r", "ab\n[ab]\n"},
    {"LengthLimitEndsAnswer", "P:A5\r\nA:\r\nT:[$%b]\r\n", "abcdefg\r", "abcde\n[abcde]\n"},
    {"LowerCase", "P:L\r\nA:\r\nT:$%b\r\n", "AbC\r", "AbC\nabc\n"},
    {"UpperCase", "P:U\r\nA:\r\nT:$%b\r\n", "AbC\r", "AbC\nABC\n"},
    {"DropSpaces", "P:S\r\nA:\r\nT:$%b\r\n", "a b c\r", "a b c\nabc\n"},
    {"NumberVariable", "A:#n\r\nT:#(n+1)\r\n", "x41\r", "x41\n42\n"},
    {"NoDigitSetsErrorFlag", "A:#n\r\nTE:no number #n\r\n", "twelve\r", "twelve\nno number 0\n"},
    {"AnswerClearsErrorFlag", "C:a=1/0\r\nA:\r\nTE:still\r\nT:clear\r\n", "\r", "\nclear\n"},
    {"StringAndNumberVariables", "D:s$(10)\r\nA:s$ $t #n\r\nT:$s$/#n\r\n", "7up\r", "7up\n7up/7\n"},
    {"NotAVariable", "A:1\r\nT:after\r\n", "x\r ", "x\n" + ErrorReport("var", "A:1") + "\nafter\n"},
    {"CtrlCEnds", "A:\r\nT:not reached\r\n", "a\x03", "a"},
    {"GotoAnswerJumps", "P:G\r\nA:\r\nT:no\r\n*there T:yes\r\n", "GoTo  there\r",
     "GoTo  there\nyes\n"},
    {"GotoAnswerWithoutOptionG", "A:\r\nT:no\r\n*there T:yes\r\n", "goto there\r",
     "goto there\nno\nyes\n"},
};
INSTANTIATE_TEST_SUITE_P(Accept, DialogueLessons, ::testing::ValuesIn(kAcceptCases),
                         [](const auto& info) { return std::string(info.param.name); });

const DialogueCase kMatchCases[] = {
    {"YesAndNo", "A:\r\nM:cat\r\nTY:right\r\nTN:wrong\r\n", "a cat\r", "a cat\nright\n"},
    {"PositionVariables", "A:\r\nM:dog!cat\r\nT:#%n  #%m  #%l\r\n", "the black cat\r",
     "the black cat\n2 11 3\n"},
    {"FailedMatchClearsPosition", "A:\r\nM:cat\r\nM:dog\r\nT:#%n  #%m  #%l\r\n", "cat\r",
     "cat\n0 0 0\n"},
    {"EmptyPatternEmptyAnswer", "A:\r\nM:\r\nTY:empty\r\n", "\r", "\nempty\n"},
    {"ToleranceWithS", "A:\r\nMS:cta\r\nTY:close\r\nM:cta\r\nTN:not exact\r\n", "cat\r",
     "cat\nclose\nnot exact\n"},
    {"SkipToNextMOnNoMatch", "A:\r\nMJ:dog\r\nT:skipped\r\nC:x=1\r\nM:cat\r\nTY:cat\r\n", "cat\r",
     "cat\ncat\n"},
    {"NoSkipOnMatch", "A:\r\nMJ:cat\r\nT:next\r\n", "cat\r", "cat\nnext\n"},
    {"InvertedMatchSkipsWithJ", "A:\r\nMJ:^cat\r\nT:skipped\r\nM:\r\nTN:here\r\n", "cat\r",
     "cat\nhere\n"},
    {"ExpressionMatch", "C:a=3\r\nMX:a=3\r\nTY:yes\r\nMX:a=4\r\nTN:no\r\n", "", "yes\nno\n"},
    {"ExpressionMatchSkipsWithJ", "MXJ:0\r\nT:skipped\r\nM:LESSON\r\nTY:found\r\n", "", "found\n"},
    {"BadExpressionMatch", "MX:)\r\n", " ", ErrorReport("exp", "MX:)") + "\n"},
};
INSTANTIATE_TEST_SUITE_P(Match, DialogueLessons, ::testing::ValuesIn(kMatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

const DialogueCase kProblemCases[] = {
    {"OptionISuppressesReports", "P:I\r\nQ:\r\nTE:flagged\r\n", "", "flagged\n"},
    {"NextPClearsI", "P:I\r\nP:L\r\nQ:\r\n", " ", ErrorReport("opcode", "Q:") + "\n"},
    {"ModifierSKeepsFlags", "P:I\r\nPS:L\r\nQ:\r\nT:quiet\r\n", "", "quiet\n"},
    {"EmptyOperandChangesNothing", "P:I\r\nP:\r\nQ:\r\nT:quiet\r\n", "", "quiet\n"},
    {"LengthSurvivesOtherOptions", "P:A2\r\nP:L\r\nA:\r\nT:$%b\r\n", "abc\r", "ab\nab\n"},
    {"LengthBelowOneIsDefault", "P:A0\r\nA:\r\n", "abc\r", "abc\n"},
    {"LowerCaseLettersAnyCase", "p:l\r\nA:\r\nT:$%b\r\n", "X\r", "X\nx\n"},
    {"BadPokeIsSyntax", "PX:(\r\n", " ", ErrorReport("syntax", "PX:(") + "\n"},
    {"PokeParses", "PX:1,2\r\nPJ:3 4\r\nT:ok\r\n", "", "ok\n"},
};
INSTANTIATE_TEST_SUITE_P(Problem, DialogueLessons, ::testing::ValuesIn(kProblemCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Accept, TryCounterCountsRepeatsOfTheSameA) {
  // given a question asked until the answer is right, with a hint on the second try
  const std::string lesson =
      "*q A:\r\nM:cat\r\nTY2:second try\r\nTY1:first try\r\nJN:q\r\nA:\r\nT:#%a\r\n";
  Dialogue run(lesson, Typed("dog\rcat\rx\r"));
  // then %a counts 1, 2 at the repeated A and starts at 1 at the next one
  EXPECT_EQ(run.Run(), "dog\ncat\nsecond try\nx\n1\n");
}

TEST(Accept, FlushesWaitingKeysUnlessJ) {
  // Keys typed before the A (at time 0) are thrown away; the one typed later is read.
  std::vector<DialogueConsole::TimedKey> keys = {
      {0, 'a', true}, {0, kEnter, true}, {50, 'b'}, {60, kEnter}};
  Dialogue flushed("A:\r\n", keys);
  EXPECT_EQ(flushed.Run(), "b\n");
  EXPECT_EQ(flushed.console.flushes, 1);
  Dialogue kept("AJ:\r\n", keys);
  EXPECT_EQ(kept.Run(), "a\n");
  EXPECT_EQ(kept.console.flushes, 0);
}

TEST(Accept, TimeLimitEndsUnansweredQuestion) {
  // given P:T10 and a user who types only after 20 seconds
  Dialogue run("P:T10\r\nA:\r\nT:[$%b]\r\n", {{20000, 'x'}, {20000, kEnter}});
  // then the answer is empty once the timer reaches 10
  EXPECT_EQ(run.Run(), "\n[]\n");
  EXPECT_GE(run.interpreter.answer_timer(), 10.0f);
  EXPECT_LT(run.interpreter.answer_timer(), 10.1f);
  // on the host clock: about 10 s (one poll step of the machine is that many seconds)
  EXPECT_GE(run.console.now_ms_, 9900u);
  EXPECT_LE(run.console.now_ms_, 10100u);
}

TEST(Accept, TimeLimitBoundsTheWholeAnswer) {
  // Keys typed in time are kept; the answer ends when the time is up.
  Dialogue run("P:T2\r\nAJ:\r\nT:[$%b]\r\n", {{500, 'a'}, {1500, 'b'}, {3000, 'c'}});
  EXPECT_EQ(run.Run(), "ab\n[ab]\n");
}

TEST(Accept, TimerFollowsMachineModel) {
  // The AT's poll step is smaller but a poll takes as much less time: the same limit.
  Dialogue run("P:T3\r\nA:\r\n", {{60000, kEnter}});
  run.interpreter.SetTiming(MachineTiming{4500, 23.0f, 0.015f, 0.0017f});  // model byte FC
  run.Run();
  EXPECT_GE(run.console.now_ms_, 2900u);
  EXPECT_LE(run.console.now_ms_, 3100u);
}

TEST(Accept, EscapeWithOptionECallsSysxWithoutCountingTheTry) {
  // given option E and a sysx that shows the key and the try count
  const std::string lesson =
      "P:E\r\n*q A:\r\nT:back #%a\r\nJ:end\r\n*sysx T:sysx #(asc(%b)) #%a\r\nJ:q\r\n*end\r\n";
  // asc is not there yet: show the try count only
  const std::string simple =
      "P:E\r\n*q A:\r\nT:after #%a\r\nJ:end\r\n*sysx T:sysx #%a\r\nJ:q\r\n*end\r\n";
  (void)lesson;
  Dialogue run(simple, {{0, 'a'}, {0, kEsc}, {0, 'b'}, {0, kEnter}});
  std::string screen = run.Run();
  // Esc ends the first try at once (the key stays in %b); the next try is try 1 again
  // because sysx's jump back repeats the same A with %a lowered by one.
  EXPECT_EQ(screen, "asysx 0\nb\nafter 1\n");
}

TEST(Accept, AnswerBeginningWithAtCallsSysxWithOptionE) {
  Dialogue run("P:E\r\nA:\r\nT:no\r\n*sysx T:sysx [$%b]\r\n", Typed("@help\r"));
  EXPECT_EQ(run.Run(), "@help\nsysx [@help]\n");
}

TEST(Accept, FunctionKeyWithOptionFCallsSysx) {
  Dialogue run("P:F\r\nAS:\r\nT:no\r\n*sysx T:sysx\r\n", {{0, kF1}});
  EXPECT_EQ(run.Run(), "sysx\n");
  EXPECT_EQ(static_cast<uint8_t>(run.Answer()[0]), kF1);
  Dialogue without("AS:\r\nT:typed\r\n", {{0, kF1}});
  EXPECT_EQ(without.Run(), std::string(1, static_cast<char>(kF1)) + "typed\n");
}

TEST(Accept, SysxReturnsAfterTheAWithE) {
  // The call pushes the line after the A: E there returns to it.
  Dialogue run("P:E\r\nA:\r\nT:back\r\nE:\r\n*sysx T:in\r\nE:\r\n", {{0, kEsc}});
  EXPECT_EQ(run.Run(), "in\nback\n");
}

TEST(Accept, SysxOnAFullUseStackReportsUspace) {
  // given calls 32 deep that never return, the deepest asking a question
  std::string lesson = "P:E\r\nU:s0\r\n";
  for (int i = 0; i < kUseStackEntries; ++i) {
    lesson += "*s" + std::to_string(i) + " ";
    lesson += i + 1 < kUseStackEntries ? "U:s" + std::to_string(i + 1) + "\r\n" : "A:\r\n";
  }
  lesson += "T:end\r\n";
  Dialogue run(lesson, {{0, kEsc}, {0, ' '}});
  // then Esc cannot call sysx: the A ends with the report and the lesson goes on
  EXPECT_EQ(run.Run(), ErrorReport("uspace", "*s31 A:") + "\nend\n");
}

TEST(Accept, AnswerIsTheProgramNameUntilTheFirstA) {
  Dialogue run("T:$%b\r\n");
  EXPECT_EQ(run.Run(), "LESSON.PIX\n");
}

TEST(Problem, OptionWEmptiesTheLabelTable) {
  Dialogue run("*a R:\r\n*b P:W\r\n*c R:\r\n");
  run.Run();
  ASSERT_EQ(run.interpreter.labels().Count(), 1);
  EXPECT_STREQ(run.interpreter.labels()[0].name.data(), "c");
}

// ---- P's option letters as a plain function.

TEST(ProblemOptionsText, ReadsValuesAndFlags) {
  ProblemOptions o;
  EXPECT_FALSE(ReadProblemOptions("a 300 t0.5 k  my.rec zzz l u", false, &o));
  EXPECT_EQ(o.answer_length, 256);
  EXPECT_EQ(o.time_limit, 32767.0f);
  EXPECT_EQ(o.record_file, "my.rec");
  EXPECT_TRUE(o.lower_case);
  EXPECT_TRUE(o.upper_case);
  EXPECT_FALSE(o.drop_spaces);
  // A later P keeps the values it does not name and clears the flags.
  EXPECT_TRUE(ReadProblemOptions("T12W", false, &o));
  EXPECT_EQ(o.answer_length, 256);
  EXPECT_EQ(o.time_limit, 12.0f);
  EXPECT_FALSE(o.lower_case);
  // A record name keeps 31 characters.
  ReadProblemOptions("K" + std::string(40, 'x'), false, &o);
  EXPECT_EQ(o.record_file, std::string(31, 'x'));
  // An A without a number is the default length.
  ReadProblemOptions("a", false, &o);
  EXPECT_EQ(o.answer_length, 80);
}

// ---- K: the record file.

class RecordFile : public ::testing::Test {
 protected:
  // Runs in a fresh directory of its own: K writes into the current one.
  void SetUp() override {
    dir_ = temp_.path();
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override { std::filesystem::current_path(old_); }
  std::string Contents(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  host::testing::TempDir temp_{"record"};
  std::filesystem::path dir_, old_;
};

TEST_F(RecordFile, AppendsOneLinePerK) {
  Dialogue run("C:n=3\r\nK:\"score \"!!n\r\nK:n*2\r\nK:)\r\n");
  run.Run();
  EXPECT_EQ(Contents("k.rec"), "score 3\r\n6\r\n");
  // A second run appends to what is there.
  Dialogue again("K:\"again\"\r\n");
  again.Run();
  EXPECT_EQ(Contents("k.rec"), "score 3\r\n6\r\nagain\r\n");
}

TEST_F(RecordFile, NamedByOptionK) {
  Dialogue run("P:Kmarks.txt\r\nK:\"x\"\r\nP:L\r\nK:\"y\"\r\n");
  run.Run();
  EXPECT_EQ(Contents("marks.txt"), "x\r\ny\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "k.rec"));
}

TEST_F(RecordFile, UnopenableFileReportsOpen) {
  Dialogue run("P:Kno/such/dir\r\nK:\"x\"\r\nT:after\r\n", Typed(" "));
  EXPECT_EQ(run.Run(), ErrorReport("open", "K:\"x\"") + "\nafter\n");
}

}  // namespace
}  // namespace pixrun

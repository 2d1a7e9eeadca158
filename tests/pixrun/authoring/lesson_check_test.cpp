// The lesson checker: one small faulty lesson per mistake it must find, the lessons that
// ship (nothing found), and its agreement with real runs: what it calls an unknown
// statement or a missing label is what a run stops at, and a lesson it passes never
// stops with "label not found" or "opcode".
#include "pixrun/authoring/lesson_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/testing/temp_dir.h"
#include "pixrun/authoring/lesson_text.h"
#include "tests/pixrun/core/recording_console.h"

namespace pixrun {
namespace {

namespace fs = std::filesystem;
using Severity = Finding::Severity;

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

std::vector<Finding> Check(const std::string& text, const std::string& dir = "") {
  return CheckLesson(Bytes(text), dir);
}

std::string Describe(const std::vector<Finding>& findings) {
  std::string out;
  for (const Finding& f : findings) out += FormatFinding("L.PIL", f) + "\n";
  return out;
}

struct FaultCase {
  const char* name;
  std::string lesson;
  int line;
  Severity severity;
  std::string says;       // part of the message
  std::string run_shows;  // what a run of it writes, when a run stops at it ("" : not run)
};

std::ostream& operator<<(std::ostream& out, const FaultCase& c) {
  return out << c.name;
}

const std::string kLongLine = "T:" + std::string(300, 'x');

// A jump to the last of `count` labelled lines.
std::string ManyLabels(int count) {
  std::string text = "J:l" + std::to_string(count) + "\r\n";
  for (int i = 1; i <= count; ++i) text += "*l" + std::to_string(i) + " R:\r\n";
  return text;
}

const FaultCase kFaultCases[] = {
    {"JumpToUndefinedLabel", "T:a\r\nJ:nowhere\r\nT:b\r\n", 2, Severity::Error,
     "no line defines the label *nowhere", "label nowher not found"},
    {"UseOfUndefinedLabel", "U:sub\r\nE:\r\n", 1, Severity::Error,
     "U: no line defines the label *sub", "label sub not found"},
    {"EndJumpingToUndefinedLabel", "U:s\r\nE:\r\n*s E:gone\r\n", 3, Severity::Error,
     "E: no line defines the label *gone", "label gone not found"},
    {"JumpWithoutLabel", "J:\r\n", 1, Severity::Error, "no label after the colon", "lable error"},
    {"LabelDefinedTwice", "J:a\r\n*a T:x\r\n*a T:y\r\n", 3, Severity::Error,
     "*a is defined twice (line 2)", ""},
    {"LabelsAlikeInTheirFirstSixCharacters", "*answer1 T:x\r\n*answer2 T:y\r\n", 2, Severity::Error,
     "*answer1 (line 1) and *answer2 are one label", ""},
    {"UnknownStatementLetter", "T:a\r\nQ:x\r\n", 2, Severity::Error, "\"Q\" is no statement",
     "opcode error"},
    {"UnknownModifier", "TZ:x\r\n", 1, Severity::Error, "\"Z\" is no modifier of T",
     "op code error"},
    {"StatementLetterWithoutColon", "T hello\r\n", 1, Severity::Error,
     "\" \" stands where the \":\" of the statement T should", "op code error"},
    {"UnknownGraphicsSubCommand", "TS:m4\r\nG:c1;q5;d10,10\r\n", 2, Severity::Error,
     "G: \"q\" is no sub-command", ""},
    {"GraphicsSubCommandWithoutItsArguments", "G:c1;d10\r\n", 1, Severity::Error,
     "G: the arguments of \"d\" do not parse: \"d10\"", ""},
    {"UnknownScreenSubCommand", "TS:f3;k1\r\n", 1, Severity::Error, "TS: \"k\" is no sub-command",
     "syntax error"},
    {"UnknownScreenSubCommandAfterANumber", "TS:g1,2 K1\r\n", 1, Severity::Error,
     "TS: \"K\" is no sub-command", "syntax error"},
    {"ScreenMoveThatIsNone", "TS:w u x\r\n", 1, Severity::Error,
     "TS: the moves of w are u, d, l and r: \"x\" is none", "stntax error"},
    {"UnknownCharacterCell", "TS:m4\r\nN:\x80////////\r\n........xx\r\n", 3, Severity::Error,
     "N: the definition does not parse", "syntax error"},
    {"BadSoundOperand", "S:440,(2\r\n", 1, Severity::Error, "S:", "error"},
    {"ExpressionWithoutItsParenthesis", "C:a=(1+2\r\n", 1, Severity::Error,
     "(pixrun reports \"paren\" there)", "paren error"},
    {"ConditionThatDoesNotParse", "T(1+):x\r\n", 1, Severity::Error,
     "the condition \"(1+):x\" does not parse", "exp error"},
    {"StringWithoutItsEnd", "D:a$(9)\r\nC:a$=\"abc\r\n", 2, Severity::Error,
     "C: the string \"abc has no closing quote", "quote error"},
    {"RecordOfABadExpression", "K:\"a\"!!(\r\n", 1, Severity::Error,
     "K: the expression \"\"a\"!!(\" does not parse", ""},
    {"AnswerIntoANumber", "A:3\r\n", 1, Severity::Error, "A: \"3\"", "var error"},
    {"LineLongerThanTheLoaderTakes", kLongLine + "\r\n", 1, Severity::Error,
     "longer than the 258 characters", ""},
    {"SubroutineWithoutEnd", "U:sub\r\nE:\r\n*sub T:x\r\n", 3, Severity::Error,
     "*sub (U at line 1) never reaches an E: the run goes on to the end", ""},
    {"SubroutineThatOnlyLoops", "U:sub\r\nE:\r\n*sub T:x\r\nJ:sub\r\n", 3, Severity::Error,
     "never reaches an E: its lines loop", ""},
    {"SubroutineRunningIntoTheNext", "U:a\r\nU:b\r\nE:\r\n*a T:a\r\n*b T:b\r\nE:\r\n", 4,
     Severity::Warning, "*a has no E before the subroutine *b (line 5)", ""},
    {"CommaBetweenAssignments", "C:a=1,b=2\r\n", 1, Severity::Warning,
     "\",b=2\" after the operand is never read (assignments are separated by \";\")", ""},
    {"ContinuationAfterAnotherStatement", "C:a=1\r\n:more text\r\n", 2, Severity::Warning,
     "goes on with a T statement only", ""},
    {"SysxCalledButNotDefined", "P:E\r\nA:\r\n", 1, Severity::Error,
     "call the subroutine *sysx, which no line defines", ""},
    {"JumpToNoSpecialPlace", "J:@z\r\n", 1, Severity::Warning, "\"@z\" names no jump", ""},
    {"JumpToAnAtAlone", "J:@\r\n", 1, Severity::Warning, "J: \"@\" names no jump", ""},
    {"MachineCode", "D:m$(4)\r\nV:m$\r\n", 2, Severity::Warning, "machine code cannot run here",
     "machine code error"},
    {"NameThatIsNoFunction", "D:a(3)\r\nC:x=a(1)+val(2)+dec(1,2)\r\n", 2, Severity::Warning,
     "\"val(\": val is no function of pixrun and no D dimensions it", "subscript error"},
    {"NeverRuns", "TYN:x\r\n", 1, Severity::Warning, "Y and N together", ""},
    {"StatementRightAfterALabel", "T:a\r\n*my_label T:x\r\n", 2, Severity::Error,
     "a label is letters and digits only: this one is *my", "op code error"},
    {"ComputedJumpToUndefinedLabel", "X:\"J:\"!!\"nowhere\"\r\n", 1, Severity::Error,
     "X computes \"J:nowhere\": no line defines the label *nowhere", "label nowher not found"},
    {"ComputedUnknownStatement", "X:\"Q:x\"\r\n", 1, Severity::Error,
     "X computes \"Q:x\": \"Q\" is no statement", "opcode error"},
    {"MoreLabelsThanTheTableKeeps", ManyLabels(220), 221, Severity::Error,
     "the label table is full here: pixrun keeps 219 labelled lines", "lspace error"},
    {"ComputedUseWithoutLabel", "X:\"U:\"\r\n", 1, Severity::Error,
     "X computes \"U:\": no label after its colon", "lable error"},
};

// Lessons with nothing to find, some of them close to a mistake.
struct CleanCase {
  const char* name;
  std::string lesson;
};

std::ostream& operator<<(std::ostream& out, const CleanCase& c) {
  return out << c.name;
}

const CleanCase kCleanCases[] = {
    {"GraphicsArgumentsInParentheses", "TS:m4\r\nC:a=3\r\nG:c(1);d(a*2),(a+1);g (a),2\r\n"},
    {"ComputedJumpToALabel", "X:\"J:\"!!\"here\"\r\n*here E:\r\n"},
    // What a computed line of variables does is the run's business.
    {"ComputedLineOfVariables", "D:l$(9)\r\nC:l$=\"nowhere\"\r\nX:\"J:\"!!l$\r\n"},
    {"AsManyLabelsAsTheTableKeeps", ManyLabels(219)},
    {"LabelsOfAnyCaseAndSpacing", "J:HERE\r\n  *Here   T:x\r\nJ:*here\r\n"},
};

class CleanLessons : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanLessons, HaveNothingToFind) {
  std::vector<Finding> findings = Check(GetParam().lesson);
  EXPECT_TRUE(findings.empty()) << Describe(findings);
}

INSTANTIATE_TEST_SUITE_P(Checker, CleanLessons, ::testing::ValuesIn(kCleanCases),
                         [](const ::testing::TestParamInfo<CleanCase>& info) {
                           return std::string(info.param.name);
                         });

class FaultyLessons : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultyLessons, AreFoundOnTheirLine) {
  const FaultCase& c = GetParam();
  std::vector<Finding> findings = Check(c.lesson);
  ASSERT_FALSE(findings.empty()) << "nothing found";
  bool found = false;
  for (const Finding& f : findings) {
    found = found || (f.line == c.line && f.severity == c.severity &&
                      f.message.find(c.says) != std::string::npos);
  }
  EXPECT_TRUE(found) << Describe(findings);
  EXPECT_EQ(HasErrors(findings), c.severity == Severity::Error) << Describe(findings);
}

INSTANTIATE_TEST_SUITE_P(Checker, FaultyLessons, ::testing::ValuesIn(kFaultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                           return std::string(info.param.name);
                         });

// The checker says what a run would: the run of each faulty lesson that a run stops at
// shows the report.
TEST(FaultyLessonsRun, StopWhereTheCheckerSaid) {
  for (const FaultCase& c : kFaultCases) {
    if (c.run_shows.empty()) continue;
    testing::LessonRun run(c.lesson, std::vector<int>(8, 13));
    EXPECT_NE(run.Run(2000).find(c.run_shows), std::string::npos) << c.name;
  }
}

std::vector<fs::path> LessonsIn(const fs::path& dir) {
  std::vector<fs::path> lessons;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() == ".PIL") lessons.push_back(entry.path());
  }
  std::sort(lessons.begin(), lessons.end());
  return lessons;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ShippedLessons, HaveNothingToFind) {
  std::vector<fs::path> lessons = LessonsIn(fs::path(TEST_SOURCE_DIR) / "lessons");
  ASSERT_GE(lessons.size(), 2u);
  for (const fs::path& lesson : lessons) {
    // As the build packs it.
    std::vector<uint8_t> text = Bytes(ReadAll(lesson));
    PrepareLessonText(text, false);
    std::vector<Finding> findings = CheckLesson(text, lesson.parent_path().string());
    EXPECT_TRUE(findings.empty()) << lesson << "\n" << Describe(findings);
  }
}

// Every lesson of the tests and of the shipped ones that the checker passes runs without
// a missing label and without an unknown statement (whatever keys are typed at it).
TEST(PassedLessons, NeverStopAtAMissingLabelOrAnUnknownStatement) {
  std::vector<fs::path> lessons = LessonsIn(fs::path(TEST_SOURCE_DIR) / "lessons");
  std::vector<fs::path> tests = LessonsIn(fs::path(TEST_SOURCE_DIR) / "tests/pixrun/lessons");
  lessons.insert(lessons.end(), tests.begin(), tests.end());
  // The record files and whatever else the lessons write go to a folder of the test's.
  host::testing::TempDir dir("passed");
  int passed = 0;
  for (const fs::path& lesson : lessons) {
    std::string text = ReadAll(lesson);
    if (HasErrors(Check(text, lesson.parent_path().string()))) continue;
    ++passed;
    for (int key : {13, int(' '), int('y'), int('1')}) {
      testing::LessonRun run(text, std::vector<int>(400, key), 32767, dir.path() + "/");
      std::string screen = run.Run(200000);
      EXPECT_EQ(screen.find("not found"), std::string::npos) << lesson;
      EXPECT_EQ(screen.find("opcode"), std::string::npos) << lesson;
    }
  }
  EXPECT_GE(passed, 4);
}

// The modifiers the checker knows are those the statement head takes: for every
// character after R, the checker finds an error exactly when a run reports "op code".
TEST(Modifiers, AreThoseTheStatementHeadTakes) {
  for (int c = 33; c < 127; ++c) {
    if (c == ':' || c == '(') continue;
    std::string lesson = std::string("R") + char(c) + ":x\r\n";
    testing::LessonRun run(lesson, {' '});
    // The digits and Y, C, E test flags: set them all so the statement's head is read.
    run.interpreter.set_match_flag(true);
    bool run_reports = run.Run().find("op code") != std::string::npos;
    EXPECT_EQ(HasErrors(Check(lesson)), run_reports) << "modifier " << char(c);
  }
}

class ChainedLessons : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_.File(name), std::ios::binary) << text;
  }
  host::testing::TempDir dir_{"check"};
};

TEST_F(ChainedLessons, LabelIsLookedUpInTheLessonChainedTo) {
  Write("NEXT.PIL", "T:next\r\n*start T:here\r\n");
  EXPECT_TRUE(Check("LHJ:next,start\r\n", dir_.path()).empty());
  // A .PIX not packed yet is checked in its source.
  EXPECT_TRUE(Check("L:next,start\r\n", dir_.path()).empty());
  std::vector<Finding> findings = Check("LHJ:next,begin\r\n", dir_.path());
  ASSERT_EQ(findings.size(), 1u) << Describe(findings);
  EXPECT_EQ(findings[0].severity, Severity::Error);
  EXPECT_NE(findings[0].message.find("no line of next.PIL defines the label *begin"),
            std::string::npos);
}

TEST_F(ChainedLessons, MissingOrRefusedFiles) {
  std::vector<Finding> missing = Check("L:other\r\n", dir_.path());
  ASSERT_EQ(missing.size(), 1u) << Describe(missing);
  EXPECT_EQ(missing[0].severity, Severity::Warning);
  EXPECT_NE(missing[0].message.find("other.PIX is not in the folder the lesson runs in"),
            std::string::npos);
  std::vector<Finding> refused = Check("L:../other\r\n", dir_.path());
  ASSERT_EQ(refused.size(), 1u) << Describe(refused);
  EXPECT_EQ(refused[0].severity, Severity::Error);
}

// The checker reads a chained lesson as pixrun opens it: a link out of the folder (to a
// lesson outside, or to a folder outside) is no lesson beside this one.
TEST_F(ChainedLessons, LinksOutOfTheFolderAreNotFollowed) {
  host::testing::TempDir outside("outside");
  std::ofstream(outside.File("OUT.PIL"), std::ios::binary) << "*start T:outside\r\n";
  std::filesystem::create_symlink(outside.File("OUT.PIL"), dir_.File("OUT.PIL"));
  std::filesystem::create_symlink(outside.path(), dir_.File("far"));
  for (const char* line : {"LHJ:out,start\r\n", "L:out,start\r\n", "LHJ:far/out,start\r\n"}) {
    std::vector<Finding> findings = Check(line, dir_.path());
    ASSERT_EQ(findings.size(), 1u) << line << Describe(findings);
    EXPECT_NE(findings[0].message.find("is not in the folder the lesson runs in"),
              std::string::npos)
        << line;
  }
}

TEST(Findings, ComeInLineOrderAndNameTheLineAsAnEditorCountsIt) {
  // LF alone, blank lines and a label search: the editor's lines count.
  std::vector<Finding> findings = Check("J:b\n\n\nQ:x\r\n*a T:a\r\n*a T:b\r\n");
  ASSERT_EQ(findings.size(), 3u) << Describe(findings);
  EXPECT_EQ(FormatFinding("L.PIL", findings[0]),
            "L.PIL:1: error: J: no line defines the label *b (pixrun stops with \"label b not "
            "found\")");
  EXPECT_EQ(findings[1].line, 4);
  EXPECT_EQ(findings[2].line, 6);
}

}  // namespace
}  // namespace pixrun

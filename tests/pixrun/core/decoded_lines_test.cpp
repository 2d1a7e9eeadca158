// Lines decoded once run as their text does: each lesson here runs with decoding on and
// off and must write the same screen and leave the same numbers and flags, through loops
// that run their lines many times (heads with modifiers and conditions, jumps, label
// searches), errors in lines that ran before, tokens written into text that was decoded
// from another offset, an emptied label table, and a new program loaded over the old one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/pixrun/core/recording_console.h"

namespace pixrun {
namespace {

using testing::LessonRun;
using testing::RecordingConsole;

struct DecodedCase {
  const char* name;
  std::string lesson;
  std::vector<std::string> numbers;  // variables compared after the run
};

std::ostream& operator<<(std::ostream& out, const DecodedCase& c) {
  return out << c.name;
}

class DecodedLines : public ::testing::TestWithParam<DecodedCase> {};

TEST_P(DecodedLines, RunAsTheirText) {
  const DecodedCase& c = GetParam();
  LessonRun parsed(c.lesson, std::vector<int>(40, ' '));
  parsed.interpreter.DecodeLines(false);
  std::string parsed_screen = parsed.Run();
  LessonRun decoded(c.lesson, std::vector<int>(40, ' '));
  std::string decoded_screen = decoded.Run();
  EXPECT_EQ(decoded_screen, parsed_screen);
  EXPECT_FALSE(decoded_screen.empty());
  EXPECT_EQ(decoded.interpreter.error_flag(), parsed.interpreter.error_flag());
  EXPECT_EQ(decoded.interpreter.program_area(), parsed.interpreter.program_area());
  EXPECT_EQ(decoded.interpreter.direction(), parsed.interpreter.direction());
  EXPECT_EQ(decoded.interpreter.match_flag(), parsed.interpreter.match_flag());
  EXPECT_EQ(decoded.interpreter.last_condition(), parsed.interpreter.last_condition());
  EXPECT_EQ(decoded.interpreter.steps(), parsed.interpreter.steps());
  for (const std::string& name : c.numbers) {
    EXPECT_EQ(decoded.interpreter.NumberNamed(name), parsed.interpreter.NumberNamed(name)) << name;
  }
}

// A loop over 221 labelled lines: the last two find the label table full ("lspace").
std::string LabelTableOverflow() {
  std::string lesson = "C:k=0\r\n*top C:k=k+1\r\n";
  for (int i = 0; i < 220; ++i) lesson += "*l" + std::to_string(i) + " C:x=x+1\r\n";
  return lesson + "J(k<3):top\r\nT:#x #k\r\n";
}

const DecodedCase kDecodedCases[] = {
    {"CountingLoop",
     "C:i=0;sum=0\r\n*lp C:i=i+1;sum=sum+i*2-1\r\nJ(i<50):lp\r\nT:#i #sum\r\n",
     {"i", "sum"}},
    {"AllOperators",
     "C:i=0\r\n*lp C:a=(i*3+1)/2-i%4;b=-a;c=^(i>5)&(i<>7)!(i=9);d=i<=3;e=i>=8\r\n"
     "T:#a #b #c #d #e\r\nC:i=i+1\r\nJ(i<12):lp\r\n",
     {"a", "b", "c", "d", "e"}},
    {"StringsJoinedAndCompared",
     "D:s$(40)\r\nC:i=0\r\n*lp C:s$=\"ab\"!!\"cd\"!!s$(1,i)\r\nT:[$s$] #(s$=\"abcd\") "
     "#(s$<\"abd\")\r\n"
     "C:i=i+1\r\nJ(i<5):lp\r\n",
     {"i"}},
    {"SystemNumbersAndTries",
     "C:%b=\"the black cat\"\r\nC:i=0\r\n*lp M:dog!cat\r\nC:n=%n+%m+%l+%x+%a;i=i+1\r\n"
     "T:#n\r\nJ(i<3):lp\r\n",
     {"n"}},
    {"VariableCreatedInTheLineItself",
     "C:i=0\r\n*lp C:total=total+later;later=i\r\nC:i=i+1\r\nJ(i<4):lp\r\nT:#total\r\n",
     {"total", "later"}},
    {"DivisionByZeroAndTextsWithoutDigitsSetTheErrorFlag",
     "C:i=0\r\n*lp A:\r\nC:a=1/(i-2);b=\"x\"+1\r\nTE:error #i\r\nC:i=i+1\r\nJ(i<4):lp\r\n",
     {"a", "b"}},
    {"ErrorInALineThatRanBefore",
     "D:s$(5000)\r\nC:s$=\"x\"\r\nC:i=0\r\n*lp C:s$=s$!!s$!!\"y\";i=i+1\r\nT:#i #(len(s$))\r\n"
     "J(i<14):lp\r\n",
     {"i"}},
    {"ErrorCutsALineWhoseLaterExpressionRanBefore",
     "C:i=0\r\n*lp C:j=i;k=(i<3)*2+(i>2)*(1+;m=i*2\r\nT:#j #k #m\r\nC:i=i+1\r\nJ(i<5):lp\r\n",
     {"j", "k", "m"}},
    {"ConditionsSubscriptsAndFunctions",
     "D:a(10)\r\nC:i=0\r\n*lp C:a(i)=i*i\r\nT(a(i)>10):#(a(i)) #(abs(-i))\r\nC:i=i+1\r\n"
     "J(i<=10):lp\r\n",
     {"i"}},
    {"TypedValuesAndColours",
     "C:i=0\r\n*lp T:#4Line #i of #(i*2)## $7end\r\nC:i=i+1\r\nJ(i<4):lp\r\n",
     {"i"}},
    {"ModifierTestsFlagsAndDirection",
     "C:i=0\r\n*lp C:%b=\"maybe\"\r\nM(i<2):maybe\r\nTY:yes #i\r\nTN:no #i\r\n"
     "T(i=1):one\r\nTC:condition held #i\r\nTE:error flag #i\r\nT2:tries #i\r\n"
     "TPR:p and r #i\r\ntyo:lower case #i\r\nTIY:in then yes\r\nTNHI:no then in\r\n"
     "C(i=2):x=1/0\r\nC:i=i+1\r\nJ(i<4):lp\r\n",
     {"i"}},
    {"ContinuationsAndSkipsToMAndP",
     "C:i=0\r\n*lp T:first #i\r\n:continued\r\nC:x=1\r\n:no T before\r\nJ(i=1):@m\r\n"
     "T:not skipped #i\r\nM:x\r\nT:after m #i\r\nJ(i=2):@p\r\nT:not skipped #i\r\nP:\r\n"
     "T:after p #i\r\nC:i=i+1\r\nJ(i<4):lp\r\n",
     {"i", "x"}},
    {"CallsSearchesAndMissingLabels",
     "C:i=0\r\n*lp U:sub\r\nJ(i=2):nowhere\r\nU(i=3):*far\r\nC:i=i+1\r\nJ(i<5):lp\r\n"
     "T:done #i\r\nE:\r\n*sub T:in sub #i\r\nE:\r\n*far T:far #i\r\nE:back\r\n"
     "*back T:back #i\r\nJ:lp\r\n",
     {"i"}},
    {"ErrorsInTheHead",
     "C:i=0\r\n*lp T(i+):bad condition\r\nT(i)missing colon\r\nQ:no statement\r\n"
     "T missing colon\r\nC:i=i+1\r\nJ(i<3):lp\r\n",
     {"i"}},
    {"ComputedLines",
     "D:s$(20)\r\nC:i=0\r\n*lp C:s$=\"T:computed \"!!\"x\"\r\nX:s$\r\nC:i=i+1\r\nJ(i<3):lp\r\n",
     {"i"}},
    {"LabelTableFull", LabelTableOverflow(), {"x", "k"}},
    // The jump's label is a token after its first run, and a jump back into the middle of
    // its line then reads that token as the label of a line of its own.
    {"JumpIntoALabelToken",
     "C:i=0\r\n*ab C:i=i+1\r\nJ(i<3):*ab\r\nC:i=i+1\r\nJ(i<6):#27\r\nT:#i\r\n",
     {"i"}},
    // The line with *mid is passed over by the label search, then run from inside (at tn:,
    // a T with modifier N) before it runs itself and makes tn a token: run from inside
    // again, it has no statement.
    {"ATokenWrittenIntoTextDecodedFromInsideIt",
     "C:tn=5;k=0\r\nJ:fwd\r\n*mid T:#tn:hello\r\n*fwd C:k=k+1\r\nJ(k=1):#27\r\n"
     "J(k=2):mid\r\nJ(k=3):#27\r\nT:end\r\n",
     {"k"}},
    // P:W empties the label table: the jump whose label was a token then finds no label.
    {"LabelTableEmptied",
     "C:i=0\r\n*lp C:i=i+1\r\nT:#i\r\nP(i=2):W\r\nJ(i<4):lp\r\nT:end\r\n",
     {"i"}},
    {"SubCommandRepeats",
     "C:i=0\r\n*lp TS:*3(g1,i;a#;)\r\nC:i=i+1\r\nJ(i<3):lp\r\nT:done\r\n",
     {"i"}},
};

INSTANTIATE_TEST_SUITE_P(Core, DecodedLines, ::testing::ValuesIn(kDecodedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecodedLines, ANewProgramIsReadFromItsOwnText) {
  // given two programs whose lines start at the same offsets
  RecordingConsole console;
  Interpreter interpreter(console.devices());
  const std::string first = "C:x=2+3\r\nT:#x\r\n";
  const std::string second = "C:x=7*6\r\nT:#x\r\n";
  // when the first runs twice over and then the second is loaded over it
  for (const std::string* text : {&first, &first, &second}) {
    interpreter.Load(std::span(reinterpret_cast<const uint8_t*>(text->data()), text->size()));
    interpreter.Run();
  }
  // then the second computes from its text, not from what the first decoded
  EXPECT_EQ(console.Text(), "5\n5\n42\n");
}

}  // namespace
}  // namespace pixrun

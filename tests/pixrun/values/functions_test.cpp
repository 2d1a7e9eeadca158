// The built-in functions, called through expressions the way a statement hands them over,
// on a fake machine whose keys, memory, ports, clock and cursor the tests set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <string>

#include <sys/stat.h>

#include "pixrun/values/functions.h"
#include "pixrun/values/random.h"
#include "pixrun/values/text_functions.h"
#include "tests/pixrun/values/values_harness.h"

namespace pixrun::testing {
namespace {

// The size of a plain file on disk, -1 when it is missing, no plain file or cannot be
// opened: what a machine with a disk gives for FileSize.
long FileSizeOnDisk(const std::string& name) {
  // Only plain files: a directory has no size to give, and opening a pipe or device would
  // wait for its other end.
  std::error_code error;
  if (!std::filesystem::is_regular_file(name, error)) return -1;
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return -1;
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  std::fclose(file);
  return size;
}

class FakeMachine : public FunctionMachine {
 public:
  std::optional<int> TakeWaitingKey() override {
    if (keys.empty()) return std::nullopt;
    last_key = keys.front();
    keys.pop_front();
    return last_key;
  }
  void PutBackKey() override { keys.push_front(last_key); }
  uint8_t PeekMemory(uint16_t segment, uint16_t offset) override {
    peeked_segment = segment;
    peeked_offset = offset;
    return 0x5A;
  }
  uint8_t InPort(uint16_t port) override {
    auto found = ports.find(port);
    return found == ports.end() ? 0xFF : found->second;
  }
  uint32_t TickCount() override { return ticks; }
  CalendarDate Today() override { return {1991, 7, 24}; }
  int CursorColumn() override { return 12; }
  int CursorRow() override { return 4; }
  int VideoMode() override { return 7; }
  long FileSize(const std::string& name) override { return FileSizeOnDisk(name); }

  std::deque<int> keys;
  int last_key = 0;
  std::map<uint16_t, uint8_t> ports;
  uint32_t ticks = 0;
  uint16_t peeked_segment = 0, peeked_offset = 0;
};

class FunctionHarness : public ValuesHarness {
 public:
  explicit FunctionHarness(int work_area_bytes = 8000) : ValuesHarness(work_area_bytes) {}
  bool CallFunction(int index, Expression& expression) override {
    FunctionContext context{machine, seed, answer_timer};
    last_result = pixrun::CallFunction(index, expression, context);
    return last_result == CallResult::Done;
  }
  FakeMachine machine;
  uint32_t seed = 0;
  float answer_timer = 2.5f;
  CallResult last_result = CallResult::Done;
};

struct NumberCase {
  const char* expression;
  double expected;
  bool error_flag = false;
};

TEST(FunctionsTest, NumericResults) {
  const NumberCase cases[] = {
      {"abs(-3.5)", 3.5},
      {"ABS (2)", 2},
      {"abs(\"x\")", 0, true},  // a text without digits: 0 and the error flag
      {"asc(\"A\")", 65},
      {"asc(\"\")", 0},
      {"len(\"hello\")", 5},
      {"len(\"\")", 0},
      {"len(12.5)", 4},  // the number as text first
      {"flo(\"x-5\")", -5},
      {"flo(\"none\")", 0, true},
      {"flo(7)", 7},
      {"int(3.9)", 3},
      {"int(-3.9)", -3},
      {"int(40000)", 32767},
      {"fix(-50000)", -32767},
      {"mem(0)", kHeapBytes},
      {"sin(90)", 1},
      {"cos(0)", 1},
      {"atn(1)", 45},
      {"log(1000)", 3},
      {"lne(exp(2))", 2},
      {"sqr(16)", 4},
      {"sgn(-2)", -1},
      {"sgn(0)", 0},
      {"sgn(0.1)", 1},
      {"tim(0)", 2.5},
      {"xcr(0)", 12},
      {"ycr(0)", 4},
      {"mod(0)", 7},
      {"xpx(0)", 0},
      {"ypx(0)", 0},
      {"vfn(1.5)", 1.5},
      {"vst(-2)", -2},
      {"pnt(9)", 9},
      {"seg(\"a\")", kHarnessSegment},
      {"clk(1)", 1991},
      {"clk(2)", 7},
      {"clk(3)", 24},
      {"clk(4)", 0},
      {"2*abs(-1)+len(\"ab\")", 4},  // functions as primaries
      {"asc(chr(200))", 200},
  };
  for (const NumberCase& c : cases) {
    FunctionHarness h;
    EXPECT_NEAR(h.Number(c.expression), c.expected, 1e-4) << c.expression;
    EXPECT_EQ(h.values.error_flag, c.error_flag) << c.expression;
    EXPECT_TRUE(h.errors.empty()) << c.expression << ": " << h.FirstError();
  }
}

struct TextCase {
  const char* expression;
  const char* expected;
};

TEST(FunctionsTest, TextResults) {
  const TextCase cases[] = {
      {"chr(65)", "A"},
      {"chr(321)", "A"},  // the low byte of n
      {"str(2.50)", "2.5"},
      {"str(\"as is\")", "as is"},
      {"cap(\"Mixed 1a\")", "MIXED 1A"},
      {"rsp(\" a b  c \")", "abc"},
      {"tsp(\"  ab  \")", "  ab"},
      {"tsp(\"   \")", ""},
      {"spc(3)!!\"x\"", "   x"},
      {"spc(-2)", ""},
      {"dec(2.5, 2)", "2.50"},
      {"dec(2.5 2)", "2.50"},
      {"dec(1,0)", "1"},
      {"dec(-1.25,1)", "-1.2"},      // the nearest of the float, halves to even
      {"dec(3,18)", "3.00"},         // decimals AND 15
      {"dec(1,15)", "1.000000000"},  // above 9: as many as the format can take
      {"wrd(\"  red green\", 2)", "green"},
      {"wrd(\"  red green\", 3)", ""},
      {"wrd(\"  red green\", 1)", "red"},
      {"wrd(\"  red green\" 0)", ""},
      {"wrd(\"  red green\", -1)", ""},
      {"wrd(\"one\", 1)", "one"},
      {"wrd(\"\", 1)", ""},
      {"sfl(\"\")", ""},
      {"sfl(\"a\")", "a"},
  };
  for (const TextCase& c : cases) {
    FunctionHarness h;
    EXPECT_EQ(h.TextOf(c.expression), c.expected) << c.expression;
    EXPECT_TRUE(h.errors.empty()) << c.expression << ": " << h.FirstError();
  }
}

struct ErrorCase {
  const char* expression;
  const char* word;
};

TEST(FunctionsTest, CallSyntaxErrors) {
  const ErrorCase cases[] = {
      {"abs 5", "paren"},  // a name followed by a space is the function
      {"abs(5", "paren"},       {"abs(5 6)", "paren"},
      {"key()", "exp"},   // every function takes an argument
      {"dec(1)", "exp"},  // and dec and wrd two
      {"wrd(\"a b\",)", "exp"}, {"len(", "exp"},
  };
  for (const ErrorCase& c : cases) {
    FunctionHarness h;
    EXPECT_FALSE(h.Evaluate(c.expression)) << c.expression;
    EXPECT_EQ(h.FirstError(), c.word) << c.expression;
  }
}

TEST(FunctionsTest, VariableNamedLikeAFunctionIsReadAsTheFunction) {
  FunctionHarness h;
  h.Compute("absx=4");
  EXPECT_TRUE(h.errors.empty());
  EXPECT_FLOAT_EQ(h.NumberNamed("absx"), 4);  // four letters: a variable
  h.Compute("y=abs + 1");
  EXPECT_EQ(h.FirstError(), "paren");
}

TEST(FunctionsTest, ResultsTheWorkAreaCannotHoldReportSspace) {
  for (const char* expression :
       {"spc(30)", "cap(\"abcdefghijklmnopqrstuvwxyz\")", "sfl(\"abcdefghijklmnopqrstuvwxyz\")"}) {
    FunctionHarness h(24);
    EXPECT_FALSE(h.Evaluate(expression)) << expression;
    EXPECT_EQ(h.FirstError(), "sspace") << expression;
  }
  FunctionHarness h(24);
  EXPECT_EQ(h.TextOf("spc(14)"), std::string(14, ' '));  // within the margin
}

TEST(FunctionsTest, DecOfTheLargestNumberFitsWithoutOverrunningTheWorkArea) {
  FunctionHarness h;
  std::string text = h.TextOf("dec(340000000000000000000000000000000000000, 9)");
  EXPECT_EQ(text.size(), 39u + 10u);  // 39 digits, the point and nine decimals
  EXPECT_EQ(text.substr(text.size() - 10), ".000000000");
}

// ---- rnd and sfl.

TEST(FunctionsTest, RndMinusOneRestartsTheSameSequenceWhateverTheSeed) {
  FunctionHarness a, b;
  a.seed = 1;
  b.seed = 0xDEADBEEF;
  double first = a.Number("rnd(-1)");
  EXPECT_EQ(first, b.Number("rnd(-1)"));
  EXPECT_EQ(a.Number("rnd(6)"), b.Number("rnd(6)"));
  EXPECT_EQ(a.Number("rnd(-1)"), first);
  EXPECT_GE(first, 0.0);
  EXPECT_LT(first, 1.0);
}

TEST(FunctionsTest, RndOfSixGivesEveryWholeNumberFromZeroToFive) {
  FunctionHarness h;
  h.seed = 1234;
  int seen[6] = {};
  for (int i = 0; i < 600; ++i) {
    double r = h.Number("rnd(6)");
    ASSERT_EQ(r, std::trunc(r));
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 5);
    ++seen[static_cast<int>(r)];
  }
  for (int count : seen) EXPECT_GT(count, 50);
  double f = h.Number("rnd(0)");
  EXPECT_GE(f, 0.0);
  EXPECT_LT(f, 1.0);
}

TEST(FunctionsTest, RandomSeedFollowsTheCongruentialStep) {
  uint32_t seed = 0;
  NextRandom(seed, 0);
  EXPECT_EQ(seed, 12345u);
  // A seed that steps to 0 restarts from the multiplier: seed * a + c = 0 (mod 2^32).
  // a is odd, so it has an inverse modulo 2^32; the predecessor of 0 is -c * a^-1.
  uint32_t inverse = 1;
  for (int i = 0; i < 5; ++i) inverse *= 2 - kRandomMultiplier * inverse;
  seed = (0u - kRandomIncrement) * inverse;
  NextRandom(seed, 0);
  EXPECT_EQ(seed, kRandomMultiplier);
}

TEST(FunctionsTest, RandomFractionOfTheTopValueIsZero) {
  // r = 32,767 rounds to exactly 1 and gives 0; find a seed whose next r is 32,767.
  uint32_t inverse = 1;
  for (int i = 0; i < 5; ++i) inverse *= 2 - kRandomMultiplier * inverse;
  uint32_t wanted = 0x7FFF0000u;  // bits 16 to 30 all set
  uint32_t seed = (wanted - kRandomIncrement) * inverse;
  EXPECT_EQ(NextRandom(seed, 0), 0.0);
}

TEST(FunctionsTest, SflKeepsTheCharactersAndAdvancesTheSeedOncePerCharacter) {
  FunctionHarness h;
  h.seed = 99;
  std::string shuffled = h.TextOf("sfl(\"abcdefgh\")");
  std::string sorted = shuffled;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, "abcdefgh");
  uint32_t expected_seed = 99;
  for (int i = 0; i < 8; ++i) NextRandom(expected_seed, 8);
  EXPECT_EQ(h.seed, expected_seed);

  FunctionHarness again;
  again.seed = 99;
  EXPECT_EQ(again.TextOf("sfl(\"abcdefgh\")"), shuffled);
}

// ---- The answer buffer: swp and ins.

TEST(FunctionsTest, SwpAndInsWorkOnTheAnswerBuffer) {
  FunctionHarness h;
  h.Compute("%b=\"a-b-c\"");
  EXPECT_EQ(h.TextOf("swp(\"- \")"), "a b c");
  EXPECT_EQ(h.TextOf("swp(\"xy\")"), "a-b-c");
  EXPECT_EQ(h.TextOf("swp(\"-\")"), "a-b-c");  // no second character: unchanged
  EXPECT_EQ(h.Number("ins(\"-\")"), 2);
  EXPECT_EQ(h.Number("ins(\"c\")"), 5);
  EXPECT_EQ(h.Number("ins(\"z\")"), 0);
  EXPECT_EQ(h.Number("ins(\"\")"), 0);
  h.Compute("%b=\"\"");
  EXPECT_EQ(h.TextOf("swp(\"ab\")"), "");
}

// ---- What the functions read of the machine.

TEST(FunctionsTest, KeyWithNonZeroArgumentLeavesTheKeyWaiting) {
  FunctionHarness h;
  EXPECT_EQ(h.Number("key(0)"), 0);  // none waiting
  h.machine.keys = {'a', 128 + 59};
  EXPECT_EQ(h.Number("key(1)"), 'a');
  EXPECT_EQ(h.Number("key(0)"), 'a');
  EXPECT_EQ(h.Number("key(0)"), 128 + 59);
  EXPECT_EQ(h.Number("key(0)"), 0);
}

TEST(FunctionsTest, KeyReadingCtrlCEndsTheRun) {
  FunctionHarness h;
  h.machine.keys = {3};
  EXPECT_FALSE(h.Evaluate("key(0)"));
  EXPECT_EQ(h.last_result, CallResult::Break);
}

TEST(FunctionsTest, PekReadsSegmentPercentAAndAnUnsignedOffset) {
  FunctionHarness h;
  h.Compute("%a=47104");  // B800h
  EXPECT_EQ(h.Number("pek(65535)"), 0x5A);
  EXPECT_EQ(h.machine.peeked_segment, 0xB800);
  EXPECT_EQ(h.machine.peeked_offset, 0xFFFF);
  h.Number("pek(-1)");
  EXPECT_EQ(h.machine.peeked_offset, 0xFFFF);
}

TEST(FunctionsTest, InpAndAuxReadPorts) {
  FunctionHarness h;
  h.machine.ports[0x61] = 0x30;
  EXPECT_EQ(h.Number("inp(97)"), 0x30);
  EXPECT_EQ(h.Number("inp(1)"), 0xFF);
  h.machine.ports[0x3FD] = 0x60;  // nothing received
  h.machine.ports[0x3F8] = 'Q';
  EXPECT_EQ(h.TextOf("aux(0)"), std::string(1, '\0'));
  h.machine.ports[0x3FD] = 0x61;  // data ready
  EXPECT_EQ(h.TextOf("aux(0)"), "Q");
}

TEST(FunctionsTest, ClkZeroIsSecondsSinceMidnight) {
  FunctionHarness h;
  h.machine.ticks = 182 * 3600;
  EXPECT_NEAR(h.Number("clk(0)"), 36000, 0.01);
  EXPECT_NEAR(h.Number("clk(0.9)"), 36000, 0.01);  // truncated to 0
}

TEST(FunctionsTest, FizGivesTheSizeOrMinusOne) {
  std::string path = std::string(TEST_TMP_DIR) + "/fiz_test.dat";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite("12345", 1, 5, file);
  std::fclose(file);
  FunctionHarness h;
  EXPECT_EQ(h.Number("fiz(\"" + path + "\")"), 5);
  EXPECT_EQ(h.Number("fiz(\"" + path + ".missing\")"), -1);
  EXPECT_EQ(h.Number("fiz(\"" + std::string(TEST_TMP_DIR) + "\")"), -1);  // a directory
  // A pipe is not opened at all (opening it would wait for a writer).
  std::string fifo = std::string(TEST_TMP_DIR) + "/fiz_test.fifo";
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(h.Number("fiz(\"" + fifo + "\")"), -1);
  EXPECT_TRUE(h.errors.empty());
  EXPECT_FALSE(h.values.error_flag);
  std::remove(path.c_str());
  std::remove(fifo.c_str());
}

TEST(FunctionsTest, OffOfAParagraphAlignedStringIsAMultipleOfSixteen) {
  FunctionHarness h;
  h.Dimension("buf$(40)", true);
  ASSERT_TRUE(h.errors.empty()) << h.FirstError();
  double offset = h.Number("off(buf$)");
  EXPECT_EQ(std::fmod(offset, 16.0), 0.0);
}

TEST(FunctionsTest, OffIsWhereTheCharactersLieInTheDataSegment) {
  // given two strings, one holding "hi", and a number in the number space
  FunctionHarness h;
  h.Dimension("a$(7) b$(3)");
  h.Compute("b$=\"hi\";n=2.5");
  ASSERT_TRUE(h.errors.empty()) << h.FirstError();
  // then off of each string is its place in the segment, the first at the start of the
  // heap, the second after the 9 bytes of the first, and the bytes there are its own
  EXPECT_EQ(h.Number("off(a$)"), data_layout::kHeap);
  int b = static_cast<int>(h.Number("off(b$)"));
  EXPECT_EQ(b, data_layout::kHeap + 9);
  EXPECT_EQ(h.values.segment.At(uint16_t(b))[0], 'h');
  EXPECT_EQ(h.values.segment.At(uint16_t(b))[1], 'i');
  // and a substring starts where its characters do
  EXPECT_EQ(h.Number("off(b$(2))"), b + 1);
}

// ---- The plain pieces.

TEST(FunctionsTest, WordOfSkipsRunsOfSpaces) {
  const uint8_t text[] = {' ', 'a', ' ', ' ', 'b', 'c', ' '};
  WordSlice word = WordOf(text, 2);
  EXPECT_EQ(word.start, 4);
  EXPECT_EQ(word.length, 2);
  EXPECT_EQ(WordOf(text, 3).length, 0);
}

}  // namespace
}  // namespace pixrun::testing

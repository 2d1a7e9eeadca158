// Expressions: precedence, operators, literals, conversions and their errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "pixrun/values/number_text.h"
#include "tests/pixrun/values/values_harness.h"

namespace pixrun {
namespace {

using testing::ValuesHarness;

struct NumberCase {
  const char* expression;
  double value;
};

TEST(Expressions, NumericResults) {
  const NumberCase cases[] = {
      {"2+3*4", 14},
      {"(2+3)*4", 20},
      {"1<2=1", 1},
      {"-7%3", -1},
      {"7%0", 0},
      {"10%3", 1},
      {"^0", 1},
      {"~3", 0},
      {"7/2", 3.5},
      {".5+1", 1.5},
      {"2-3-4", -5},
      {"8/2/2", 2},
      {"1+-2", -1},
      {"3 * 4", 12},
      {"3>2&2>1", 1},
      {"0!1", 1},
      {"0&1", 0},
      {"1<>2", 1},
      {"2<=2", 1},
      {"3>=4", 0},
      {"-(2+1)", -3},
      {"2*-3", -6},
      {"\"a\"<\"b\"", 1},
      {"\"B\"<\"a\"", 1},
      {"%n", 2},
      {"%x+%y+%r+%c", 0},
      {"1=1!0", 1},
      {"5=\"5.0\"", 1},
      {"40000%7", 32767 % 7},  // 16-bit integers: 40,000 is taken as 32,767
  };
  for (const NumberCase& c : cases) {
    ValuesHarness h;
    EXPECT_FLOAT_EQ(h.Number(c.expression), c.value) << c.expression;
    EXPECT_TRUE(h.errors.empty()) << c.expression << ": " << h.FirstError();
  }
}

TEST(Expressions, ResultsAreRoundedToFourBytes) {
  ValuesHarness h;
  EXPECT_EQ(h.Number("0.1*3"), static_cast<double>(static_cast<float>(double{0.1f} * 3.0)));
  EXPECT_EQ(h.Number("16777217"), 16777216.0);
}

struct TextCase {
  const char* expression;
  const char* text;
};

TEST(Expressions, TextResults) {
  const TextCase cases[] = {
      {"\"ab\"!!\"cd\"", "abcd"},
      {"1234567", "1.234567e+06"},
      {"123456", "123456"},
      {"100", "100"},
      {".5", "0.5"},
      {"1/3", "0.333333"},
      {"0.1", "0.1"},
      {".00001", "0.00001"},
      {".000001", "1.000000e-06"},
      {"0-2.5", "-2.5"},
      {"1!!2", "12"},
      {"\"a\" !! 7", "a7"},
      {"\"ab", "ab"},  // quote reported, the literal still counts
  };
  for (const TextCase& c : cases) {
    ValuesHarness h;
    EXPECT_EQ(h.TextOf(c.expression), c.text) << c.expression;
  }
}

TEST(Expressions, FailuresAndTheirWords) {
  struct Case {
    const char* expression;
    bool ok;
    const char* word;  // first word reported, "" for none
  } cases[] = {
      {"2+", false, ""},  {"(1", false, "paren"}, {"\"abc", true, "quote"},   {"^-1", false, ""},
      {"--1", false, ""}, {"abs(1)", false, ""},  {"len (\"x\")", false, ""}, {"%q", false, ""},
      {"", false, ""},    {")", false, ""},
  };
  for (const Case& c : cases) {
    ValuesHarness h;
    EXPECT_EQ(h.Evaluate(c.expression), c.ok) << c.expression;
    EXPECT_EQ(h.FirstError(), c.word) << c.expression;
  }
}

TEST(Expressions, DivisionByZeroSetsErrorFlagOnly) {
  ValuesHarness h;
  h.Number("1/0");
  EXPECT_TRUE(h.values.error_flag);
  EXPECT_TRUE(h.errors.empty());
}

TEST(Expressions, FunctionNameNeedsSpaceOrParenthesis) {
  ValuesHarness h;
  h.Compute("abs=4");
  EXPECT_EQ(h.Number("abs+1"), 5);      // "abs+" is the variable
  EXPECT_FALSE(h.Evaluate("abs (1)"));  // a call: functions are not there yet
}

TEST(Comparisons, TextsPadWithSpacesNumbersByLeftOperand) {
  ValuesHarness h;
  h.Dimension("s$(10)");
  h.Compute("s$=\"ab\"");
  EXPECT_EQ(h.Number("s$=\"ab  \""), 1);
  h.Compute("s$=\"5.0\"");
  EXPECT_EQ(h.Number("5=s$"), 1);  // numeric: the left operand is a number
  EXPECT_EQ(h.Number("s$=5"), 0);  // texts 5.0 and 5
  h.Compute("n=5");
  EXPECT_EQ(h.Number("n=\"5.0\""), 1);
}

TEST(Conversions, TextToNumber) {
  struct Case {
    const char* text;
    float value;
    bool digit;
  } cases[] = {
      {"x-5", -5, true},    {"-.5", -0.5f, true}, {"12abc", 12, true}, {"a.5", 0.5f, true},
      {"abc", 0, false},    {"", 0, false},       {"--3", -3, true},   {"3.25.7", 3.25f, true},
      {"twelve", 0, false}, {"- 4", 4, true},
  };
  for (const Case& c : cases) {
    bool digit = true;
    EXPECT_FLOAT_EQ(TextToNumber(reinterpret_cast<const uint8_t*>(c.text),
                                 static_cast<int>(std::strlen(c.text)), &digit),
                    c.value)
        << c.text;
    EXPECT_EQ(digit, c.digit) << c.text;
  }
  ValuesHarness h;
  EXPECT_EQ(h.Number("\"no digits\"+1"), 1);
  EXPECT_TRUE(h.values.error_flag);
}

TEST(Conversions, ToInt16TruncatesAndSaturates) {
  EXPECT_EQ(ToInt16(2.9), 2);
  EXPECT_EQ(ToInt16(-2.9), -2);
  EXPECT_EQ(ToInt16(32768.0), 32767);
  EXPECT_EQ(ToInt16(-40000.0), -32767);
  EXPECT_EQ(ToInt16(NAN), 0);
}

TEST(WorkArea, JoinLongerThanFreeRoomReportsSspace) {
  for (int size : {4096, 8000}) {
    ValuesHarness h(size);
    h.Dimension("a$(3000)");
    Variable* a = h.Named("a$");
    ASSERT_NE(a, nullptr);
    std::memset(a->Text(), 'x', 3000);
    std::string joined = h.TextOf("a$!!a$");
    if (size == 4096) {
      EXPECT_EQ(h.FirstError(), "sspace");
    } else {
      EXPECT_EQ(joined.size(), 6000u);
      EXPECT_TRUE(h.errors.empty());
    }
  }
}

TEST(WorkArea, NumberTextsUseTheSlackButNeverPassIt) {
  // given a work area of 4,096 bytes with 20 left after a join of 4,076 characters
  ValuesHarness h(4096);
  h.Dimension("a$(4076)");
  Variable* a = h.Named("a$");
  ASSERT_NE(a, nullptr);
  std::memset(a->Text(), 'x', 4076);
  // then each comparison with a text turns 1234.5 into 6 characters and a NUL there: the
  // room of such texts is not tested, so they go on into the 16 bytes of slack
  std::string text = "a$!!\"\"";
  for (int i = 0; i < 5; ++i) text += " ! \"\"<1234.5";
  EXPECT_EQ(h.Number(text), 1);
  EXPECT_TRUE(h.errors.empty()) << h.FirstError();
  // but the sixth would end beyond the slack and is refused
  text += " ! \"\"<1234.5";
  EXPECT_FALSE(h.Evaluate(text));
  EXPECT_EQ(h.FirstError(), "sspace");
}

TEST(OperandStack, DeepNestingFailsCleanly) {
  // 22 pending operands: more than the stack holds.
  std::string text;
  for (int i = 0; i < 22; ++i) text += "1+(";
  text += "1";
  for (int i = 0; i < 22; ++i) text += ")";
  ValuesHarness h;
  EXPECT_FALSE(h.Evaluate(text));
}

}  // namespace
}  // namespace pixrun

// Variables, strings, arrays, the system variables, tokens, and the C and D statements.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/pixrun/values/values_harness.h"

namespace pixrun {
namespace {

using testing::ValuesHarness;

// Feeds operand texts to the C and D statements through a ValuesHarness, then reads the outcome by
// variable name, by evaluating an expression or from the first error word. Variables, heap and
// errors persist between calls on one harness, so order matters: a $ name holds text only if D
// came before the assignment. Since FirstError gives the oldest word, tests that expect several
// failures clear the list or build a new harness. With tokenise set, the line also stands in a
// program area whose names the statement may replace.
TEST(Compute, SeveralAssignmentsAndAnErrorKeepsTheFirst) {
  ValuesHarness h;
  h.Compute("a=1;b=a+1");
  EXPECT_EQ(h.NumberNamed("a"), 1);
  EXPECT_EQ(h.NumberNamed("b"), 2);
  // Assignments take effect one by one from the left, so a is already 5 when the open parenthesis
  // stops the second, and b keeps its earlier 2.
  h.Compute("a=5;b=(1");
  EXPECT_EQ(h.NumberNamed("a"), 5);
  EXPECT_EQ(h.NumberNamed("b"), 2);
  EXPECT_EQ(h.FirstError(), "paren");
}

// A semicolon promises another assignment, so a trailing one gives var just as a missing name
// does. A name without D accepts no subscript but 0, hence the subscript error for x(1).
TEST(Compute, OperandErrors) {
  struct Case {
    const char* operands;
    const char* word;
  } cases[] = {
      {"=1", "var"},           {"%l=1", "var"},         {"%x=1", "var"}, {"a 1", "syntax"},
      {"a=", "syntax"},        {"abcdefg=1", "syntax"},  // the 7th letter is left in the line
      {"x(1)=2", "subscript"}, {"a=1;", "var"},
  };
  for (const Case& c : cases) {
    ValuesHarness h;
    h.Compute(c.operands);
    EXPECT_EQ(h.FirstError(), c.word) << c.operands;
  }
}

// The variable is made under the first six letters before the leftover g is found, so abcdef
// exists although the statement ends in a syntax error.
TEST(Compute, SevenLetterNameIsReadAsSix) {
  ValuesHarness h;
  h.Compute("abcdefg=1");
  EXPECT_NE(h.Named("abcdef"), nullptr);
  EXPECT_EQ(h.Named("abcdefg"), nullptr);
}

// The dollar sign alone does not make a string; only D gives a name text storage.
TEST(Compute, DollarNameWithoutDimensionIsANumber) {
  ValuesHarness h;
  h.Compute("x$=5");
  ASSERT_NE(h.Named("x$"), nullptr);
  EXPECT_EQ(h.Named("x$")->type, VarType::Number);
  EXPECT_EQ(h.NumberNamed("x$"), 5);
  EXPECT_TRUE(h.errors.empty());
}

// The expected 11 is 5 + 0 + 6, as new variables start at 0. A variable placed in the slot of the
// waiting 5 would spoil the sum or start with a wrong value.
TEST(NumberSpace, VariablesMadeMidStatementLeaveItsTemporariesAlone) {
  // given a statement whose pending product 5*1 waits in a temporary while new variables
  // are created and more temporaries are pushed
  struct Case {
    const char* operands;
    float value;
  } cases[] = {
      {"r=5*1+(v1+2*3)", 11},
      // more new names in one expression than the 10 free slots above the variables
      {"r=5*1+(v1+v2+v3+v4+v5+v6+v7+v8+v9+v10+v11+v12+2*3)", 11},
  };
  for (const Case& c : cases) {
    ValuesHarness h;
    h.Compute("old=7");
    h.Compute(c.operands);
    EXPECT_TRUE(h.errors.empty()) << h.FirstError();
    EXPECT_EQ(h.NumberNamed("r"), c.value) << c.operands;
    // then the variables hold their own values, not those of temporaries
    EXPECT_EQ(h.NumberNamed("old"), 7) << c.operands;
    EXPECT_EQ(h.NumberNamed("v1"), 0) << c.operands;
    if (h.Named("v12") != nullptr) {
      EXPECT_EQ(h.NumberNamed("v12"), 0);
    }
    h.Compute("v1=3");
    // 3 + 7*2 = 17 shows that storing into a variable made mid-statement leaves the older one
    // intact.
    EXPECT_EQ(h.Number("v1+old*2"), 17) << c.operands;
  }
}

TEST(Compute, SimpleVariableTakesSubscriptZero) {
  ValuesHarness h;
  h.Compute("x(0)=7");
  EXPECT_EQ(h.NumberNamed("x"), 7);
  EXPECT_EQ(h.Number("x(0)+x"), 14);
}

TEST(Strings, AssignmentCutsToCapacity) {
  ValuesHarness h;
  h.Dimension("s$(5)");
  h.Compute("s$=\"abcdefgh\"");
  EXPECT_EQ(h.StringNamed("s$"), "abcde");
  // The number is stored as its text, and the length shrinks from 5 to 4, so no letter of the old
  // value remains.
  h.Compute("s$=12.5");
  EXPECT_EQ(h.StringNamed("s$"), "12.5");
}

TEST(Strings, SliceAssignmentPadsTheText) {
  ValuesHarness h;
  h.Dimension("s$(10)");
  h.Compute("s$=\"ab\"");
  // Positions count from 1 and the second subscript is a length. The text ends at 2, so positions
  // 3 and 4 become spaces before xy lands on 5 and 6.
  h.Compute("s$(5,2)=\"xy\"");
  EXPECT_EQ(h.StringNamed("s$"), "ab  xy");
  EXPECT_EQ(h.TextOf("s$(2,3)"), "b  ");
}

TEST(Strings, ShortValueFillsSliceWithSpaces) {
  ValuesHarness h;
  h.Dimension("s$(10)");
  h.Compute("s$=\"abcdef\"");
  // All three positions of the slice are written, z and two spaces, while e and f stay where they
  // were.
  h.Compute("s$(2,3)=\"z\"");
  EXPECT_EQ(h.StringNamed("s$"), "az  ef");
}

// One subscript selects a single character. A start below 1 counts as 1 with the length unchanged,
// so (-5,2) gives ab; a start past the text or a negative length gives empty text without failing.
// A space may stand for the comma.
TEST(Strings, SlicesClampToTextAndCapacity) {
  struct Case {
    const char* slice;
    const char* text;
  } cases[] = {
      {"s$(1)", "a"},  {"s$(3,2)", "cd"}, {"s$(0,2)", "ab"}, {"s$(-5,2)", "ab"}, {"s$(5,9)", "ef"},
      {"s$(7,2)", ""}, {"s$(20,2)", ""},  {"s$(2,-1)", ""},  {"s$", "abcdef"},   {"s$(2 3)", "bcd"},
  };
  ValuesHarness h;
  h.Dimension("s$(10)");
  h.Compute("s$=\"abcdef\"");
  for (const Case& c : cases) EXPECT_EQ(h.TextOf(c.slice), c.text) << c.slice;
}

TEST(Strings, SliceAssignmentStopsAtCapacity) {
  ValuesHarness h;
  h.Dimension("s$(4)");
  h.Compute("s$=\"ab\"");
  // Of the five positions asked for, only 3 and 4 lie within the capacity, so w and x are stored
  // and the rest is dropped.
  h.Compute("s$(3,5)=\"wxyz\"");
  EXPECT_EQ(h.StringNamed("s$"), "abwx");
  h.Compute("s$(9,2)=\"q\"");  // start beyond the capacity: nothing to write
  EXPECT_EQ(h.StringNamed("s$"), "abwx");
}

// The answer buffer holds text without a D, and its letter may be written in either case.
TEST(Strings, AnswerBufferTakesSubstrings) {
  ValuesHarness h;
  h.Compute("%b=\"hello\"");
  EXPECT_EQ(h.TextOf("%B(2,3)"), "ell");
  h.Compute("%b(1,1)=\"j\"");
  EXPECT_EQ(h.TextOf("%b"), "jello");
}

// D a(10) makes elements 0 to 10, eleven in all. A second subscript of 1 is accepted and changes
// nothing, while 2 is out of range.
TEST(Arrays, SubscriptsInRangeOnly) {
  ValuesHarness h;
  h.Dimension("a(10)");
  h.Compute("a(0)=1;a(10)=2;a(3)=5");
  EXPECT_TRUE(h.errors.empty());
  EXPECT_EQ(h.Number("a(10)+a(0)"), 3);
  EXPECT_EQ(h.Number("a(3,1)"), 5);
  EXPECT_EQ(h.Number("a"), 1);  // no subscript: element 0
  for (const char* bad : {"a(11)", "a(-1)", "a(3,2)"}) {
    h.errors.clear();
    EXPECT_FALSE(h.Evaluate(bad)) << bad;
    EXPECT_EQ(h.FirstError(), "subscript") << bad;
  }
}

TEST(Arrays, SubscriptErrors) {
  ValuesHarness h;
  h.Dimension("a(3)");
  for (const auto& [text, word] : {std::pair{"a(1", "paren"}, std::pair{"a(+)", "exp"}}) {
    h.errors.clear();
    EXPECT_FALSE(h.Evaluate(text));
    EXPECT_EQ(h.FirstError(), word) << text;
  }
}

TEST(Dimension, Errors) {
  struct Case {
    const char* operands;
    const char* word;
  } cases[] = {
      {"(5)", "var?"},
      {"", "var?"},
      {"a5", "paren"},
      {"a(5", "paren"},
      {"s$(+)", "syntax"},
      {"a(-1)", "xspace"},
      {"a(30000)", "xspace"},
      {"%b(5)", "var?"},
      {"a(12000), s$(5000)", "xspace"},  // the heap is used up
  };
  for (const Case& c : cases) {
    ValuesHarness h;
    h.Dimension(c.operands);
    EXPECT_EQ(h.FirstError(), c.word) << c.operands;
  }
}

TEST(Dimension, SeveralAtOnceAndRedimensionFreesStorage) {
  ValuesHarness h;
  int free_before = h.values.heap.Free();
  h.Dimension("a(10) s$(20), b(5)");
  ASSERT_TRUE(h.errors.empty()) << h.FirstError();
  EXPECT_EQ(h.Named("a")->type, VarType::Array);
  EXPECT_EQ(h.Named("s$")->type, VarType::String);
  EXPECT_EQ(h.Named("s$")->capacity, 20);
  EXPECT_EQ(h.Named("b")->capacity, 5);
  // An array takes 4 bytes per unit of its size plus 8, a string its capacity plus 2: 48 + 22 + 28
  // = 98 bytes here. Making a smaller below must return its old 48 before taking 16, or the free
  // count would be too low.
  EXPECT_EQ(h.values.heap.Free(), free_before - (10 * 4 + 8) - (20 + 2) - (5 * 4 + 8));
  h.Dimension("a(2)");
  EXPECT_EQ(h.Named("a")->capacity, 2);
  EXPECT_EQ(h.values.heap.Free(), free_before - (2 * 4 + 8) - (20 + 2) - (5 * 4 + 8));
  // a failed D after freeing leaves a plain number
  h.Dimension("b(+)");
  EXPECT_EQ(h.Named("b")->type, VarType::Number);
}

TEST(Dimension, ModifierXAlignsStringStorage) {
  ValuesHarness h;
  h.Dimension("code$(40)", true);
  Variable* v = h.Named("code$");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(v->Text()) % 16, 0u);
  // The usual 40 + 2 bytes grow by 16, which leaves room to move the text up to a multiple of 16.
  EXPECT_EQ(v->heap_bytes, 58);
}

TEST(SystemVariables, ReadOnlyZerosAndTries) {
  ValuesHarness h;
  EXPECT_EQ(h.Number("%x+%Y+%r+%C"), 0);
  h.Compute("%a=3");
  EXPECT_EQ(h.Number("%A"), 3);
  EXPECT_EQ(h.values.Tries(), 3);
  EXPECT_EQ(h.values.variables.Count(), 2);  // %a and %b are no new variables
}

TEST(VariableTable, FullTableReportsVspace) {
  ValuesHarness h;
  // The 217 new names join %a and %b, which are in the table from the start, and fill its 219
  // entries exactly.
  for (int i = 0; i < 217; ++i) h.Compute("v" + std::to_string(i) + "=1");
  EXPECT_TRUE(h.errors.empty());
  EXPECT_EQ(h.values.variables.Count(), kVariableEntries);
  h.Compute("extra=1");
  EXPECT_EQ(h.FirstError(), "vspace");
}

TEST(Tokens, FoundNamesAreReplacedAndReadBack) {
  ValuesHarness h;
  h.Compute("total=1;ab$=2;x=3", true);
  // created on this pass: no tokens yet
  EXPECT_EQ(std::string(h.program.begin(), h.program.end()), "total=1;ab$=2;x=3");
  // On this pass the names exist and can become tokens; the sum is 1 + 2 + 3 = 6.
  const std::string line = "total=total+ab$+x";
  h.Compute(line, true);
  EXPECT_EQ(h.NumberNamed("total"), 6);
  std::string tokenised(h.program.begin(), h.program.end());
  int total = h.values.variables.Find("total");
  int ab = h.values.variables.Find("ab$");
  // A token is FA, the table index plus 32, then FB up to the length of the name, so the line
  // keeps its length. Five letters need three FB and ab$ needs one; x is too short for the two
  // leading bytes and stays as it is.
  std::string expected = std::string("\xFA") + char(total + 32) + "\xFB\xFB\xFB=\xFA" +
                         char(total + 32) + "\xFB\xFB\xFB+\xFA" + char(ab + 32) + "\xFB+x";
  EXPECT_EQ(tokenised, expected);
  // the second pass runs on the tokens and behaves the same
  h.Compute(tokenised, true);
  // Run from the tokens, the line adds 6 + 2 + 3.
  EXPECT_EQ(h.NumberNamed("total"), 11);
  EXPECT_TRUE(h.errors.empty());
}

TEST(Tokens, BadTokenIsNoVariable) {
  ValuesHarness h;
  // 7F stands for index 127 - 32 = 95, far beyond the two entries in a new table, so the lookup
  // must refuse it.
  h.Compute("\xFA\x7F=1");
  EXPECT_EQ(h.FirstError(), "var");
}

}  // namespace
}  // namespace pixrun

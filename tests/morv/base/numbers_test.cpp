/*
 * Pins down the exact text that numbers turn into, leading blanks included, because the strings
 * are compared whole. The general formatter is driven by a table of value, field width and
 * notation code, and the fixed, exponential, real and integer forms are then tested directly.
 * Codes 0 to 4 stand for that many decimals, 5 for generic and 6 for exponential. The last tests
 * cover a square root that accepts negatives and a splitter that picks a word by number. No test
 * leaves state behind for another, so they can run in any order.
 */
#include "morv/base/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "morv/base/setup_record.h"

namespace morv {
namespace {

struct FormatCase {
  long double x;
  int w;
  uint8_t format;
  const char* expected;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in FormatCase's
// namespace. The format is widened to int because a uint8_t would be printed as a character; the
// cast to double affects only the failure message.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << static_cast<double>(c.x) << " w=" << c.w << " format=" << int{c.format};
}

// The body below runs once for each FormatCase in the table, so a new example needs only a new
// row.
class FormatNumberTable : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTable, GivesTheTextOfTheNotation) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatNumber(c.x, c.w, c.format), c.expected);
}

// In these rows an exponential text has w - 6 decimals: w = 8 gives 3.14E+00 after the sign
// column, w = 10 gives 1.2345E+03. A three-digit exponent makes the text one longer and takes no
// decimal away. The width test applies to the rounded text: 99999.99 with one decimal becomes
// 100000.0, 8 characters in a field of 7, so it falls back to 1.0E+05.
INSTANTIATE_TEST_SUITE_P(
    Examples, FormatNumberTable,
    testing::Values(
        // 3.14159 in every notation, field of 8
        FormatCase{3.14159, 8, kFixed0, " 3"}, FormatCase{3.14159, 8, kFixed1, "3.1"},
        FormatCase{3.14159, 8, kFixed2, "3.14"}, FormatCase{3.14159, 8, kFixed3, "3.142"},
        FormatCase{3.14159, 8, kFixed4, "3.1416"}, FormatCase{3.14159, 8, kGeneric, "3.14159"},
        FormatCase{3.14159, 8, kExponent, " 3.14E+00"},
        // generic: too wide for the field, tiny values, negatives, zero
        FormatCase{12345678.9, 8, kGeneric, " 1.23E+07"},
        FormatCase{0.000001234, 8, kGeneric, "0.000001"}, FormatCase{-2.5, 8, kGeneric, "-2.5"},
        FormatCase{0, 8, kGeneric, "0"}, FormatCase{1234567.89, 8, kGeneric, "1234568"},
        FormatCase{-123456789, 8, kGeneric, "-1.23E+08"},
        FormatCase{99999999.7, 8, kGeneric, " 1.00E+08"},
        FormatCase{1e100L, 8, kGeneric, " 1.00E+100"}, FormatCase{0.1, 10, kGeneric, "0.1"},
        FormatCase{2.0 / 3.0, 10, kGeneric, "0.66666667"},
        // fixed: zero, fall-back to exponential, negatives, carries
        FormatCase{0, 8, kFixed2, "0.00"}, FormatCase{12345.678, 8, kFixed4, " 1.23E+04"},
        FormatCase{-12345.678, 8, kFixed4, "-1.23E+04"}, FormatCase{-3.14159, 8, kFixed2, "-3.14"},
        FormatCase{9.999, 8, kFixed2, "10.00"}, FormatCase{99999.99, 7, kFixed1, " 1.0E+05"},
        // a fixed text exactly as wide as the field stays fixed
        FormatCase{12345.6789, 10, kFixed4, "12345.6789"},
        FormatCase{-1234.5678, 10, kFixed4, "-1234.5678"},
        FormatCase{12345678, 8, kGeneric, "12345678"},
        // a tiny negative difference rounds to zero without a sign; a tiny one still has it
        FormatCase{-0.00001, 8, kFixed4, "0.0000"}, FormatCase{-0.4, 8, kFixed0, " 0"},
        FormatCase{-1e-10, 8, kGeneric, "0"}, FormatCase{-0.00005, 8, kFixed4, "-0.0001"},
        FormatCase{-1e-10, 9, kExponent, "-1.000E-10"},
        // exponential: zero, negatives, carry into the next power, small and big exponents
        FormatCase{0, 9, kExponent, " 0.000E+00"}, FormatCase{-3.14159, 8, kExponent, "-3.14E+00"},
        FormatCase{9.99999, 8, kExponent, " 1.00E+01"},
        FormatCase{0.00012345, 8, kExponent, " 1.23E-04"},
        FormatCase{1e-300L, 8, kExponent, " 1.00E-300"},
        FormatCase{1234.5, 10, kExponent, " 1.2345E+03"},
        // a damaged setup file: anything above 6 is generic
        FormatCase{3.14159, 8, 7, "3.14159"}, FormatCase{-2.5, 8, 255, "-2.5"}));

TEST(FormatNumber, ShowsTheMissingValueAsAStarInEveryNotation) {
  // The loop goes one past the last notation, so the star is also checked for a code that is
  // treated as generic.
  for (uint8_t format = 0; format <= 7; ++format) {
    EXPECT_EQ(FormatNumber(MissingValue, 8, format), "*") << int{format};
  }
  // only the exact value is missing; a neighbour is an ordinary number
  const float neighbour = std::nextafter(MissingValue, 0.0f);
  // The neighbour is the next float towards zero. That it prints as a number shows the missing
  // value is recognised by equality, not by a range or tolerance.
  EXPECT_EQ(FormatNumber(neighbour, 8, kGeneric), " 1.70E+38");
}

TEST(FormatNumber, UsesTheNumberFormatOfTheSetupRecord) {
  SetupRecord setup;
  setup.number_format = kFixed2;
  // The notation is passed with each call, so a changed setup record takes effect at the next
  // number formatted.
  EXPECT_EQ(FormatNumber(3.14159, 8, setup.number_format), "3.14");
  setup.number_format = kExponent;
  EXPECT_EQ(FormatNumber(3.14159, 8, setup.number_format), " 3.14E+00");
}

TEST(FormatNumber, NeverCrashesOnValuesThatAreNotNumbers) {
  const long double inf = std::numeric_limits<long double>::infinity();
  for (uint8_t format = 0; format <= 6; ++format) {
    // Only the presence of the word is checked, which leaves padding and field width open for
    // these values.
    EXPECT_NE(FormatNumber(inf, 8, format).find("INF"), std::string::npos);
    EXPECT_NE(FormatNumber(-inf, 8, format).find("-INF"), std::string::npos);
    EXPECT_NE(FormatNumber(std::nanl(""), 8, format).find("NAN"), std::string::npos);
  }
}

struct FixedCase {
  long double x;
  int width;
  int decimals;
  const char* expected;
};

TEST(FixedForm, RoundsHalfAwayFromZeroAndPadsToTheWidth) {
  // Halves move away from zero: 2.5 gives 3 and -2.5 gives -3, where rounding to even would give 2
  // and -2. The minus sign goes when the rounded digits are all zero, so -0.004 reads 0.00 but
  // -0.005 reads -0.01. The width is a minimum: 123456 in a width of 2 is not cut.
  const FixedCase cases[] = {
      {0.5, 1, 0, "1"},
      {1.5, 1, 0, "2"},
      {2.5, 1, 0, "3"},
      {-2.5, 1, 0, "-3"},
      {0.125, 1, 2, "0.13"},
      {-0.125, 1, 2, "-0.13"},
      {-0.004, 1, 2, "0.00"},
      {-0.004, 6, 2, "  0.00"},
      {-0.005, 1, 2, "-0.01"},
      {0.994, 1, 2, "0.99"},
      {0.995L, 1, 2, "1.00"},
      {999.96, 1, 1, "1000.0"},
      {3.14159, 8, 2, "    3.14"},
      {-7, 5, 0, "   -7"},
      {42, 1, 3, "42.000"},
      {0.0001, 1, 3, "0.000"},
      {0.0005, 1, 3, "0.001"},
      {123456, 2, 0, "123456"},
      // a value the 80-bit real holds as 0.1249999...: its 18 digits read 0.125
      {0.125L - 1e-20L, 1, 2, "0.13"},
  };
  for (const FixedCase& c : cases) {
    EXPECT_EQ(FixedForm(c.x, c.width, c.decimals), c.expected)
        << static_cast<double>(c.x) << " " << c.decimals;
  }
}

TEST(ExponentForm, HasSignDigitPointDigitsAndAFourDigitExponent) {
  // Sign, digit, point and the six characters of the exponent take 9 places, and the rest of the
  // width goes to decimals: 13 leaves 4.
  EXPECT_EQ(ExponentForm(1234.5, 13), " 1.2345E+0003");
  EXPECT_EQ(ExponentForm(-1234.5, 13), "-1.2345E+0003");
  EXPECT_EQ(ExponentForm(0, 12), " 0.000E+0000");
  EXPECT_EQ(ExponentForm(1234.5, 9), " 1.2E+0003");  // at least one digit after the point
  // Rounding 9.99999 to two decimals gives 10.00, so the mantissa becomes 1.00 and the exponent
  // goes from -4 to -3.
  EXPECT_EQ(ExponentForm(0.000999999, 11), " 1.00E-0003");
  // This value needs the L suffix, since it lies far below the range of a double and would become
  // zero.
  EXPECT_EQ(ExponentForm(1e-4000L, 11), " 1.00E-4000");
}

TEST(RealText, IsTheFixedFormOfAtLeastFiveCharacters) {
  EXPECT_EQ(RealText(3.14159, 2), " 3.14");
  // Five is a minimum here too: this text takes seven characters and is kept whole.
  EXPECT_EQ(RealText(-1234.5, 1), "-1234.5");
  EXPECT_EQ(RealText(7, 0), "    7");
}

TEST(IntegerTexts, PadAndCutAsTheScreensNeed) {
  EXPECT_EQ(IntText(0), "0");
  // The smallest 32-bit value is written as a subtraction because 2147483648 does not fit an int
  // literal.
  EXPECT_EQ(IntText(-2147483647 - 1), "-2147483648");
  // The blank is not padding to two places: -3 already fills two and still gets one.
  const std::pair<int32_t, const char*> padded[] = {
      {0, " 0"}, {7, " 7"}, {9, " 9"}, {10, "10"}, {12, "12"}, {-3, " -3"}, {49000, "49000"}};
  for (const auto& [n, text] : padded) EXPECT_EQ(IntTextPadded(n), text) << n;
  // Values of three digits keep their first two, not their last two: 123 gives 12 and 255 gives
  // 25.
  const std::pair<uint8_t, const char*> two[] = {{0, "00"},  {7, "07"},   {10, "10"},
                                                 {99, "99"}, {123, "12"}, {255, "25"}};
  for (const auto& [b, text] : two) EXPECT_EQ(TwoDigits(b), text) << int{b};
}

TEST(SafeSqrt, IsZeroForZeroAndNegativeResidues) {
  EXPECT_EQ(SafeSqrt(4), 2);
  EXPECT_EQ(SafeSqrt(0), 0);
  EXPECT_EQ(SafeSqrt(-1e-12), 0);
  // Even a clearly negative argument gives zero, so the rule is not limited to small rounding
  // residues.
  EXPECT_EQ(SafeSqrt(-4), 0);
}

TEST(WordOf, SplitsOnRunsOfBlanksOnly) {
  const std::string_view text = "  a  bc ";
  // Words count from 1, and the leading blanks do not produce an empty first word. Number 0 and
  // numbers past the last word give an empty text.
  EXPECT_EQ(WordOf(text, 1), "a");
  EXPECT_EQ(WordOf(text, 2), "bc");
  EXPECT_EQ(WordOf(text, 3), "");
  EXPECT_EQ(WordOf(text, 0), "");
  EXPECT_EQ(WordOf("", 1), "");
  EXPECT_EQ(WordOf("abc", 1), "abc");
  EXPECT_EQ(WordOf("a\tb c", 1), "a\tb");  // a tab does not separate
}

}  // namespace
}  // namespace morv

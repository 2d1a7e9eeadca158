// Number and text helpers shared by every screen: the notation the user chose for reals,
// integers with padding, and a few small conversions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morv {

// The 4-byte real 2^127 that marks a missing data value; shown as "*".
inline constexpr float MissingValue = 1.7014118346046923e38f;  // bit pattern 7F000000h

enum NumberNotation : uint8_t {
  kFixed0 = 0,
  kFixed1 = 1,
  kFixed2 = 2,
  kFixed3 = 3,
  kFixed4 = 4,
  kGeneric = 5,
  kExponent = 6,
};

// x in a notation (the setup record's NumberFormat; values above 6 are treated as
// generic), for a field of w characters.
std::string FormatNumber(long double x, int w, uint8_t number_format);

// The two text forms every number is built from. Values are taken to 18 significant
// decimal digits (what an 80-bit real holds reliably) and then rounded half away from
// zero, so 0.125 gives 0.13 and -2.5 gives -3.
//
// Fixed form: x rounded to `decimals` decimals, "-" for negatives that do not round to
// zero, no point when decimals is 0, right-justified with blanks to at least min_width
// characters.
std::string FixedForm(long double x, int min_width, int decimals);
// Exponent form: sign position (blank or "-"), one digit, ".", width - 9 digits (at least
// one), "E", exponent sign, four exponent digits: ExponentForm(1234.5, 13) = " 1.2345E+0003".
std::string ExponentForm(long double x, int width);

std::string IntText(int32_t n);
std::string IntTextPadded(int32_t n);               // a blank in front when n < 10
std::string TwoDigits(uint8_t b);                   // "07"; 123 gives "12"
std::string RealText(long double x, int decimals);  // fixed form, at least 5 characters
long double SafeSqrt(long double x);                // 0 for x <= 0
std::string WordOf(std::string_view text, int n);   // n-th blank-separated word, 1-based

}  // namespace morv

// Numbers of the lesson language and their text forms: 4-byte reals, the 16-bit
// integers statements need, literals, and the conversions between text and number.
#pragma once

#include <cstdint>

namespace pixrun {

using Number = float;

// Truncates toward zero to a 16-bit signed integer; magnitudes of 32,768 and more give
// 32,767 with the value's sign (NaN gives 0).
int16_t ToInt16(double value);

// The low 16 bits of the value truncated to a 32-bit integer (NaN gives 0): addresses,
// segments and port numbers, where 0B800h and FFFFh must be reachable.
uint16_t ToLowWord(double value);

// Reads a number literal at `text`: digits, an optional point and more digits, no sign
// and no exponent, built in single precision digit by digit. Returns the characters
// read (0 when no literal starts here).
int ParseNumberLiteral(const uint8_t* text, int length, Number* value);

// Text to number: skips to the first digit (stepping back onto a "-" or "." just before
// it, so "x-5" is -5 and "-.5" is -0.5) and reads the number there. Without any digit the
// value is 0 and `*found_digit` is false.
Number TextToNumber(const uint8_t* text, int length, bool* found_digit);

// Longest text NumberToText writes (exponent form of the largest float, plus NUL).
inline constexpr int kNumberTextMax = 24;

// Number to text: fixed notation with trailing zeros (and point) removed when the decimal
// exponent is -5 to 5, else d.dddddde+XX. Writes a NUL-terminated text into `out`
// (room for kNumberTextMax bytes) and returns its length.
int NumberToText(Number value, char* out);

}  // namespace pixrun

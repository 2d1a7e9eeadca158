/*
 * Converts between the lesson language's single-precision numbers, their text and the integers
 * taken from them. TextToNumber finds where a number starts and settles its sign, then leaves the
 * digits to ParseNumberLiteral. NumberToText takes the first form that fits: plain digits, a
 * non-finite word, exponent form or trimmed fixed notation. The functions share no state, so they
 * can be called in any order.
 */
#include "pixrun/values/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pixrun {

namespace {

bool IsDigit(uint8_t c) {
  return c >= '0' && c <= '9';
}

}  // namespace

int16_t ToInt16(double value) {
  if (std::isnan(value)) return 0;
  double truncated = std::trunc(value);
  if (truncated >= 32768.0) return 32767;
  // -32,768 itself also ends here, so the result can always be negated within 16 bits.
  if (truncated <= -32768.0) return -32767;
  return static_cast<int16_t>(truncated);
}

uint16_t ToLowWord(double value) {
  if (std::isnan(value)) return 0;
  if (value > 2147483647.0) value = 2147483647.0;
  if (value < -2147483648.0) value = -2147483648.0;
  // The clamping above keeps the cast to int32_t defined. Negative values wrap: -1 gives FFFFh.
  return static_cast<uint16_t>(static_cast<int32_t>(std::trunc(value)));
}

int ParseNumberLiteral(const uint8_t* text, int length, Number* value) {
  int i = 0;
  Number result = 0.0f;
  Number scale = 1.0f;
  bool any_digit = false;
  while (i < length && IsDigit(text[i])) {
    result = result * 10.0f + static_cast<Number>(text[i] - '0');
    any_digit = true;
    ++i;
  }
  if (i < length && text[i] == '.') {
    // A lone point is no literal; ".5" is.
    if (!any_digit && !(i + 1 < length && IsDigit(text[i + 1]))) return 0;
    ++i;
    while (i < length && IsDigit(text[i])) {
      // Fraction digits go on building the same whole number while scale counts their places:
      // "2.75" becomes 275 / 100, divided once at the end.
      result = result * 10.0f + static_cast<Number>(text[i] - '0');
      scale = scale * 10.0f;
      ++i;
    }
  } else if (!any_digit) {
    return 0;
  }
  *value = result / scale;
  return i;
}

Number TextToNumber(const uint8_t* text, int length, bool* found_digit) {
  int first_digit = 0;
  while (first_digit < length && !IsDigit(text[first_digit])) ++first_digit;
  if (first_digit >= length) {
    *found_digit = false;
    return 0.0f;
  }
  *found_digit = true;
  int p = first_digit;
  if (p > 0 && (text[p - 1] == '.' || text[p - 1] == '-')) {
    --p;
    // Takes the minus of "-.5", but only one sign: "--5" is read from its second minus and gives
    // -5.
    if (p > 0 && text[p - 1] == '-' && text[p] != '-') --p;
  }
  bool negative = false;
  if (text[p] == '-') {
    negative = true;
    ++p;
  }
  Number value = 0.0f;
  ParseNumberLiteral(text + p, length - p, &value);
  return negative ? -value : value;
}

int NumberToText(Number value, char* out) {
  double v = static_cast<double>(value);
  // A whole number below a million is its digits (what the fixed form below gives it
  // once its zeros are cut), written here without the C library's formatting.
  if (v > -1e6 && v < 1e6 && v == std::trunc(v)) {
    int32_t whole = static_cast<int32_t>(v);
    char digits[8];
    int n = 0;
    // Digits come out lowest first. The n == 0 test lets zero still write one digit.
    for (uint32_t rest = uint32_t(whole < 0 ? -whole : whole); n == 0 || rest != 0; rest /= 10) {
      digits[n++] = char('0' + rest % 10);
    }
    int length = 0;
    if (whole < 0) out[length++] = '-';
    while (n > 0) out[length++] = digits[--n];
    out[length] = '\0';
    return length;
  }
  if (!std::isfinite(v)) {
    // Beyond single precision: show what the C library shows, never garbage.
    return std::snprintf(out, kNumberTextMax, "%s",
                         std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf"));
  }
  char exp_form[kNumberTextMax];
  std::snprintf(exp_form, sizeof exp_form, "%.6e", v);
  const char* e = std::strchr(exp_form, 'e');
  // The exponent is taken after rounding to seven digits: 0.00001 is stored slightly below that
  // value, yet reads as -5 and stays in fixed notation.
  int exponent = e ? std::atoi(e + 1) : 0;
  if (v == 0.0) exponent = 0;
  if (exponent < -5 || exponent > 5) {
    std::memcpy(out, exp_form, std::strlen(exp_form) + 1);
    return static_cast<int>(std::strlen(out));
  }
  int n = std::snprintf(out, kNumberTextMax, "%.6f", v);
  while (n > 0 && out[n - 1] == '0') --n;
  // The point ends the zero trimming, so zeros of the whole part survive.
  if (n > 0 && out[n - 1] == '.') --n;
  out[n] = '\0';
  if (n == 2 && out[0] == '-' && out[1] == '0') {  // -0.0000001 rounds to "-0"
    out[0] = '0';
    out[1] = '\0';
    n = 1;
  }
  return n;
}

}  // namespace pixrun

#include "morv/base/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace morv {
namespace {

// An 80-bit real holds a little over 19 decimal digits; 18 of them are always right, so
// the text forms work on the value rounded to 18 significant digits.
constexpr int kSignificantDigits = 18;
// Guards against absurd widths from callers; no field on screen comes near it.
constexpr int kMaxDecimals = 100;

// |x| = 0.digits * 10^exponent, digits[0] != '0' unless x is 0.
struct Decimal {
  bool negative = false;
  bool zero = true;
  std::string digits;
  int exponent = 0;
};

Decimal ToDecimal(long double x) {
  Decimal d;
  d.negative = x < 0;
  d.zero = (x == 0);
  if (d.zero) {
    d.digits.assign(kSignificantDigits, '0');
    return d;
  }
  char text[64];
  // "d.ddddddddddddddddde+XXXX": 18 significant digits, correctly rounded.
  std::snprintf(text, sizeof text, "%.*Le", kSignificantDigits - 1, std::fabs(x));
  d.digits.push_back(text[0]);
  d.digits.append(text + 2, kSignificantDigits - 1);
  d.exponent = std::atoi(std::strchr(text, 'e') + 1) + 1;
  return d;
}

// Adds one unit in the last place of a string of decimal digits.
void Increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

// The first `keep` significant digits of d, rounded half away from zero; may come back one
// digit longer when the rounding carries (999 -> 1000). keep <= 0 yields "" or "1".
std::string RoundedDigits(const Decimal& d, int keep) {
  if (keep < 0) return "";
  if (keep == 0) return d.digits[0] >= '5' ? "1" : "";
  if (keep >= kSignificantDigits) {
    return d.digits + std::string(keep - kSignificantDigits, '0');
  }
  std::string kept = d.digits.substr(0, keep);
  if (d.digits[keep] >= '5') Increment(kept);
  return kept;
}

std::string NonFiniteText(long double x) {
  if (std::isnan(x)) return "NAN";
  return x < 0 ? "-INF" : "INF";
}

std::string RightJustified(std::string text, int min_width) {
  if (static_cast<int>(text.size()) < min_width) text.insert(0, min_width - text.size(), ' ');
  return text;
}

// Drops up to two leading zeros of the four-digit exponent: E+0003 -> E+03.
std::string ShortenExponent(std::string text) {
  const size_t e = text.find('E');
  if (e == std::string::npos) return text;
  const size_t first_digit = e + 2;
  for (int i = 0; i < 2; ++i) {
    if (first_digit < text.size() && text[first_digit] == '0') text.erase(first_digit, 1);
  }
  return text;
}

std::string ExponentialText(long double x, int w) {
  return ShortenExponent(ExponentForm(x, w + 3));
}

std::string GenericText(long double x, int w) {
  std::string s = FixedForm(x, 2, w - 2);
  const size_t point = s.find('.');
  if (point != std::string::npos) {
    const int p = static_cast<int>(point) + 1;  // 1-based position of the point
    if (p <= w) s = FixedForm(x, 1, w - p);     // exactly w characters
  }
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  if (static_cast<int>(s.size()) > w) s = ExponentialText(x, w);
  return s;
}

}  // namespace

std::string FixedForm(long double x, int min_width, int decimals) {
  if (!std::isfinite(x)) return RightJustified(NonFiniteText(x), min_width);
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  const Decimal d = ToDecimal(x);
  // The digits of round(|x| * 10^decimals).
  std::string digits = d.zero ? "" : RoundedDigits(d, d.exponent + decimals);
  if (static_cast<int>(digits.size()) < decimals + 1) {
    digits.insert(0, decimals + 1 - digits.size(), '0');
  }
  if (decimals > 0) digits.insert(digits.size() - decimals, 1, '.');
  // A negative value that rounds to zero is shown as zero, without a sign.
  const bool rounds_to_zero = digits.find_first_not_of("0.") == std::string::npos;
  if (d.negative && !rounds_to_zero) digits.insert(0, 1, '-');
  return RightJustified(std::move(digits), min_width);
}

std::string ExponentForm(long double x, int width) {
  if (!std::isfinite(x)) return RightJustified(NonFiniteText(x), width);
  const int decimals = std::clamp(width - 9, 1, kMaxDecimals);
  const Decimal d = ToDecimal(x);
  std::string mantissa;
  int exponent = 0;
  if (d.zero) {
    mantissa.assign(decimals + 1, '0');
  } else {
    mantissa = RoundedDigits(d, decimals + 1);
    exponent = d.exponent - 1;
    if (static_cast<int>(mantissa.size()) > decimals + 1) {  // 9.99 -> 10.0: renormalise
      mantissa.pop_back();
      ++exponent;
    }
  }
  std::string text(1, d.negative ? '-' : ' ');
  text += mantissa[0];
  text += '.';
  text.append(mantissa, 1, std::string::npos);
  text += 'E';
  text += exponent < 0 ? '-' : '+';
  std::string exponent_digits = std::to_string(std::abs(exponent));
  if (exponent_digits.size() < 4) exponent_digits.insert(0, 4 - exponent_digits.size(), '0');
  return text + exponent_digits;
}

std::string FormatNumber(long double x, int w, uint8_t number_format) {
  if (x == static_cast<long double>(MissingValue)) return "*";
  if (number_format <= kFixed4) {
    std::string s = FixedForm(x, 2, number_format);
    if (static_cast<int>(s.size()) > w) s = ExponentialText(x, w);
    return s;
  }
  if (number_format == kExponent) return ExponentialText(x, w);
  return GenericText(x, w);  // kGeneric, and the values a damaged setup file may hold
}

std::string IntText(int32_t n) {
  return std::to_string(n);
}

std::string IntTextPadded(int32_t n) {
  std::string text(n < 10 ? 1 : 0, ' ');
  return text.append(IntText(n));
}

std::string TwoDigits(uint8_t b) {
  std::string text = std::to_string(b);
  if (text.size() < 2) text.insert(text.begin(), '0');
  return text.substr(0, 2);
}

std::string RealText(long double x, int decimals) {
  return FixedForm(x, 5, decimals);
}

long double SafeSqrt(long double x) {
  return x > 0 ? std::sqrt(x) : 0.0L;
}

std::string WordOf(std::string_view text, int n) {
  if (n <= 0) return "";
  size_t pos = 0;
  for (int word = 1;; ++word) {
    pos = text.find_first_not_of(' ', pos);
    if (pos == std::string_view::npos) return "";
    const size_t end = std::min(text.find(' ', pos), text.size());
    if (word == n) return std::string(text.substr(pos, end - pos));
    pos = end;
  }
}

}  // namespace morv

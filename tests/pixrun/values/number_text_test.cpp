// Numbers written as text: the whole numbers written without the C library give the text
// the general rule gives (six decimals or the exponent form, zeros cut), checked against
// that rule over whole numbers, their edges and fractions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "pixrun/values/number_text.h"

namespace pixrun {
namespace {

// The rule as the C library states it: "%.6e" decides the form, "%.6f" with its zeros cut
// gives the fixed one, and a rounded "-0" is "0".
std::string ByTheRule(float value) {
  double v = value;
  char text[64];
  std::snprintf(text, sizeof text, "%.6e", v);
  int exponent = v == 0.0 ? 0 : std::atoi(std::strchr(text, 'e') + 1);
  if (exponent < -5 || exponent > 5) return text;
  int n = std::snprintf(text, sizeof text, "%.6f", v);
  while (n > 0 && text[n - 1] == '0') --n;
  if (n > 0 && text[n - 1] == '.') --n;
  std::string result(text, size_t(n));
  return result == "-0" ? "0" : result;
}

std::string Written(float value) {
  char text[kNumberTextMax];
  int length = NumberToText(value, text);
  EXPECT_EQ(size_t(length), std::strlen(text));
  return text;
}

TEST(NumberText, WholeNumbersAndTheirEdgesFollowTheRule) {
  for (float value :
       {0.0f, -0.0f, 1.0f, -1.0f, 9.0f, 10.0f, 99999.0f, 100000.0f, 999999.0f, -999999.0f,
        1000000.0f, -1000000.0f, 1234567.0f, 32767.0f, -32768.0f, 16777216.0f, 1e10f}) {
    EXPECT_EQ(Written(value), ByTheRule(value)) << value;
  }
  for (int i = -20000; i <= 20000; ++i) {
    ASSERT_EQ(Written(float(i) * 50.0f), ByTheRule(float(i) * 50.0f)) << i;
  }
}

TEST(NumberText, FractionsAndTinyNumbersFollowTheRule) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> exponent(-8.0f, 8.0f);
  for (int i = 0; i < 20000; ++i) {
    float value = std::pow(10.0f, exponent(random)) * (i % 2 ? -1.0f : 1.0f);
    ASSERT_EQ(Written(value), ByTheRule(value)) << value;
  }
  for (float value : {0.5f, -0.5f, 1e-7f, -1e-7f, 999999.5f, 0.1f, 2.5f}) {
    EXPECT_EQ(Written(value), ByTheRule(value)) << value;
  }
}

}  // namespace
}  // namespace pixrun

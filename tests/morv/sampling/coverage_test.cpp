#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "morv/sampling/coverage.h"

namespace morv {
namespace {

TEST(Coverage, NormalQuantilesOfTheUsualLevels) {
  struct Case {
    double level, z;
  } cases[] = {{0.95, 1.959963984540054},
               {0.90, 1.6448536269514722},
               {0.99, 2.5758293035489004},
               {0.50, 0.6744897501960817}};
  for (const Case& c : cases) EXPECT_NEAR(NormalQuantileOfLevel(c.level), c.z, 1e-12) << c.level;
}

TEST(Coverage, TheIntervalIncludesItsEnds) {
  EXPECT_TRUE(Covers(10, 1, 12, 2));
  EXPECT_TRUE(Covers(10, 1, 8, 2));
  EXPECT_FALSE(Covers(10, 1, 12.001, 2));
  EXPECT_FALSE(Covers(10, 0, 10.5, 2));  // a sample of one has no spread: a point
}

// Systematic samples of 2 from 6 values: interval 4 (N / n = 3 is odd), starts 1..4 with
// the cases {1, 5}, {2, 6}, {3}, {4}: a sample of one case has no estimated error.
TEST(Coverage, SystematicSamplesTakeTheirOwnSizeInTheFormula) {
  const std::vector<float> values = {1, 2, 3, 4, 5, 7};
  const std::vector<float> means = {3, 4.5f, 3, 4};
  const std::vector<double> errors = SystematicStandardErrors(values.data(), 6, 2, means.data(), 4);
  ASSERT_EQ(errors.size(), 4u);
  // {1, 5}: s = sqrt(8), s / sqrt(2) = 2, times sqrt(4 / 5).
  EXPECT_NEAR(errors[0], 2 * std::sqrt(0.8), 1e-12);
  EXPECT_NEAR(errors[1], 2.5 * std::sqrt(0.8), 1e-12);  // {2, 7}
  EXPECT_EQ(errors[2], 0);
  EXPECT_EQ(errors[3], 0);
}

}  // namespace
}  // namespace morv

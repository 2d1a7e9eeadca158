/*
 * Checks the arithmetic of a sampling condition against numbers worked out by hand.
 * ComputeTheoretical fills a record's expected value, bias and errors, ComputeBins turns SE Th.
 * into histogram bounds, CountSample puts each sample mean into those bins, and ComputeObserved
 * derives the observed estimates from the running sums. The record carries the results from one
 * step to the next, so bins need SE Th. to be set first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "morv/base/numbers.h"
#include "morv/sampling/estimates.h"

namespace morv {
namespace {

VariableRecord Variable(int32_t count, double mean, double sd) {
  VariableRecord v;
  v.count = count;
  v.mean = mean;
  v.standard_deviation = sd;
  return v;
}

// Marks the record active, because ComputeBins leaves inactive conditions untouched.
ConditionRecord Condition(uint8_t variable, uint8_t type, int32_t n) {
  ConditionRecord c;
  c.active = 1;
  c.variable = variable;
  c.sampling_type = type;
  c.sample_size = n;
  return c;
}

// An exact quotient always ends in a half here, so an even one stays and an odd one goes up: 32 /
// 8 gives 4.5 and then 4, while 30 / 10 gives 3.5 and also 4.
TEST(Systematic, IntervalIsNOverNPlusHalfRoundedHalfToEven) {
  struct Case {
    int32_t N, n, k;
  } cases[] = {{32, 8, 4}, {30, 10, 4}, {10, 3, 4},   {49000, 100, 490}, {12, 4, 4},
               {7, 7, 2},  {1, 1, 2},   {100, 30, 4}, {65536, 2, 32768}};
  for (const Case& c : cases) EXPECT_EQ(SystematicInterval(c.N, c.n), c.k) << c.N << "/" << c.n;
}

// Ten is no multiple of the interval 4, so the last two samples hold two cases. Each mean divides
// by the cases really taken: {3, 7} gives 5, where dividing by 3 would give 3.33.
TEST(Systematic, TenCasesInSamplesOfThree) {
  std::vector<float> values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::vector<float> means(4);
  ASSERT_EQ(ComputeSystematicMeans(values.data(), 10, 3, means.data()), 4);
  // {1, 5, 9}, {2, 6, 10}, {3, 7}, {4, 8}
  EXPECT_EQ(means, (std::vector<float>{5, 6, 5, 6}));

  ConditionRecord c = Condition(1, kSystematic, 3);
  // The four means 5, 6, 5, 6 average 5.5, the population mean, so the bias is 0. Each lies 0.5
  // from it, and dividing the squares by all four samples gives SE 0.5.
  ComputeTheoretical(c, Variable(10, 5.5, 2.87228), values.data(), means.data());
  EXPECT_EQ(c.systematic_samples, 4);
  EXPECT_FLOAT_EQ(c.exp_th, 5.5f);
  EXPECT_FLOAT_EQ(c.bias_th, 0.0f);
  EXPECT_FLOAT_EQ(c.se_th, 0.5f);
  EXPECT_FLOAT_EQ(c.rme_th, 0.5f);
}

TEST(Systematic, FortyNineThousandCasesGive490SamplesOf100) {
  std::vector<float> values(49000);
  std::iota(values.begin(), values.end(), 1.0f);
  // One mean is written for each start, so the buffer is sized by the interval, not by the sample
  // size.
  std::vector<float> means(SystematicInterval(49000, 100));
  ASSERT_EQ(ComputeSystematicMeans(values.data(), 49000, 100, means.data()), 490);
  // Start i holds cases i, i + 490, ..., i + 99 x 490: mean i + 490 x 49.5.
  EXPECT_FLOAT_EQ(means[0], 1 + 24255.0f);
  EXPECT_FLOAT_EQ(means[489], 490 + 24255.0f);
}

TEST(Systematic, TheSpreadOfCloseMeansIsNotLostToRounding) {
  // given iris's sepal lengths (variable 1), all 150 in samples of 150: k = 2, so two
  // systematic samples, the odd and the even cases, whose means differ by about 0.007
  std::ifstream in(std::string(TEST_SOURCE_DIR) + "/data/iris.csv");
  std::vector<float> values;
  std::string line;
  std::getline(in, line);  // the names
  while (std::getline(in, line)) values.push_back(std::stof(line.substr(0, line.find(','))));
  ASSERT_EQ(values.size(), 150u);
  // Index 0 is case 1, so sums[0] takes the odd cases and sums[1] the even ones, 75 each.
  double sums[2] = {0, 0};
  for (size_t i = 0; i < values.size(); ++i) sums[i % 2] += values[i];
  const double exact_means[2] = {sums[0] / 75, sums[1] / 75};
  // With two equally weighted means the standard deviation is half their distance.
  const double exact_spread = std::abs(exact_means[0] - exact_means[1]) / 2;
  // Guards the test itself: means that were nearly equal would leave no spread to lose.
  ASSERT_GT(exact_spread, 0.001);

  std::vector<float> means(2);
  ConditionRecord c = Condition(1, kSystematic, 150);
  // The squared means are near 34, where neighbouring singles lie about 0.000004 apart, while the
  // variance sought is only about 0.000012. A difference of such squares therefore has to be
  // formed in a wider type.
  ComputeTheoretical(c, Variable(150, 5.8433, 0.8253), values.data(), means.data());
  ASSERT_EQ(c.systematic_samples, 2);
  // then SE Th. is their spread to within 1% (the sums of squares in singles missed by 20%)
  EXPECT_NEAR(c.se_th, exact_spread, exact_spread / 100);
  EXPECT_NEAR(c.exp_th, (exact_means[0] + exact_means[1]) / 2, 1e-6);
}

// The return value counts the starts that hold a case: with N = 1 the interval is 2, but start 2
// lies past the end and gives no mean.
TEST(Systematic, StartsWithoutCasesAreSkipped) {
  std::vector<float> values = {7};
  std::vector<float> means(2);
  EXPECT_EQ(ComputeSystematicMeans(values.data(), 1, 1, means.data()), 1);  // k = 2 > N
  EXPECT_EQ(means[0], 7.0f);
}

TEST(Theoretical, StandardErrorsOfSimpleRandomSampling) {
  ConditionRecord without = Condition(1, kSrsWithout, 100);
  // Simple random sampling needs only N, the mean and the standard deviation, so no values or
  // means are passed.
  ComputeTheoretical(without, Variable(1000, 50, 10), nullptr, nullptr);
  EXPECT_NEAR(without.se_th, 0.94916, 5e-6);  // 1 x sqrt(900 / 999)
  EXPECT_EQ(without.exp_th, 50.0f);
  EXPECT_EQ(without.bias_th, 0.0f);
  EXPECT_EQ(without.rme_th, without.se_th);
  EXPECT_EQ(without.sigma, 10.0f);

  ConditionRecord with = Condition(1, kSrsWith, 25);
  ComputeTheoretical(with, Variable(1000, 50, 10), nullptr, nullptr);
  // With replacement there is no correction for the population's size: 10 / sqrt(25) = 2.
  EXPECT_FLOAT_EQ(with.se_th, 2.0f);

  ConditionRecord all = Condition(1, kSrsWithout, 1000);
  ComputeTheoretical(all, Variable(1000, 50, 10), nullptr, nullptr);
  // A sample of the whole population cannot vary: the factor N - n is 0.
  EXPECT_EQ(all.se_th, 0.0f);

  ConditionRecord one = Condition(1, kSrsWithout, 1);  // N = 1: no division by N - 1 = 0
  ComputeTheoretical(one, Variable(1, 3, 0), nullptr, nullptr);
  EXPECT_EQ(one.se_th, 0.0f);
}

// ComputeObserved works from these sums, so anything left from an earlier run would be counted
// again.
TEST(Theoretical, ClearsTheRunningSums) {
  ConditionRecord c = Condition(1, kSrsWith, 4);
  c.sum_means = 9;
  c.sum_squared_means = 9;
  ComputeTheoretical(c, Variable(10, 1, 1), nullptr, nullptr);
  EXPECT_EQ(c.sum_means, 0.0);
  EXPECT_EQ(c.sum_squared_means, 0.0);
}

// One active condition with the given mean and SE Th.
ConditionSet OneCondition(double mean, float se, VariableTable& variables) {
  // SE Th. is set by hand below, independent of this standard deviation of 1, to keep the expected
  // bounds simple.
  variables[0] = Variable(100, mean, 1);
  ConditionSet set{};
  set[0] = Condition(1, kSrsWith, 10);
  set[0].se_th = se;
  return set;
}

TEST(Bins, ANegativeMeanGivesRelativeErrorsOfPlusMinus0_3) {
  VariableTable variables{};
  ConditionSet set = OneCondition(-20, 2, variables);
  ComputeBins(set, variables);
  const ConditionRecord& c = set[0];
  // Three standard errors over the size of the mean: 3 x 2 / 20 = 0.3. Dividing by -20 itself
  // would turn the bounds round, from 0.3 down to -0.3.
  EXPECT_FLOAT_EQ(c.histograms[3].bounds[0], -0.3f);
  EXPECT_FLOAT_EQ(c.histograms[3].bounds[13], 0.3f);
  EXPECT_FLOAT_EQ(c.relative_error_width, 0.6f / 13);
  // The 13 equal widths need 14 bounds, 0 to 13; the last place is marked as unused.
  EXPECT_EQ(c.histograms[3].bounds[14], MissingValue);
  EXPECT_FLOAT_EQ(c.histograms[0].bounds[0], -26.0f);
  EXPECT_FLOAT_EQ(c.histograms[0].bounds[13], -14.0f);
  EXPECT_FLOAT_EQ(c.histograms[2].bounds[0], -6.0f);
  EXPECT_FLOAT_EQ(c.error_width, 12.0f / 13);
  EXPECT_EQ(set[1], ConditionRecord{});  // inactive conditions are left alone
}

TEST(Bins, CommonScaleCoversEveryCondition) {
  VariableTable variables{};
  ConditionSet set = OneCondition(50, 1.3f, variables);
  ComputeBins(set, variables);
  // Alone, a condition sets the common scale itself: 50 - 3 x 1.3 = 46.1, and 7.8 / 13 = 0.6 a
  // bin.
  EXPECT_FLOAT_EQ(set[0].histograms[1].bounds[0], 46.1f);
  EXPECT_NEAR(set[0].histograms[1].bounds[1] - set[0].histograms[1].bounds[0], 0.6f, 1e-5);

  variables[1] = Variable(100, 10, 1);
  set[1] = Condition(2, kSrsWithout, 100);  // SE Th. 0: spread 3 x the largest SE
  set[1].se_th = 0;
  // Computing again must also move condition 1's common scale, whose lower end falls from 46.1 to
  // 6.1 to take in the mean of 10.
  ComputeBins(set, variables);
  EXPECT_FLOAT_EQ(set[1].histograms[0].bounds[0], 7.0f);  // own scale mu - 3
  EXPECT_FLOAT_EQ(set[1].histograms[1].bounds[0], 10 - 3 * 1.3f);
  EXPECT_FLOAT_EQ(set[0].histograms[1].bounds[0], 10 - 3 * 1.3f);
  EXPECT_FLOAT_EQ(set[0].histograms[1].bounds[13], 50 + 3 * 1.3f);
}

// Relative errors divide by the mean, so one mean this close to 0 switches them off for the second
// condition too, although its mean of 12 would do.
TEST(Bins, AMeanNearZeroLeavesNoRelativeErrorsForAnyCondition) {
  VariableTable variables{};
  ConditionSet set = OneCondition(0.00005, 1, variables);
  variables[1] = Variable(100, 12, 1);
  set[1] = Condition(2, kSrsWith, 10);
  set[1].se_th = 1;
  ComputeBins(set, variables);
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(set[c].relative_error_width, 0.0f);
    EXPECT_EQ(set[c].histograms[3], ConditionHistogram{});
  }
  // A width of 0 must keep the sample out of the relative errors while it still counts elsewhere.
  CountSample(set[1], 12, 12.5, 1);
  EXPECT_EQ(set[1].histograms[3], ConditionHistogram{});
  EXPECT_EQ(SamplesCounted(set[1]), 1);
}

TEST(CountSample, AMeanOnABoundAlternatesWithTheSampleNumber) {
  VariableTable variables{};
  ConditionSet set = OneCondition(50, 1, variables);
  ComputeBins(set, variables);
  ConditionRecord& c = set[0];
  // bounds[4] divides bins 5 and 6, counted from 1: the even sample goes below, the odd one above,
  // so ties do not pile up on one side. The counts are indexed from 0, hence places 4 and 5.
  const double on_bound = c.histograms[0].bounds[4];
  EXPECT_EQ(FindBin(on_bound, c.histograms[0].bounds, 2), 5);
  EXPECT_EQ(FindBin(on_bound, c.histograms[0].bounds, 3), 6);
  CountSample(c, 50, on_bound, 2);
  CountSample(c, 50, on_bound, 3);
  EXPECT_EQ(c.histograms[0].counts[4], 1);
  EXPECT_EQ(c.histograms[0].counts[5], 1);
  // Bins 1 and 15 are open-ended and take whatever lies outside the bounds.
  EXPECT_EQ(FindBin(-1e30, c.histograms[0].bounds, 1), 1);
  EXPECT_EQ(FindBin(1e30, c.histograms[0].bounds, 1), 15);
}

TEST(Observed, EstimatesFromTheSums) {
  ConditionRecord c = Condition(1, kSrsWith, 10);
  c.se_th = 1;
  c.rme_th = 1;
  for (double m : {9.0, 11.0, 9.0, 11.0}) {
    c.sum_means += m;
    c.sum_squared_means += m * m;
  }
  // The sums are 40 and 404, so the variance is 404 / 4 - 10 x 10 = 1, divided by S and not S - 1.
  // The bias is 10 - 10.5, and the root mean square error joins both: sqrt(1 + 0.25).
  ComputeObserved(c, 10.5, 4);
  EXPECT_DOUBLE_EQ(c.exp_ob, 10.0);
  EXPECT_DOUBLE_EQ(c.mean_squared_means, 101.0);
  EXPECT_FLOAT_EQ(c.bias_ob, -0.5f);
  EXPECT_FLOAT_EQ(c.se_ob, 1.0f);
  EXPECT_FLOAT_EQ(c.rme_ob, std::sqrt(1.25f));
  TwelveEstimates e = EstimatesOf(c, 10.5);
  EXPECT_EQ(e[0], 10.5L);
  EXPECT_FLOAT_EQ(static_cast<float>(e[5]), 0.5f);  // bias Th. - bias Ob.
  EXPECT_FLOAT_EQ(static_cast<float>(e[8]), 0.0f);  // SE Th. - SE Ob.
}

}  // namespace
}  // namespace morv

/*
 * Runs the quick experiment on a population of twelve cases with fixed seeds and compares the
 * theoretical and observed figures with values worked out by hand. The fixture prepares a
 * workbench and an experiment, a test adjusts conditions or population values, and a run then
 * writes its results back into both. A run has a preparation phase and a sampling phase, which
 * draw from the same seed; callbacks watch or stop either one. Two tests skip the run and check
 * the systematic means and the class lookup directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "morv/simple/population_displays.h"
#include "morv/simple/quick_run.h"
#include "morv/simple/workbench_state.h"

namespace morv {
namespace {

// Both members outlive a single run, so a second run within a test starts from what the first one
// left behind.
class QuickRun : public ::testing::Test {
 protected:
  void SetUp() override { EnterWorkbench(state, experiment); }
  ConditionRecord& Condition(int k) { return experiment.conditions[k - 1]; }
  // Conditions are numbered from 1. Variable 0 switches the condition off, and missing case 0
  // leaves no case out.
  void Design(int k, uint8_t variable, uint8_t type, int32_t size, uint8_t missing = 0) {
    ConditionRecord& c = Condition(k);
    c.active = variable != 0;
    c.variable = variable;
    c.sampling_type = type;
    c.sample_size = size;
    c.missing_case = missing;
  }
  QuickRunResult Run(uint64_t seed, QuickRunCallbacks callbacks = {}) {
    // Replaces a seed callback the caller may have set, so the seed argument decides the draws.
    callbacks.seed = [seed] { return seed; };
    return RunQuickExperiment(state.population, experiment, callbacks);
  }
  WorkbenchState state;
  ExperimentState experiment;
};

TEST_F(QuickRun, TheDefaultsDraw2000SamplesOf4WithReplacementFromV1) {
  const QuickRunResult result = Run(1);
  ASSERT_TRUE(result.ran);
  EXPECT_EQ(result.samples_drawn, 2000);
  EXPECT_FALSE(result.samples_changed);
  EXPECT_TRUE(experiment.samples_selected);
  EXPECT_EQ(experiment.samples_drawn, 2000);
  EXPECT_EQ(experiment.drawn[0], 2000);
  EXPECT_EQ(experiment.drawn[1], 0);
  const ConditionRecord& c = Condition(1);
  // The square root of 10: a standard deviation of about 6.3246 divided by the square root of the
  // sample size, 4.
  EXPECT_NEAR(c.se_th, 3.1623, 5e-5);
  EXPECT_FLOAT_EQ(c.bias_th, 0);
  EXPECT_FLOAT_EQ(c.exp_th, 48);
  EXPECT_NEAR(c.rme_th, c.se_th, 1e-6);
  // 2,000 means: EXP Ob. within 4 standard errors of the mean (0.28), SE Ob. within 5 %.
  EXPECT_NEAR(c.exp_ob, 48, 0.3);
  EXPECT_NEAR(c.bias_ob, 0, 0.3);
  EXPECT_NEAR(c.se_ob, c.se_th, 0.05 * c.se_th);
  EXPECT_NEAR(c.rme_ob, std::hypot(c.bias_ob, c.se_ob), 1e-4);
  int counted = 0, errors = 0;
  for (int j = 0; j < kQuickClasses; ++j) {
    counted += c.histograms[0].counts[j];
    errors += c.histograms[1].counts[j];
  }
  EXPECT_EQ(counted, 2000);
  EXPECT_EQ(errors, 2000);
  // The sample population is V1 itself.
  EXPECT_EQ(state.population.WorkingCopy(1).values, kBuiltInV1);
  EXPECT_EQ(c.workbench_values, kBuiltInV1);
}

// The second run reuses the state of the first, so equality also shows that no sums or counts
// carry over. The run with another seed proves that the comparison can fail.
TEST_F(QuickRun, AFixedSeedRepeatsExactly) {
  Design(2, 1, kSrsWithout, 5, 3);
  Design(3, 1, kSystematic, 0, 8);
  Run(77);
  // Copies are needed because the next run overwrites both the conditions and the working copies
  // in the population.
  const ExperimentState first = experiment;
  const SmallPopulation first_population = state.population;
  Run(77);
  EXPECT_EQ(experiment.conditions, first.conditions);
  EXPECT_EQ(state.population, first_population);
  Run(78);
  EXPECT_NE(experiment.conditions[0].means, first.conditions[0].means);
}

TEST_F(QuickRun, SrsnOfAllTwelvePutsEveryMeanAt48) {
  Design(1, 1, kSrsWithout, 12);
  Run(5);
  const ConditionRecord& c = Condition(1);
  EXPECT_FLOAT_EQ(c.se_th, 0);
  EXPECT_FLOAT_EQ(c.se_ob, 0);
  EXPECT_DOUBLE_EQ(c.exp_ob, 48);
  for (float mean : c.means) EXPECT_FLOAT_EQ(mean, 48);
  EXPECT_EQ(c.histograms[0].counts[ScaleClass(48) - 1], 2000);
  EXPECT_EQ(c.histograms[1].counts[12], 2000);  // error 0: class 13 of -11.5 .. 11.5
}

TEST_F(QuickRun, SrsnNeverTakesACaseTwice) {
  // Twelve distinct values: a sample of 11 leaves out exactly one, so its mean is one of
  // twelve; drawn with replacement other means would turn up.
  for (int i = 0; i < kSmallCases; ++i) state.population.Record(2).values[i] = 40 + i;
  // The values were changed directly, so the parameters must be recomputed before the standard
  // deviation is used below.
  ComputeParameters(state.population.Record(2));
  Design(1, 2, kSrsWithout, 11);
  std::set<double> allowed;
  const int total = (40 + 51) * 12 / 2;
  // The values 40 to 51 add up to 546; leaving out 40 gives 506 / 11 = 46, leaving out 51 gives
  // 495 / 11 = 45. The lookup below compares doubles exactly, which works because the sums are
  // whole numbers and are divided once.
  for (int left_out = 40; left_out <= 51; ++left_out) allowed.insert((total - left_out) / 11.0);
  std::map<double, int> seen;
  QuickRunCallbacks callbacks;
  callbacks.sampled = [&](const LiveSample& s) {
    if (s.phase == QuickPhase::kSampling) ++seen[s.mean];
  };
  Run(9, callbacks);
  EXPECT_EQ(seen.size(), 12u);
  for (auto [mean, count] : seen) EXPECT_TRUE(allowed.count(mean)) << mean;
  // SE Th. with the finite population correction: sigma / sqrt(11) x sqrt(1 / 11).
  const double sigma = state.population.Record(2).st_dev;
  EXPECT_NEAR(Condition(1).se_th, sigma / 11, 1e-5);
}

TEST_F(QuickRun, TheMissingCaseIsLeftOutOfEverySample) {
  // With a sample size of 1 the mean is the drawn value itself, so drawing case 8 would show up as
  // a mean of exactly 60.
  Design(1, 1, kSrsWith, 1, 8);  // case 8 holds the only 60
  QuickRunCallbacks callbacks;
  bool drew_60 = false;
  callbacks.sampled = [&](const LiveSample& s) { drew_60 = drew_60 || s.mean == 60; };
  Run(3, callbacks);
  EXPECT_FALSE(drew_60);
  const SmallVariable& sample = state.population.WorkingCopy(1);
  EXPECT_EQ(sample.n, 11);
  EXPECT_EQ(sample.values[7], 0);
  // mu stays the population's: leaving 60 out biases the sample mean.
  const ConditionRecord& c = Condition(1);
  // The twelve values sum to 12 x 48 = 576; without 60 that leaves 516 over 11 cases, about 46.91,
  // a bias of about -1.09.
  EXPECT_NEAR(c.exp_th, 516.0 / 11, 1e-4);
  EXPECT_NEAR(c.bias_th, 516.0 / 11 - 48, 1e-4);
  EXPECT_NEAR(c.se_th, sample.st_dev, 1e-6);
  EXPECT_NEAR(c.rme_th, std::hypot(c.bias_th, c.se_th), 1e-5);
  EXPECT_NEAR(c.bias_ob, c.bias_th, 0.4);
}

TEST_F(QuickRun, SystematicSamplesUseIntervalFourOverTheCases) {
  Design(1, 1, kSystematic, 4, 8);
  Run(11);
  const ConditionRecord& c = Condition(1);
  std::array<float, 4> means{};
  ASSERT_EQ(SystematicMeans(state.population.WorkingCopy(1), means), 4);
  EXPECT_NEAR(means[0], 152 / 3.0, 1e-4);  // cases 1, 5, 9
  EXPECT_NEAR(means[1], 140 / 3.0, 1e-4);  // 2, 6, 10
  EXPECT_NEAR(means[2], 48, 1e-4);         // 3, 7, 11
  EXPECT_NEAR(means[3], 40, 1e-4);         // 4 and 12 (8 is missing)
  EXPECT_EQ(c.sample_size, 4);
  EXPECT_EQ(c.systematic_samples, 4);
  // The four means count equally: (50.6667 + 46.6667 + 48 + 40) / 4 = 46.3333. This is not the
  // mean of the eleven cases, 46.9091, because the fourth sample has two cases and the others
  // three.
  EXPECT_NEAR(c.exp_th, 46.3333, 1e-4);
  EXPECT_NEAR(c.bias_th, -1.6667, 1e-4);
  // Every mean drawn is one of the four.
  for (int s = 0; s < kStoredMeans; ++s) {
    EXPECT_TRUE(std::find(means.begin(), means.end(), c.means[s]) != means.end()) << s;
  }
}

// A value of 0 counts as missing, so samples 2 and 4 are empty. The means are packed without gaps:
// sample 3 lands at index 1, and the return value tells how many entries are valid.
TEST_F(QuickRun, ASystematicSampleWithoutValuesIsLeftOut) {
  SmallVariable sparse;
  sparse.values[0] = 40;  // case 1: systematic sample 1
  sparse.values[6] = 50;  // case 7: systematic sample 3
  ComputeParameters(sparse);
  std::array<float, 4> means{};
  EXPECT_EQ(SystematicMeans(sparse, means), 2);
  EXPECT_FLOAT_EQ(means[0], 40);
  EXPECT_FLOAT_EQ(means[1], 50);
}

TEST(QuickClass, AMeanOnABoundAlternatesWithTheSampleNumber) {
  ConditionRecord c;
  ResetQuickHistograms(c);
  EXPECT_FLOAT_EQ(c.histograms[0].bounds[4], 40.5f);
  EXPECT_FLOAT_EQ(c.histograms[1].bounds[0], -11.5f);
  EXPECT_FLOAT_EQ(c.histograms[0].bounds[24], 999.0f);
  // 40.5 is the bound between classes 5 and 6: an even sample number goes to the lower class, an
  // odd one to the upper. The last bound, 999, makes class 25 take in large means such as 60.
  EXPECT_EQ(QuickClass(40.5, c.histograms[0].bounds, 2), 5);
  EXPECT_EQ(QuickClass(40.5, c.histograms[0].bounds, 3), 6);
  EXPECT_EQ(QuickClass(36.0, c.histograms[0].bounds, 1), 1);
  EXPECT_EQ(QuickClass(60.0, c.histograms[0].bounds, 1), 25);
  EXPECT_EQ(QuickClass(0.0, c.histograms[1].bounds, 1), 13);
}

TEST_F(QuickRun, TheLiveHistogramGrowsOnePixelPerScaleStep) {
  std::array<int, kQuickClasses> bars{}, counts{};
  int common_scale = 0;
  QuickRunCallbacks callbacks;
  callbacks.phase_started = [&](QuickPhase phase) {
    if (phase == QuickPhase::kSampling) {
      EXPECT_TRUE(experiment.samples_selected);
    }
  };
  callbacks.sampled = [&](const LiveSample& s) {
    if (s.phase != QuickPhase::kSampling) return;
    counts[s.mean_class - 1] = s.class_count;
    // A height of 0 means that this sample did not lengthen its bar; otherwise the bar is exactly
    // one pixel taller than before.
    if (s.bar_height > 0) {
      EXPECT_EQ(s.bar_height, bars[s.mean_class - 1] + 1);
      bars[s.mean_class - 1] = s.bar_height;
    }
  };
  const QuickRunResult result = Run(21, callbacks);
  common_scale = result.common_scale;
  int largest = 0;
  for (int j = 0; j < kQuickClasses; ++j) {
    EXPECT_EQ(bars[j], counts[j] / common_scale) << j;
    largest = std::max(largest, counts[j]);
  }
  // The same seed for both phases: the preparation saw the very same counts.
  EXPECT_EQ(common_scale, largest / 75 + 1);
  EXPECT_LE(largest / common_scale, 75);
}

TEST_F(QuickRun, StoppingShortensTheRunToTheSamplesDrawn) {
  QuickRunCallbacks callbacks;
  callbacks.ask_to_stop = [](QuickPhase phase, int s) {
    // The preparation ends at 500 samples and the sampling at 120; the smaller number becomes the
    // length of the run and the divisor of the observed mean.
    return phase == QuickPhase::kPreparation ? s == 500 : s == 120;
  };
  const QuickRunResult result = Run(4, callbacks);
  EXPECT_TRUE(result.samples_changed);
  EXPECT_EQ(result.samples_drawn, 120);
  EXPECT_EQ(experiment.number_of_samples, 120);
  EXPECT_EQ(experiment.drawn[0], 120);
  int counted = 0;
  for (uint16_t n : Condition(1).histograms[0].counts) counted += n;
  EXPECT_EQ(counted, 120);
  EXPECT_NEAR(Condition(1).exp_ob, Condition(1).sum_means / 120, 1e-9);
}

TEST_F(QuickRun, StoppingThePreparationLimitsTheSampling) {
  QuickRunCallbacks callbacks;
  int sampled = 0;
  callbacks.ask_to_stop = [&](QuickPhase phase, int s) {
    if (phase == QuickPhase::kSampling) sampled = s;
    return phase == QuickPhase::kPreparation && s == 300;
  };
  int shown_at_sampling = 0;
  callbacks.phase_started = [&](QuickPhase phase) {
    // Read at the start of the phase, to show that the shortened number is already in place before
    // sampling begins.
    if (phase == QuickPhase::kSampling) shown_at_sampling = experiment.number_of_samples;
  };
  const QuickRunResult result = Run(4, callbacks);
  EXPECT_TRUE(result.samples_changed);
  EXPECT_EQ(shown_at_sampling, 300);
  EXPECT_EQ(sampled, 300);
  EXPECT_EQ(experiment.number_of_samples, 300);
}

TEST_F(QuickRun, NothingRunsWithoutAnActiveCondition) {
  // Condition 1 is the one active by default, so clearing it leaves nothing to run.
  Condition(1).active = 0;
  EXPECT_FALSE(Run(1).ran);
  EXPECT_FALSE(experiment.samples_selected);
}

}  // namespace
}  // namespace morv

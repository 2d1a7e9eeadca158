#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "morv/base/numbers.h"
#include "morv/base/random.h"
#include "morv/db/variable_stats.h"
#include "morv/sampling/concurrent_run.h"
#include "morv/sampling/estimates.h"
#include "morv/sampling/helper_threads.h"
#include "morv/sampling/sampling.h"

namespace morv {
namespace {

TEST(UniformRandom, IsReproducibleAndStaysInRange) {
  UniformRandom a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    uint64_t x = a.Next();
    EXPECT_EQ(x, b.Next());
    differs = differs || x != c.Next();
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(a.Below(1), 0u);
  // Wider than 16 bits: values above 65,535 are drawn too.
  bool above_16_bits = false;
  for (int i = 0; i < 1000; ++i) {
    uint32_t x = a.Below(200000);
    ASSERT_LT(x, 200000u);
    above_16_bits = above_16_bits || x > 65535;
  }
  EXPECT_TRUE(above_16_bits);
}

TEST(UniformRandom, IsUniform) {
  // Chi-square over 7 cells (6 degrees of freedom): 22.46 is the 0.1 % point.
  UniformRandom random(7);
  const int draws = 70000;
  std::vector<int> cells(7);
  for (int i = 0; i < draws; ++i) ++cells[random.Below(7)];
  double chi2 = 0;
  for (int count : cells) chi2 += std::pow(count - draws / 7.0, 2) / (draws / 7.0);
  EXPECT_LT(chi2, 22.46);
}

// A skewed population of N values: squares of 1..N scaled.
std::vector<float> Population(int N) {
  std::vector<float> values(N);
  for (int i = 0; i < N; ++i) values[i] = static_cast<float>((i % 97) * (i % 97)) / 100.0f;
  return values;
}

VariableRecord StatisticsOf(const std::vector<float>& values) {
  VariableAccumulator sums;
  for (float x : values) sums.Add(x);
  return VariableStatistics(sums, 1);
}

TEST(DrawSampleMean, WithoutReplacementPutsTheValuesBack) {
  std::vector<float> values = Population(500), original = values;
  SampleSource source{values.data(), 500, nullptr, 0};
  UniformRandom random(3);
  SampleScratch scratch;
  for (int32_t n : {1, 17, 250, 500}) {
    double mean = DrawSampleMean(kSrsWithout, n, source, random, scratch);
    EXPECT_EQ(values, original) << n;
    if (n == 500) {
      EXPECT_NEAR(mean, StatisticsOf(original).mean, 1e-9);
    }
  }
}

// The textbook form: take value j, move the last value in play to j, mark the last place
// as taken, and copy all N values back after the sample.
double ReferenceMean(std::vector<float>& values, const std::vector<float>& copy, int32_t n,
                     UniformRandom& random) {
  double sum = 0;
  int32_t r = static_cast<int32_t>(values.size());
  for (int32_t i = 0; i < n; ++i) {
    int32_t j = static_cast<int32_t>(random.Below(static_cast<uint32_t>(r)));
    sum += values[j];
    --r;
    values[j] = values[r];
    values[r] = MissingValue;
  }
  values = copy;
  return sum / n;
}

TEST(DrawSampleMean, WithoutReplacementGivesTheTextbookMeans) {
  std::vector<float> values = Population(1000), reference = values, copy = values;
  SampleSource source{values.data(), 1000, nullptr, 0};
  UniformRandom ours(11), theirs(11);
  SampleScratch scratch;
  for (int s = 0; s < 300; ++s) {
    const int32_t n = 1 + (s * 37) % 900;
    ASSERT_EQ(DrawSampleMean(kSrsWithout, n, source, ours, scratch),
              ReferenceMean(reference, copy, n, theirs))
        << "sample " << s;
  }
}

TEST(DrawSamples, AllCasesWithoutReplacementPutEverySampleInBin8) {
  std::vector<float> values = Population(300);
  VariableTable variables{};
  variables[0] = StatisticsOf(values);
  ConditionSet set{};
  set[0] = ConditionRecord{};
  set[0].active = 1;
  set[0].variable = 1;
  set[0].sampling_type = kSrsWithout;
  set[0].sample_size = 300;
  ComputeTheoretical(set[0], variables[0], values.data(), nullptr);
  EXPECT_EQ(set[0].se_th, 0.0f);
  ComputeBins(set, variables);
  SampleSource source{values.data(), 300, nullptr, 0};
  RunCallbacks callbacks;
  callbacks.seed = [](int) { return 5; };
  StopAnswer stop;
  EXPECT_EQ(DrawSamples(set[0], variables[0].mean, 1, 200, source, callbacks, stop), 200);
  EXPECT_EQ(set[0].histograms[0].counts[7], 200);
  EXPECT_EQ(SamplesCounted(set[0]), 200);
  // Only the first 113 means are kept; the sums cover all 200.
  EXPECT_NE(set[0].means[112], 0.0f);
  EXPECT_NEAR(set[0].sum_means, 200 * variables[0].mean, 1e-6);
}

TEST(DrawSamples, StopsWhenAsked) {
  std::vector<float> values = Population(100);
  ConditionRecord c;
  c.active = 1;
  c.variable = 1;
  c.sampling_type = kSrsWith;
  c.sample_size = 10;
  SampleSource source{values.data(), 100, nullptr, 0};
  RunCallbacks callbacks;
  int progress_calls = 0;
  callbacks.progress = [&](int condition, int) {
    EXPECT_EQ(condition, 2);
    ++progress_calls;
  };
  callbacks.ask_to_stop = [](int, int s) {
    return s == 57 ? StopAnswer::kStopCondition : StopAnswer::kGoOn;
  };
  StopAnswer stop;
  EXPECT_EQ(DrawSamples(c, 1, 2, 2000, source, callbacks, stop), 57);
  EXPECT_EQ(stop, StopAnswer::kStopCondition);
  EXPECT_EQ(progress_calls, 57);
}

// The blocks of a run drawn on several threads, in any order, give the samples a run one
// after another gives: the same means, sums and histograms on 1, 2 and 15 threads, also
// when a condition is stopped part way (the results then rest on the samples before the
// first one not drawn, which is the same one whatever the threads).
TEST(DrawSamples, BlocksOnAnyNumberOfThreadsGiveTheSameSamples) {
  std::vector<float> values = Population(500);
  VariableTable variables{};
  variables[0] = StatisticsOf(values);
  std::vector<float> systematic(SystematicInterval(500, 40));
  struct Case {
    uint8_t type;
    int32_t size;
    int samples;
  } cases[] = {
      {kSrsWithout, 400, 4000}, {kSrsWithout, 3, 3000}, {kSrsWith, 600, 500},
      {kSrsWith, 35, 2000},     {kSystematic, 40, 900},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(SamplingTypeName(k.type) + " n = " + std::to_string(k.size));
    ConditionSet set{};
    set[0].active = 1;
    set[0].variable = 1;
    set[0].sampling_type = k.type;
    set[0].sample_size = k.size;
    ComputeTheoretical(set[0], variables[0], values.data(), systematic.data());
    ComputeBins(set, variables);
    SampleSource source{values.data(), 500, systematic.data(), set[0].systematic_samples};
    RunCallbacks callbacks;
    callbacks.seed = [](int) { return 99; };
    ConditionRecord alone = set[0];
    StopAnswer stop_alone;
    ASSERT_EQ(DrawSamples(alone, variables[0].mean, 1, k.samples, source, callbacks, stop_alone),
              k.samples);
    const std::vector<float> order = values;
    for (int threads : {1, 2, 15}) {
      SCOPED_TRACE(std::to_string(threads) + " threads");
      ConditionRecord together = set[0];
      ConditionJob job{1, &together, variables[0].mean, k.samples, source, 99};
      RunConditionsConcurrently(std::span<ConditionJob>(&job, 1), {}, threads);
      EXPECT_EQ(job.drawn, k.samples);
      EXPECT_EQ(job.stop, StopAnswer::kGoOn);
      EXPECT_EQ(together, alone);
      EXPECT_EQ(values, order);  // the caller's values are not reordered
    }
    // Threads started ahead, fewer than asked for, serve two runs one after the other.
    HelperThreads helpers(3);
    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE("helpers started ahead, run " + std::to_string(run));
      ConditionRecord together = set[0];
      ConditionJob job{1, &together, variables[0].mean, k.samples, source, 99};
      RunConditionsConcurrently(std::span<ConditionJob>(&job, 1), {}, 15, &helpers);
      EXPECT_EQ(job.drawn, k.samples);
      EXPECT_EQ(together, alone);
    }
  }
}

// A run's results are in place when it returns, and what the blocks read is the run's
// own: the caller may free its values at once, while a helper may still be ending a
// block that another thread drew too.
TEST(DrawSamples, TheCallersValuesMayGoWhenTheRunReturns) {
  std::vector<float> kept = Population(2000);
  VariableTable variables{};
  variables[0] = StatisticsOf(kept);
  for (uint8_t type : {kSrsWithout, kSrsWith, kSystematic}) {
    SCOPED_TRACE(SamplingTypeName(type));
    ConditionSet set{};
    set[0].active = 1;
    set[0].variable = 1;
    set[0].sampling_type = type;
    set[0].sample_size = 50;
    std::vector<float> systematic(SystematicInterval(2000, 50));
    ComputeTheoretical(set[0], variables[0], kept.data(), systematic.data());
    ComputeBins(set, variables);
    ConditionRecord alone = set[0];
    {
      SampleSource source{kept.data(), 2000, systematic.data(), set[0].systematic_samples};
      RunCallbacks callbacks;
      callbacks.seed = [](int) { return 7; };
      StopAnswer stop;
      ASSERT_EQ(DrawSamples(alone, variables[0].mean, 1, 3000, source, callbacks, stop), 3000);
    }
    for (int run = 0; run < 20; ++run) {
      auto values = std::make_unique<std::vector<float>>(kept);
      auto means = std::make_unique<std::vector<float>>(systematic);
      ConditionRecord together = set[0];
      SampleSource source{values->data(), 2000, means->data(), set[0].systematic_samples};
      ConditionJob job{1, &together, variables[0].mean, 3000, source, 7};
      RunConditionsConcurrently(std::span<ConditionJob>(&job, 1), {}, 15);
      // Overwritten, then freed: a block still being drawn must not see either.
      std::fill(values->begin(), values->end(), 1e30f);
      std::fill(means->begin(), means->end(), 1e30f);
      values.reset();
      means.reset();
      ASSERT_EQ(together, alone) << "run " << run;
    }
  }
}

// Over many samples the observed expected value and standard error approach the
// theoretical ones: within 4 standard errors of their estimates (fixed seed).
TEST(DrawSamples, ObservedEstimatesApproachTheTheoreticalOnes) {
  const int N = 2000, S = 5000;
  std::vector<float> values = Population(N);
  VariableTable variables{};
  variables[0] = StatisticsOf(values);
  for (uint8_t type : {kSrsWithout, kSrsWith, kSystematic}) {
    for (int32_t n : {5, 40, 400}) {
      SCOPED_TRACE(SamplingTypeName(type) + " n = " + std::to_string(n));
      ConditionSet set{};
      set[0].active = 1;
      set[0].variable = 1;
      set[0].sampling_type = type;
      set[0].sample_size = n;
      std::vector<float> systematic(SystematicInterval(N, n));
      ComputeTheoretical(set[0], variables[0], values.data(), systematic.data());
      ComputeBins(set, variables);
      SampleSource source{values.data(), N, systematic.data(), set[0].systematic_samples};
      RunCallbacks callbacks;
      callbacks.seed = [&](int) { return 1000 + type * 10 + n; };
      StopAnswer stop;
      ASSERT_EQ(DrawSamples(set[0], variables[0].mean, 1, S, source, callbacks, stop), S);
      ComputeObserved(set[0], variables[0].mean, S);
      const double se = set[0].se_th;
      EXPECT_NEAR(set[0].exp_ob, set[0].exp_th, 4 * se / std::sqrt(S));
      EXPECT_NEAR(set[0].se_ob, se, 4 * se * std::sqrt(2.0 / S));
      EXPECT_NEAR(set[0].bias_ob, set[0].exp_ob - variables[0].mean, 1e-5);
    }
  }
}

}  // namespace
}  // namespace morv

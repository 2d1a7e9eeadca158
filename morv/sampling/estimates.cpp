/*
 * Computes what theory expects of a condition's sample means, lays out the histograms for them,
 * and sums up what the drawn samples gave. ComputeTheoretical comes first for every active
 * condition, because ComputeBins takes its ranges from se_th across all of them. CountSample then
 * needs those bounds for each sample, and ComputeObserved needs the sums of the means and of their
 * squares, which ComputeTheoretical sets to 0 and the code here does not add to. The condition
 * record carries all of this from step to step.
 */
#include "morv/sampling/estimates.h"

#include <algorithm>
#include <cmath>

#include "morv/base/numbers.h"

namespace morv {

// The step between the cases of a systematic sample: a quotient with a remainder is rounded up,
// and an exact odd one is raised to the next even number. 17 / 5 gives 4, 150 / 25 stays 6, 150 /
// 10 = 15 becomes 16. So k x n is never below N. The sample size must not be 0.
int32_t SystematicInterval(int32_t population_size, int32_t sample_size) {
  const int32_t quotient = population_size / sample_size;
  if (population_size % sample_size != 0) return quotient + 1;
  return quotient % 2 == 0 ? quotient : quotient + 1;
}

// Writes the means of the non-empty samples without gaps and returns how many there are, which can
// be less than k; the buffer needs room for min(k, N) floats.
int32_t ComputeSystematicMeans(const float* values, int32_t population_size, int32_t sample_size,
                               float* means) {
  const int32_t k = SystematicInterval(population_size, sample_size);
  int32_t samples = 0;
  for (int32_t start = 1; start <= k; ++start) {
    double sum = 0;  // a single's sum of thousands of values would drift
    int32_t count = 0;
    for (int64_t p = start; p <= population_size; p += k) {
      sum += values[p - 1];
      ++count;
    }
    // The cases j x k + start for j = 0..n that exist: as k x n >= N, at most n of them.
    if (count > 0) means[samples++] = static_cast<float>(sum / count);
  }
  return samples;
}

void ComputeTheoretical(ConditionRecord& c, const VariableRecord& variable, const float* values,
                        float* systematic_means) {
  const long double mu = variable.mean;
  const long double sigma = variable.standard_deviation;
  const int32_t N = variable.count;
  const int32_t n = c.sample_size;
  c.sum_means = 0;
  c.sum_squared_means = 0;
  c.bias_th = 0;
  c.sigma = static_cast<float>(sigma);
  c.exp_th = static_cast<float>(mu);
  c.systematic_samples = 0;
  switch (c.sampling_type) {
    case kSrsWithout:
      // Finite population correction with N - 1; one value (N = 1) has no spread.
      if (sigma == 0 || N <= 1) {
        c.se_th = 0;
      } else {
        c.se_th = static_cast<float>((sigma / SafeSqrt(n)) *
                                     SafeSqrt(static_cast<long double>(N - n) / (N - 1)));
      }
      break;
    case kSrsWith:
      c.se_th = static_cast<float>(sigma / SafeSqrt(n));
      break;
    // Samples of unequal size make the mean of the means differ from mu, hence a bias. Values 1,
    // 2, 6 with n = 2 give k = 2 and means 3.5 and 2: e = 2.75, bias -0.25, SE 0.75.
    case kSystematic: {
      const int32_t K = ComputeSystematicMeans(values, N, n, systematic_means);
      c.systematic_samples = K;
      // Two passes in double: the mean of the means, then their spread about it. The
      // means of systematic samples lie close together, and E2 - E^2 in singles lost
      // most of their spread (n = N = 150 on iris gave an SE 20% short).
      double sum = 0;
      for (int32_t i = 0; i < K; ++i) sum += systematic_means[i];
      const double e = K > 0 ? sum / K : 0;
      double squares = 0;
      for (int32_t i = 0; i < K; ++i) {
        const double d = systematic_means[i] - e;
        squares += d * d;
      }
      c.exp_th = static_cast<float>(e);
      c.bias_th = static_cast<float>(e - mu);
      c.se_th = static_cast<float>(K > 0 ? std::sqrt(squares / K) : 0);
      break;
    }
    default:
      c.se_th = 0;
      break;
  }
  c.rme_th = static_cast<float>(SafeSqrt(static_cast<long double>(c.bias_th) * c.bias_th +
                                         static_cast<long double>(c.se_th) * c.se_th));
}

namespace {

// Sets kBins - 1 edges, w apart from lo upwards; the last slot holds no edge.
void FillBounds(ConditionHistogram& h, long double lo, long double w) {
  for (int j = 1; j <= kBins - 1; ++j) h.bounds[j - 1] = static_cast<float>(lo + (j - 1) * w);
  h.bounds[kBins - 1] = MissingValue;
}

bool NearZero(double mu) {
  return mu > -kTinyMean && mu < kTinyMean;
}

}  // namespace

// Histogram 0 has the condition's own range, mu +- 3 SE; the others use ranges common to all
// active conditions, so that these can be compared. Inactive conditions are left as they are.
void ComputeBins(ConditionSet& conditions, const VariableTable& variables) {
  auto mean_of = [&](const ConditionRecord& c) -> double {
    return c.variable >= 1 && c.variable <= kSlots ? variables[c.variable - 1].mean : 0.0;
  };
  float se_max = 0;
  for (ConditionRecord& c : conditions) {
    if (!c.active) continue;
    for (ConditionHistogram& h : c.histograms) h = ConditionHistogram{};
    c.error_width = 0;
    c.relative_error_width = 0;
    const float mu = static_cast<float>(mean_of(c));
    const float se = c.se_th;
    float lo, hi;
    if (se == 0) {
      lo = mu - 3;
      hi = mu + 3;
    } else {
      lo = mu - 3 * se;
      hi = mu + 3 * se;
    }
    const float w = (hi - lo) / 13;
    FillBounds(c.histograms[0], lo, w);
    se_max = std::max(se_max, se);
  }
  // With no spread in any condition, 1 stands in, so the common ranges keep a width above 0.
  if (se_max == 0) se_max = 1;
  auto spread_of = [&](const ConditionRecord& c) -> float {
    return c.se_th == 0 ? 3 * se_max : 3 * c.se_th;
  };

  bool any = false;
  float lo2 = 0, hi2 = 0, m3 = 0;
  for (const ConditionRecord& c : conditions) {
    if (!c.active) continue;
    const float mu = static_cast<float>(mean_of(c));
    const float t = spread_of(c);
    const float low = mu - t, high = mu + t;
    lo2 = any ? std::min(lo2, low) : low;
    hi2 = any ? std::max(hi2, high) : high;
    m3 = any ? std::max(m3, t) : t;
    any = true;
  }
  if (!any) return;
  // Means 10 and 12 with SE 1 and 2 span 7..13 and 6..18, so histogram 1 runs from 6 to 18; the
  // errors take the widest spread, -6 to 6.
  const float w2 = (hi2 - lo2) / 13;
  const float width3 = 2 * m3 / 13;
  bool relative = true;
  float m4 = 0;
  bool first = true;
  for (const ConditionRecord& c : conditions) {
    if (!c.active) continue;
    const double mu = mean_of(c);
    // Relative errors divide by mu, so one mean near zero turns histogram 3 off for all
    // conditions; the width left at 0 tells CountSample.
    if (NearZero(mu)) {
      relative = false;
      break;
    }
    const float t4 = c.se_th == 0 ? 3 * se_max : static_cast<float>(3 * c.se_th / std::fabs(mu));
    m4 = first ? t4 : std::max(m4, t4);
    first = false;
  }
  const float width4 = 2 * m4 / 13;
  for (ConditionRecord& c : conditions) {
    if (!c.active) continue;
    FillBounds(c.histograms[1], lo2, w2);
    c.error_width = width3;
    FillBounds(c.histograms[2], -m3, width3);
    if (relative) {
      c.relative_error_width = width4;
      FillBounds(c.histograms[3], -m4, width4);
    }
  }
}

// Returns a bin from 1 to bins. A value equal to an edge goes up for odd sample numbers and down
// for even ones, so ties do not pile up on one side: with edges 2, 4, 6 the value 4 lands in bin 3
// for sample 1 and in bin 2 for sample 2.
int FindBin(double value, const std::array<float, kHistogramCapacity>& bounds, int sample_number,
            int bins) {
  const bool odd = sample_number % 2 != 0;
  int j = 1;
  while (j < bins) {
    const double bound = bounds[j - 1];
    if (value > bound || (value == bound && odd)) {
      ++j;
    } else {
      break;
    }
  }
  return j;
}

void CountSample(ConditionRecord& c, double mu, double sample_mean, int sample_number) {
  ++c.histograms[0].counts[FindBin(sample_mean, c.histograms[0].bounds, sample_number) - 1];
  ++c.histograms[1].counts[FindBin(sample_mean, c.histograms[1].bounds, sample_number) - 1];
  const float error = static_cast<float>(sample_mean - mu);
  ++c.histograms[2].counts[FindBin(error, c.histograms[2].bounds, sample_number) - 1];
  if (c.relative_error_width != 0 && !NearZero(mu)) {
    const float relative = static_cast<float>(error / mu);
    ++c.histograms[3].counts[FindBin(relative, c.histograms[3].bounds, sample_number) - 1];
  }
}

// Divides by the samples really drawn, so a stopped run still gives valid averages; with none
// drawn the record stays unchanged. Means 2 and 4 give sums 6 and 20, so exp_ob = 3 and se_ob =
// sqrt(10 - 9) = 1.
void ComputeObserved(ConditionRecord& c, double mu, int samples_drawn) {
  if (samples_drawn <= 0) return;
  c.exp_ob = c.sum_means / samples_drawn;
  c.mean_squared_means = c.sum_squared_means / samples_drawn;
  c.bias_ob = static_cast<float>(c.exp_ob - mu);
  c.se_ob = static_cast<float>(SafeSqrt(static_cast<long double>(c.mean_squared_means) -
                                        static_cast<long double>(c.exp_ob) * c.exp_ob));
  c.rme_ob = static_cast<float>(SafeSqrt(static_cast<long double>(c.bias_ob) * c.bias_ob +
                                         static_cast<long double>(c.se_ob) * c.se_ob));
}

// The order is fixed by position: mu, the two expectations, then theoretical, observed and their
// difference for bias, SE and RME.
TwelveEstimates EstimatesOf(const ConditionRecord& c, double mu) {
  using L = long double;
  return {L(mu),        L(c.exp_th),  L(c.exp_ob),
          L(c.bias_th), L(c.bias_ob), L(c.bias_th) - L(c.bias_ob),
          L(c.se_th),   L(c.se_ob),   L(c.se_th) - L(c.se_ob),
          L(c.rme_th),  L(c.rme_ob),  L(c.rme_th) - L(c.rme_ob)};
}

// Histogram 0 serves as the counter because CountSample adds each sample to it exactly once, while
// histogram 3 may be skipped.
int32_t SamplesCounted(const ConditionRecord& c) {
  int32_t total = 0;
  for (int j = 0; j < kBins; ++j) total += c.histograms[0].counts[j];
  return total;
}

}  // namespace morv

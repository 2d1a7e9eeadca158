// The estimates of an experiment condition and its four sampling-distribution
// histograms: theoretical values from the population and the design, observed values
// from the samples drawn. Precision as stored: 4-byte reals for values, bounds and
// estimates, 8-byte reals for the running sums and the observed expected value.
#pragma once

#include <array>
#include <cstdint>

#include "morv/db/records.h"

namespace morv {

// The single 1E-4: a mean closer to zero than this has no relative errors.
inline constexpr float kTinyMean = 1e-4f;

// Interval k of systematic sampling: N / n + 0.5 rounded half to even, that is
// ceil(N / n) when n does not divide N, else N / n when even and N / n + 1 when odd.
int32_t SystematicInterval(int32_t population_size, int32_t sample_size);

// Means of all possible systematic samples of n from the N values: for each start
// i = 1..k the cases i, i + k, ... up to N; a start without cases is skipped. Each sum
// is a double, each mean stored as a single. Writes at most k means and returns their
// number K.
int32_t ComputeSystematicMeans(const float* values, int32_t population_size, int32_t sample_size,
                               float* means);

// Clears the running sums and sets EXP Th., sigma, bias Th., SE Th. and RME Th. of the
// condition. Type 3 needs the population's values and room for k systematic means,
// which it fills (setting the number K of systematic samples); EXP Th. and SE Th. of type
// 3 are the mean and the spread of those K means, computed in double in two passes.
void ComputeTheoretical(ConditionRecord& condition, const VariableRecord& variable,
                        const float* values, float* systematic_means);

// Zeroes the counts and sets the bounds of the four histograms of every active
// condition: own scale mu +- 3 SE, a common scale over all conditions, errors +- M3 and
// relative errors +- M4 (none when a mean is within 1E-4 of zero).
void ComputeBins(ConditionSet& conditions, const VariableTable& variables);

// Bin 1..bins of a value: after bound j when above it, and also when equal to it and the
// sample number is odd (so values on a bound alternate between the two bins). The
// experiments' histograms have 15 bins, the workbench's 25 classes.
int FindBin(double value, const std::array<float, kHistogramCapacity>& bounds, int sample_number,
            int bins = kBins);

// Counts sample mean number s (1-based) into the four histograms.
void CountSample(ConditionRecord& condition, double mu, double sample_mean, int sample_number);

// EXP Ob., E2, bias Ob., SE Ob. and RME Ob. from the sums over s samples.
void ComputeObserved(ConditionRecord& condition, double mu, int samples_drawn);

// The twelve estimates in table order: mu, EXP Th., EXP Ob., bias Th., bias Ob., their
// difference, SE Th., SE Ob., difference, RME Th., RME Ob., difference.
using TwelveEstimates = std::array<long double, 12>;
TwelveEstimates EstimatesOf(const ConditionRecord& condition, double mu);

// The number of samples counted in a condition's first histogram (every sample once).
int32_t SamplesCounted(const ConditionRecord& condition);

}  // namespace morv

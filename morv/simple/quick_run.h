// One run of the quick experiments: for every active condition a sample population
// (the condition's variable with its missing case left out), the theoretical values,
// and the samples with their observed values and two histograms of 25 classes. A run
// draws the samples twice: a preparation that only finds the scale of the live
// histogram, then the sampling the screen shows growing.
//
// A sample is drawn as in the univariate experiments (ConditionStream). What differs:
// - the missing case: each condition samples from its own copy of the variable without
//   that case, while bias and errors are measured against the whole variable's mean;
// - the sizes: twelve cases at most, so SRSN takes 1..N; SYS ignores the size and always
//   uses interval 4 over the case positions (up to 4 systematic samples, whose number
//   replaces the size);
// - the histograms: 25 fixed classes, one per whole value (means) or unit of error,
//   instead of 15 bins scaled to the standard error.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "morv/base/random.h"
#include "morv/sampling/sampling.h"
#include "morv/simple/small_population.h"

namespace morv {

inline constexpr int kQuickClasses = 25;
// Bound j of histogram 1 (sample means) and 2 (errors, x - mu) is first + (j - 1) for
// j = 1..24; bound 25 closes everything above.
inline constexpr float kMeansFirstBound = 36.5f;
inline constexpr float kErrorsFirstBound = -11.5f;
inline constexpr float kLastBound = 999.0f;

enum class QuickPhase { kPreparation, kSampling };

// What the screen needs after one sample mean of one condition.
struct LiveSample {
  QuickPhase phase = QuickPhase::kSampling;
  int condition = 0;  // 1..4
  int sample = 0;     // SamplesDrawn
  double mean = 0;
  int mean_class = 0;   // its class 1..25 in histogram 1
  int class_count = 0;  // that class's count now
  // Sampling: when above 0, the class's bar has grown to this height; it stands at
  // ClassBarX(mean_class) on the line 78 pixels below the panel's top and rises
  // bar_height pixels (a flat line for 1).
  int bar_height = 0;
};

struct QuickRunCallbacks {
  // Each phase draws anew from this seed (condition k from ConditionSeed(seed, k)), or
  // from the clock when empty.
  std::function<uint64_t()> seed;
  // The phase's sample populations and theoretical values are ready (panels can be
  // drawn). At the sampling's start NumberOfSamples is already what the preparation
  // reached, so a stopped preparation's number can be shown in cell 17.
  std::function<void(QuickPhase)> phase_started;
  // After each sample mean of each active condition.
  std::function<void(const LiveSample&)> sampled;
  // After each sample of all active conditions; true stops the phase.
  std::function<bool(QuickPhase, int samples_drawn)> ask_to_stop;
};

// The question asked between two samples of a phase.
std::string_view StopQuestion(QuickPhase phase);

struct QuickRunResult {
  bool ran = false;              // false: no active condition could be sampled
  int samples_drawn = 0;         // NumberOfSamples after the run
  int common_scale = 1;          // counts per pixel of the live histogram
  bool samples_changed = false;  // stopped: cell 17 shows the new NumberOfSamples
};

// Runs the active conditions of `experiment` (validated settings) on records 1..4 of the
// population, building its records 5..8. Afterwards the conditions hold the theoretical
// and observed values, the first 113 means and the histograms (1 at index 0, 2 at
// index 1), and `experiment` the samples drawn and SamplesSelected.
QuickRunResult RunQuickExperiment(SmallPopulation& population, ExperimentState& experiment,
                                  const QuickRunCallbacks& callbacks = {});

// ---- The steps of a run, for the screens and tests.

// mu: the Mean of the condition's variable in the population.
double ConditionMu(const SmallPopulation& population, const ConditionRecord& condition);

// Condition k's sample population: record k + 4 = its variable without the missing
// case, parameters computed; the present values are also kept in the condition.
void BuildSamplePopulation(SmallPopulation& population, int k, ConditionRecord& condition);

// The systematic samples of a sample population, interval 4 over the twelve cases:
// sample s is cases s, s + 4, s + 8; one without any value present is left out.
// Returns their number (0..4) and the means of their present values.
int SystematicMeans(const SmallVariable& sample_population, std::array<float, 4>& means);

// Clears the sums and sets EXP Th., sigma, bias Th. (against mu), SE Th. and RME Th.;
// systematic sampling also sets K and the sample size to the number of systematic samples.
void ComputeQuickTheoretical(ConditionRecord& condition, const SmallVariable& sample_population,
                             double mu);

// Empty histograms 1 and 2 with their bounds.
void ResetQuickHistograms(ConditionRecord& condition);

// Class 1..25 of a value: the first whose bound is above it; a value on bound j is in
// class j for an even sample number and goes on to j + 1 for an odd one.
int QuickClass(double value, const std::array<float, kHistogramCapacity>& bounds,
               int sample_number);

// The live histogram draws a class's bar only when its count reaches a multiple of the
// scale: then its new height, else 0.
int LiveBarHeight(int count, int common_scale);

}  // namespace morv

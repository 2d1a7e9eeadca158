// The sampling engine: the experiment's shared state and the run of one condition. No
// drawing here: a screen follows a run through the callbacks and draws what it finds in
// the conditions afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "morv/base/binding.h"
#include "morv/base/random.h"
#include "morv/db/records.h"

namespace morv {

// Conditions[1..4] with NumberOfSamples, SamplesDrawn and SamplesSelected: shared by the
// workbench's quick experiments and the univariate experiments.
struct ExperimentState {
  ConditionSet conditions{};
  int16_t number_of_samples = 2000;
  int16_t samples_drawn = 0;  // of the condition run last
  bool samples_selected = false;
  // Samples actually drawn per condition in the last run (S unless it was stopped).
  std::array<int16_t, kConditionCount> drawn{};
};

// The experiment conditions and run the screens share: the program owns one (tests make
// their own) and binds it; SharedExperiment() returns the bound one.
ExperimentState& SharedExperiment();
ExperimentState* BindExperiment(ExperimentState* state);
using ExperimentBinding = Binding<ExperimentState, BindExperiment>;

// What the database menu does on entry: S := 2000, no samples selected, and the design
// fields (active, variable, size, type, missing case) of the four conditions := 0.
void ResetExperimentDesigns(ExperimentState& state);

// The answer to the question asked between two samples.
enum class StopAnswer {
  kGoOn,
  kStopCondition,  // end this condition's run; the next conditions still run
  kStopRun,        // end the whole run (a batch tool's Ctrl-C)
};

struct RunCallbacks {
  // Asked after every sample (condition 1..4, samples drawn so far).
  std::function<StopAnswer(int condition, int samples_drawn)> ask_to_stop;
  // Told after every sample.
  std::function<void(int condition, int samples_drawn)> progress;
  // The seed of a condition's run; the clock when not given.
  std::function<uint64_t(int condition)> seed;
  // ConductExperiment only: the preparation is over (the "Preparing!" notice can close).
  std::function<void()> prepared;
  // ConductExperiment only: condition c has its results (its panel can be drawn; when
  // `drawn` is not the number asked for, "Number of samples changed!").
  std::function<void(int condition, int drawn)> condition_done;
};

// The values a condition samples from. For type 1 `values` is reordered during a sample
// and back in data-file order after it; for type 3 the precomputed means of the K
// systematic samples are used.
struct SampleSource {
  float* values = nullptr;
  int32_t population_size = 0;  // N
  const float* systematic_means = nullptr;
  int32_t systematic_samples = 0;  // K
};

// The mean of one sample of size n of the given type. `touched` has room for n case
// numbers (type 1 only).
double DrawSampleMean(uint8_t sampling_type, int32_t sample_size, const SampleSource& source,
                      UniformRandom& random, int32_t* touched);

// Draws up to `samples` samples for the condition, storing the first 113 means, adding up
// the sums and counting every mean into the histograms. Returns the samples drawn and
// tells through `stop` what ended the run early.
int DrawSamples(ConditionRecord& condition, double mu, int condition_number, int samples,
                const SampleSource& source, UniformRandom& random, const RunCallbacks& callbacks,
                StopAnswer& stop);

// DrawSamples spread over `parts` threads (this one among them), each taking an equal
// run of consecutive samples: the same samples and results for a seed, the run stopped
// at the first sample whose question says so. The callbacks are called from all of these
// threads at once, so they must be safe to call so; progress is told the number of
// samples drawn so far in all parts. For long runs of large samples.
int DrawSamplesInParts(ConditionRecord& condition, double mu, int condition_number, int samples,
                       const SampleSource& source, UniformRandom& random,
                       const RunCallbacks& callbacks, StopAnswer& stop, int parts);

}  // namespace morv

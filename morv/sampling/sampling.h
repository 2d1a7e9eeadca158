// The sampling engine: the experiment's shared state and the run of one condition. No
// drawing here: a screen follows a run through the callbacks and draws what it finds in
// the conditions afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "morv/base/random.h"
#include "morv/db/records.h"
#include "morv/sampling/block_random.h"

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

// The values a condition samples from, only read. For type 3 the precomputed means of
// the K systematic samples are used.
struct SampleSource {
  const float* values = nullptr;
  int32_t population_size = 0;  // N
  const float* systematic_means = nullptr;
  int32_t systematic_samples = 0;  // K
  // For intervals only (morvdb run --coverage): each systematic sample's estimated
  // standard error (SystematicStandardErrors, morv/sampling/coverage.h).
  const double* systematic_standard_errors = nullptr;
};

// What a sample works on, so that the source's values are only read (one copy serves
// every thread): room for the places and values drawn and, for samples without
// replacement, a copy of the values of its own, in which the draws exchange the drawn
// value with the last one still in play, put back after each sample. Each thread (each
// run) has its own.
class SampleScratch {
 public:
  // The mean of one sample of n from the source, drawn as DrawSampleMean says; its places
  // come from fill(places, n, N, 1), places[i] a whole number 0..N - i - 1.
  template <typename Fill>
  double WithoutReplacement(const SampleSource& source, int32_t sample_size, Fill fill);

  // The values of the last sample drawn without replacement (or with, by
  // DrawSampleSpread), in the order drawn.
  const float* LastSample() const { return taken_.data(); }
  float* SampleRoom(int32_t sample_size) {
    if (taken_.size() < static_cast<size_t>(sample_size)) {
      taken_.resize(static_cast<size_t>(sample_size));
    }
    return taken_.data();
  }
  // Room for the places of `samples` samples of n.
  uint32_t* PlaceRoom(int32_t sample_size, int samples = 1);

  // Sets the room for samples of up to n from the source aside now, its copy of the
  // values made, so that the thread that draws them allocates and touches no new memory
  // (threads that fault in fresh pages while others start wait for each other).
  void Reserve(const SampleSource& source, int32_t sample_size);

 private:
  struct Copy {
    const float* from = nullptr;
    int32_t size = 0;
    std::unique_ptr<float[]> values;
  };
  Copy& CopyOf(const SampleSource& source);
  // The source's copy, filled, and room for the places and values of n.
  Copy& Ready(const SampleSource& source, int32_t sample_size);

  std::vector<Copy> copies_;       // one per source drawn from
  std::vector<uint32_t> touched_;  // the places drawn in a sample (or two)
  std::vector<float> taken_;       // and the values they held
};

// The mean of one sample of size n of the given type:
// - type 1 (without replacement): n times, j = a whole number 0..r-1 (r = N, N - 1, ...),
//   the value at place j is taken, and the last value still in play takes its place;
// - type 2 (with replacement): the sum of n values at places 0..N-1;
// - type 3 (systematic): the mean of systematic sample 0..K-1.
// The source's values are left as they are.
double DrawSampleMean(uint8_t sampling_type, int32_t sample_size, const SampleSource& source,
                      UniformRandom& random, SampleScratch& scratch);
double DrawSampleMean(uint8_t sampling_type, int32_t sample_size, const SampleSource& source,
                      BlockRandom& random, SampleScratch& scratch);
// The means of `count` samples one after another from the stream, means[0..count): the
// same as `count` calls of DrawSampleMean (samples with replacement two at a time, their
// additions side by side).
void DrawSampleMeans(uint8_t sampling_type, int32_t sample_size, const SampleSource& source,
                     BlockRandom& random, SampleScratch& scratch, double* means, int count);

// A sample's mean with the standard error a student would estimate from it, for the
// intervals of morvdb run --coverage: s / sqrt(n), s of divisor n - 1, times
// sqrt((N - n) / (N - 1)) without replacement; a systematic sample's from
// source.systematic_standard_errors. The mean is DrawSampleMean's, from the same numbers.
struct SampleSpread {
  double mean = 0;
  double standard_error = 0;  // 0 for a sample of one
};
SampleSpread DrawSampleSpread(uint8_t sampling_type, int32_t sample_size,
                              const SampleSource& source, BlockRandom& random,
                              SampleScratch& scratch);

// A condition's samples are drawn in blocks of consecutive samples, each block from a
// stream of its own (BlockRandom of the condition's seed and the block's number, from 0):
// about 32,768 random numbers a block, whatever the number of threads.
int32_t SamplesPerBlock(uint8_t sampling_type, int32_t sample_size);

// The samples of one condition in order, block after block (a screen's run, and the
// workbench's): the same means as the blocks drawn apart.
class ConditionStream {
 public:
  ConditionStream(uint64_t condition_seed, uint8_t sampling_type, int32_t sample_size);
  double NextMean(const SampleSource& source, SampleScratch& scratch);

 private:
  uint64_t seed_;
  uint8_t type_;
  int32_t size_;
  int32_t per_block_;
  int32_t in_block_ = 0;
  uint64_t block_ = 0;
  BlockRandom random_;
};

// Stores and counts sample mean number s (1-based) into the condition: the first 113
// means, the sums, the four histograms.
void RecordSampleMean(ConditionRecord& condition, double mu, int sample_number, double mean);

// Draws up to `samples` samples for the condition, one after another on this thread
// (ConditionStream of callbacks.seed, or the clock), storing the first 113 means, adding
// up the sums and counting every mean into the histograms. Returns the samples drawn and
// tells through `stop` what ended the run early.
int DrawSamples(ConditionRecord& condition, double mu, int condition_number, int samples,
                const SampleSource& source, const RunCallbacks& callbacks, StopAnswer& stop);

}  // namespace morv

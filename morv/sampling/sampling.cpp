#include "morv/sampling/sampling.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "morv/sampling/estimates.h"

namespace morv {

namespace {
thread_local BoundSlot<ExperimentState> g_experiment("the shared experiment");
}  // namespace

ExperimentState& SharedExperiment() {
  return g_experiment.Get();
}

ExperimentState* BindExperiment(ExperimentState* state) {
  return g_experiment.Bind(state);
}

void ResetExperimentDesigns(ExperimentState& state) {
  state.number_of_samples = 2000;
  state.samples_selected = false;
  for (ConditionRecord& c : state.conditions) {
    c.active = 0;
    c.variable = 0;
    c.sample_size = 0;
    c.sampling_type = 0;
    c.missing_case = 0;
  }
}

SampleScratch::Copy& SampleScratch::CopyOf(const SampleSource& source) {
  for (Copy& copy : copies_) {
    if (copy.from == source.values && copy.size == source.population_size) return copy;
  }
  Copy& copy = copies_.emplace_back();
  copy.from = source.values;
  copy.size = source.population_size;
  copy.values.reset(new float[static_cast<size_t>(source.population_size)]);
  return copy;
}

SampleScratch::Copy& SampleScratch::Ready(const SampleSource& source, int32_t sample_size) {
  Copy& copy = CopyOf(source);
  if (!copy.filled) {
    std::copy(source.values, source.values + source.population_size, copy.values.get());
    copy.filled = true;
  }
  if (touched_.size() < static_cast<size_t>(sample_size)) {
    touched_.resize(static_cast<size_t>(sample_size));
    taken_.resize(static_cast<size_t>(sample_size));
  }
  return copy;
}

void SampleScratch::Reserve(const SampleSource& source, int32_t sample_size) {
  copies_.reserve(copies_.size() + 1);
  Ready(source, sample_size);
}

template <typename Draw>
double SampleScratch::WithoutReplacement(const SampleSource& source, int32_t n, Draw draw) {
  const int32_t N = source.population_size;
  Copy& copy = Ready(source, n);
  // The places first (they depend only on the stream and on i), so that the exchanges
  // can ask for the values they will reach a few places ahead.
  float* values = copy.values.get();
  int32_t* touched = touched_.data();
  float* taken = taken_.data();
  for (int32_t i = 0; i < n; ++i) {
    touched[i] = static_cast<int32_t>(draw(static_cast<uint32_t>(N - i)));
  }
  constexpr int32_t kAhead = 8;
  double sum = 0;
  int32_t remaining = N;
  for (int32_t i = 0; i < n; ++i) {
    // The value drawn is taken out of play: the last one still in play takes its place
    // (the places from `remaining` on are never read again within the sample).
    if (i + kAhead < n) __builtin_prefetch(values + touched[i + kAhead], 1);
    const int32_t j = touched[i];
    --remaining;
    taken[i] = values[j];
    sum += taken[i];
    values[j] = values[remaining];
  }
  // Only the drawn places changed: undone in reverse order, every sample starts from the
  // order of the data file.
  for (int32_t i = n - 1; i >= 0; --i) values[touched[i]] = taken[i];
  return sum / n;
}

namespace {

// The mean of one sample whose case numbers come from draw(bound), a whole number
// 0..bound-1.
template <typename Draw>
double MeanOfSample(uint8_t sampling_type, int32_t sample_size, const SampleSource& source,
                    Draw draw, SampleScratch& scratch) {
  const int32_t N = source.population_size;
  const int32_t n = sample_size;
  switch (sampling_type) {
    case kSrsWithout:
      return scratch.WithoutReplacement(source, n, draw);
    case kSrsWith: {
      const float* values = source.values;
      double sum = 0;
      for (int32_t i = 0; i < n; ++i) sum += values[draw(static_cast<uint32_t>(N))];
      return sum / n;
    }
    case kSystematic:
      return source.systematic_means[draw(static_cast<uint32_t>(source.systematic_samples))];
    default:
      return 0;
  }
}

}  // namespace

int32_t SamplesPerBlock(uint8_t sampling_type, int32_t sample_size) {
  constexpr int32_t kDrawsPerBlock = 1 << 15;
  const int32_t draws = sampling_type == kSrsWithout || sampling_type == kSrsWith ? sample_size : 1;
  return draws >= kDrawsPerBlock ? 1 : kDrawsPerBlock / (draws < 1 ? 1 : draws);
}

void RecordSampleMean(ConditionRecord& c, double mu, int s, double mean) {
  if (s <= kStoredMeans) c.means[s - 1] = static_cast<float>(mean);
  c.sum_means += mean;
  c.sum_squared_means += mean * mean;
  CountSample(c, mu, mean, s);
}

double DrawSampleMean(uint8_t sampling_type, int32_t sample_size, const SampleSource& source,
                      UniformRandom& shared, SampleScratch& scratch) {
  // The generator works in a local copy: the compiler then keeps its state in registers
  // instead of storing it after every draw.
  UniformRandom random = shared;
  const double mean = MeanOfSample(
      sampling_type, sample_size, source, [&](uint32_t bound) { return random.Below(bound); },
      scratch);
  shared = random;
  return mean;
}

double DrawSampleMean(uint8_t sampling_type, int32_t sample_size, const SampleSource& source,
                      BlockRandom& random, SampleScratch& scratch) {
  return MeanOfSample(
      sampling_type, sample_size, source, [&](uint32_t bound) { return random.Below(bound); },
      scratch);
}

namespace {

// s / sqrt(n) from the n values, s of divisor n - 1.
double StandardErrorOf(const float* values, int32_t n, double mean) {
  if (n < 2) return 0;
  double squares = 0;
  for (int32_t i = 0; i < n; ++i) {
    const double d = values[i] - mean;
    squares += d * d;
  }
  return std::sqrt(squares / (n - 1) / n);
}

}  // namespace

SampleSpread DrawSampleSpread(uint8_t sampling_type, int32_t n, const SampleSource& source,
                              BlockRandom& random, SampleScratch& scratch) {
  SampleSpread spread;
  const int32_t N = source.population_size;
  auto draw = [&](uint32_t bound) { return random.Below(bound); };
  switch (sampling_type) {
    case kSrsWithout: {
      spread.mean = scratch.WithoutReplacement(source, n, draw);
      const double correction = N > 1 ? std::sqrt(static_cast<double>(N - n) / (N - 1)) : 0.0;
      spread.standard_error = StandardErrorOf(scratch.LastSample(), n, spread.mean) * correction;
      break;
    }
    case kSrsWith: {
      // The same numbers, in the same order, as MeanOfSample takes them.
      float* drawn = scratch.SampleRoom(n);
      double sum = 0;
      for (int32_t i = 0; i < n; ++i) {
        drawn[i] = source.values[draw(static_cast<uint32_t>(N))];
        sum += drawn[i];
      }
      spread.mean = sum / n;
      spread.standard_error = StandardErrorOf(drawn, n, spread.mean);
      break;
    }
    case kSystematic: {
      const uint32_t k = draw(static_cast<uint32_t>(source.systematic_samples));
      spread.mean = source.systematic_means[k];
      spread.standard_error =
          source.systematic_standard_errors ? source.systematic_standard_errors[k] : 0.0;
      break;
    }
    default:
      break;
  }
  return spread;
}

ConditionStream::ConditionStream(uint64_t condition_seed, uint8_t sampling_type,
                                 int32_t sample_size)
    : seed_(condition_seed),
      type_(sampling_type),
      size_(sample_size),
      per_block_(SamplesPerBlock(sampling_type, sample_size)),
      random_(condition_seed, 0) {}

double ConditionStream::NextMean(const SampleSource& source, SampleScratch& scratch) {
  if (in_block_ == per_block_) {
    random_ = BlockRandom(seed_, ++block_);
    in_block_ = 0;
  }
  ++in_block_;
  return DrawSampleMean(type_, size_, source, random_, scratch);
}

int DrawSamples(ConditionRecord& c, double mu, int condition_number, int samples,
                const SampleSource& source, const RunCallbacks& callbacks, StopAnswer& stop) {
  ConditionStream stream(callbacks.seed ? callbacks.seed(condition_number) : ClockSeed(),
                         c.sampling_type, c.sample_size);
  stop = StopAnswer::kGoOn;
  SampleScratch scratch;
  int drawn = 0;
  for (int s = 1; s <= samples; ++s) {
    const double mean = stream.NextMean(source, scratch);
    drawn = s;
    RecordSampleMean(c, mu, s, mean);
    if (callbacks.progress) callbacks.progress(condition_number, s);
    if (callbacks.ask_to_stop) {
      stop = callbacks.ask_to_stop(condition_number, s);
      if (stop != StopAnswer::kGoOn) break;
    }
  }
  return drawn;
}

}  // namespace morv

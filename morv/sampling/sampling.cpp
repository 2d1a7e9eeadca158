#include "morv/sampling/sampling.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "morv/sampling/estimates.h"

namespace morv {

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
  return copy;
}

SampleScratch::Copy& SampleScratch::Ready(const SampleSource& source, int32_t sample_size) {
  Copy& copy = CopyOf(source);
  if (!copy.values) {
    copy.values.reset(new float[static_cast<size_t>(source.population_size)]);
    std::copy(source.values, source.values + source.population_size, copy.values.get());
  }
  PlaceRoom(sample_size);
  SampleRoom(sample_size);
  return copy;
}

uint32_t* SampleScratch::PlaceRoom(int32_t sample_size, int samples) {
  const size_t size = static_cast<size_t>(sample_size) * static_cast<size_t>(samples);
  if (touched_.size() < size) touched_.resize(size);
  return touched_.data();
}

void SampleScratch::Reserve(const SampleSource& source, int32_t sample_size) {
  copies_.reserve(copies_.size() + 1);
  Ready(source, sample_size);
}

namespace {

// Takes the values at places[0..n) out of play one after another into taken[0..n): the
// last value still in play takes each one's place (the places from `remaining` on are
// never read again within the sample). Returns their sum, in the order drawn. (Asking
// for the values a few places ahead made it slower: the processor finds them as soon.)
double TakeOut(float* values, int32_t N, const uint32_t* places, float* taken, int32_t n) {
  double sum = 0;
  int32_t remaining = N;
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t j = places[i];
    --remaining;
    const float value = values[j];  // in a register: taken may alias values for all it knows
    taken[i] = value;
    sum += value;
    values[j] = values[remaining];
  }
  return sum;
}

// Only the drawn places changed: undone in reverse order, every sample starts from the
// order of the data file.
void PutBack(float* values, const uint32_t* places, const float* taken, int32_t n) {
  for (int32_t i = n - 1; i >= 0; --i) values[places[i]] = taken[i];
}

}  // namespace

template <typename Fill>
double SampleScratch::WithoutReplacement(const SampleSource& source, int32_t n, Fill fill) {
  const int32_t N = source.population_size;
  Copy& copy = Ready(source, n);
  // The places first (they depend only on the stream and on i), drawn eight at a time.
  uint32_t* places = touched_.data();
  fill(places, n, static_cast<uint32_t>(N), 1u);
  float* values = copy.values.get();
  const double sum = TakeOut(values, N, places, taken_.data(), n);
  PutBack(values, places, taken_.data(), n);
  return sum / n;
}

namespace {

// The mean of one sample whose case numbers come from fill(places, count, first, step):
// places[i] a whole number 0..first - i * step - 1.
template <typename Fill>
double MeanOfSample(uint8_t sampling_type, int32_t sample_size, const SampleSource& source,
                    Fill fill, SampleScratch& scratch) {
  const int32_t N = source.population_size;
  const int32_t n = sample_size;
  switch (sampling_type) {
    case kSrsWithout:
      return scratch.WithoutReplacement(source, n, fill);
    case kSrsWith: {
      uint32_t* places = scratch.PlaceRoom(n);
      fill(places, n, static_cast<uint32_t>(N), 0u);
      const float* values = source.values;
      double sum = 0;
      for (int32_t i = 0; i < n; ++i) sum += values[places[i]];
      return sum / n;
    }
    case kSystematic: {
      uint32_t k;
      fill(&k, 1, static_cast<uint32_t>(source.systematic_samples), 0u);
      return source.systematic_means[k];
    }
    default:
      return 0;
  }
}

// The places of UniformRandom, one by one.
auto FillFrom(UniformRandom& random) {
  return [&random](uint32_t* places, int32_t count, uint32_t first, uint32_t step) {
    for (int32_t i = 0; i < count; ++i) {
      places[i] = random.Below(first - static_cast<uint32_t>(i) * step);
    }
  };
}

auto FillFrom(BlockRandom& random) {
  return [&random](uint32_t* places, int32_t count, uint32_t first, uint32_t step) {
    random.BelowEach(places, count, first, step);
  };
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
  const double mean = MeanOfSample(sampling_type, sample_size, source, FillFrom(random), scratch);
  shared = random;
  return mean;
}

double DrawSampleMean(uint8_t sampling_type, int32_t sample_size, const SampleSource& source,
                      BlockRandom& random, SampleScratch& scratch) {
  return MeanOfSample(sampling_type, sample_size, source, FillFrom(random), scratch);
}

void DrawSampleMeans(uint8_t sampling_type, int32_t n, const SampleSource& source,
                     BlockRandom& random, SampleScratch& scratch, double* means, int count) {
  const auto fill = FillFrom(random);
  const uint32_t N = static_cast<uint32_t>(source.population_size);
  int s = 0;
  switch (sampling_type) {
    case kSrsWith: {
      if (count < 2) break;
      // The bound does not change: the places of two samples are one run of the stream.
      uint32_t* first = scratch.PlaceRoom(n, 2);
      const uint32_t* second = first + n;
      for (; s + 1 < count; s += 2) {
        fill(first, 2 * n, N, 0u);
        double first_sum = 0, second_sum = 0;
        for (int32_t i = 0; i < n; ++i) {
          first_sum += source.values[first[i]];
          second_sum += source.values[second[i]];
        }
        means[s] = first_sum / n;
        means[s + 1] = second_sum / n;
      }
      break;
    }
    case kSystematic: {
      uint32_t* starts = scratch.PlaceRoom(count);
      fill(starts, count, static_cast<uint32_t>(source.systematic_samples), 0u);
      for (; s < count; ++s) means[s] = source.systematic_means[starts[s]];
      break;
    }
    default:
      break;
  }
  for (; s < count; ++s) means[s] = DrawSampleMean(sampling_type, n, source, random, scratch);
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
  const auto fill = FillFrom(random);
  switch (sampling_type) {
    case kSrsWithout: {
      spread.mean = scratch.WithoutReplacement(source, n, fill);
      const double correction = N > 1 ? std::sqrt(static_cast<double>(N - n) / (N - 1)) : 0.0;
      spread.standard_error = StandardErrorOf(scratch.LastSample(), n, spread.mean) * correction;
      break;
    }
    case kSrsWith: {
      // The same numbers, in the same order, as MeanOfSample takes them.
      uint32_t* places = scratch.PlaceRoom(n);
      fill(places, n, static_cast<uint32_t>(N), 0u);
      float* drawn = scratch.SampleRoom(n);
      double sum = 0;
      for (int32_t i = 0; i < n; ++i) {
        drawn[i] = source.values[places[i]];
        sum += drawn[i];
      }
      spread.mean = sum / n;
      spread.standard_error = StandardErrorOf(drawn, n, spread.mean);
      break;
    }
    case kSystematic: {
      uint32_t k;
      fill(&k, 1, static_cast<uint32_t>(source.systematic_samples), 0u);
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

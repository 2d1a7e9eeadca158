#include "morv/exper/sampling.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "morv/exper/estimates.h"

namespace morv {

namespace {
BoundSlot<ExperimentState> g_experiment("the shared experiment");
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

namespace {

// The mean of one sample whose case numbers come from draw(bound), a whole number
// 0..bound-1. The bounds it asks for, in order, are those SkipSamples runs through.
template <typename Draw>
double MeanOfSample(uint8_t sampling_type, int32_t sample_size, const SampleSource& source,
                    Draw draw, int32_t* touched) {
  const int32_t N = source.population_size;
  const int32_t n = sample_size;
  switch (sampling_type) {
    case kSrsWithout: {
      // Each drawn value changes places with the last one still in play, so the next
      // draw picks among the values not yet taken (the places from `remaining` on are
      // never read again within the sample). Undoing the exchanges in reverse order puts
      // every value back in data-file order, touching only 2n places.
      float* values = source.values;
      double sum = 0;
      int32_t remaining = N;
      for (int32_t i = 0; i < n; ++i) {
        const int32_t j = static_cast<int32_t>(draw(static_cast<uint32_t>(remaining)));
        --remaining;
        sum += values[j];
        std::swap(values[j], values[remaining]);
        touched[i] = j;
      }
      for (int32_t i = n - 1; i >= 0; --i) std::swap(values[touched[i]], values[N - 1 - i]);
      return sum / n;
    }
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

// The number of draws one sample takes.
int32_t DrawsPerSample(uint8_t sampling_type, int32_t sample_size) {
  if (sampling_type == kSrsWithout || sampling_type == kSrsWith) return sample_size;
  return sampling_type == kSystematic ? 1 : 0;
}

// Advances the generator over the draws of `count` samples, exactly as MeanOfSample
// takes them, without using them. Gives up (false) as soon as `give_up` says so, which it
// is asked before every sample: a stopped run must not wait for a skip of many millions
// of draws.
template <typename GiveUp>
bool SkipSamples(uint8_t sampling_type, int32_t sample_size, const SampleSource& source,
                 UniformRandom& shared, int count, GiveUp&& give_up) {
  UniformRandom random = shared;  // in registers, as in DrawSampleMean
  const uint32_t N = static_cast<uint32_t>(source.population_size);
  for (int s = 0; s < count; ++s) {
    if (give_up(s)) return false;
    switch (sampling_type) {
      case kSrsWithout:
        for (int32_t i = 0; i < sample_size; ++i) random.Below(N - static_cast<uint32_t>(i));
        break;
      case kSrsWith:
        for (int32_t i = 0; i < sample_size; ++i) random.Below(N);
        break;
      case kSystematic:
        random.Below(static_cast<uint32_t>(source.systematic_samples));
        break;
      default:
        break;
    }
  }
  shared = random;
  return true;
}

// Stores and counts sample mean number s and tells the callbacks; true when the run is
// to end here (`stop` says how).
bool RecordSample(ConditionRecord& c, double mu, int condition_number, int s, double mean,
                  const RunCallbacks& callbacks, StopAnswer& stop) {
  if (s <= kStoredMeans) c.means[s - 1] = static_cast<float>(mean);
  c.sum_means += mean;
  c.sum_squared_means += mean * mean;
  CountSample(c, mu, mean, s);
  if (callbacks.progress) callbacks.progress(condition_number, s);
  if (callbacks.ask_to_stop) {
    stop = callbacks.ask_to_stop(condition_number, s);
    if (stop != StopAnswer::kGoOn) return true;
  }
  return false;
}

}  // namespace

double DrawSampleMean(uint8_t sampling_type, int32_t sample_size, const SampleSource& source,
                      UniformRandom& shared, int32_t* touched) {
  // The generator works in a local copy: the compiler then keeps its state in registers
  // instead of storing it after every draw.
  UniformRandom random = shared;
  const double mean = MeanOfSample(
      sampling_type, sample_size, source, [&](uint32_t bound) { return random.Below(bound); },
      touched);
  shared = random;
  return mean;
}

int DrawSamples(ConditionRecord& c, double mu, int condition_number, int samples,
                const SampleSource& source, UniformRandom& random, const RunCallbacks& callbacks,
                StopAnswer& stop) {
  random.Seed(callbacks.seed ? callbacks.seed(condition_number) : ClockSeed());
  stop = StopAnswer::kGoOn;
  std::vector<int32_t> touched(c.sampling_type == kSrsWithout ? c.sample_size : 0);
  int drawn = 0;
  for (int s = 1; s <= samples; ++s) {
    const double mean =
        DrawSampleMean(c.sampling_type, c.sample_size, source, random, touched.data());
    drawn = s;
    if (RecordSample(c, mu, condition_number, s, mean, callbacks, stop)) break;
  }
  return drawn;
}

int DrawSamplesInParts(ConditionRecord& c, double mu, int condition_number, int samples,
                       const SampleSource& source, UniformRandom& random,
                       const RunCallbacks& callbacks, StopAnswer& stop, int parts) {
  if (DrawsPerSample(c.sampling_type, c.sample_size) < 1 || parts < 2 || samples < parts) {
    return DrawSamples(c, mu, condition_number, samples, source, random, callbacks, stop);
  }
  random.Seed(callbacks.seed ? callbacks.seed(condition_number) : ClockSeed());
  stop = StopAnswer::kGoOn;
  const UniformRandom start = random;

  // Part p takes samples from_p + 1 .. from_{p+1}. It first runs the generator over the
  // draws of the samples before its own (cheaper than drawing them), so each sample gets
  // the case numbers it gets in one run; a sample depends on nothing else, as type 1
  // puts the values back in data-file order after every sample.
  std::vector<double> means(static_cast<size_t>(samples));
  std::atomic<int> wanted{samples};  // samples beyond the first stop are not needed
  std::atomic<int> done{0};
  std::mutex stop_mutex;
  int first_stop = samples + 1;
  StopAnswer first_answer = StopAnswer::kGoOn;
  // Type 1 reorders the values during a sample: every part but the first has a copy,
  // made before any part starts.
  std::vector<std::vector<float>> copies(static_cast<size_t>(parts - 1));
  if (c.sampling_type == kSrsWithout) {
    for (std::vector<float>& copy : copies) {
      copy.assign(source.values, source.values + source.population_size);
    }
  }
  auto run_part = [&](int part) {
    const int from = static_cast<int>(int64_t{samples} * part / parts);
    const int to = static_cast<int>(int64_t{samples} * (part + 1) / parts);
    UniformRandom own_random = start;
    // A stop before `from` leaves this part's samples unneeded; a stop asked for while
    // skipping ends the run at `from` (the earlier parts then stop at their next sample).
    auto give_up = [&](int skipped) {
      if (wanted.load(std::memory_order_relaxed) <= from) return true;
      if (!callbacks.ask_to_stop || skipped % 64 != 0) return false;
      const StopAnswer answer = callbacks.ask_to_stop(condition_number, from);
      if (answer == StopAnswer::kGoOn) return false;
      std::lock_guard<std::mutex> lock(stop_mutex);
      if (from < first_stop) {
        first_stop = from;
        first_answer = answer;
        wanted.store(from, std::memory_order_relaxed);
      }
      return true;
    };
    if (!SkipSamples(c.sampling_type, c.sample_size, source, own_random, from, give_up)) return;
    SampleSource own = source;
    if (part > 0 && !copies[part - 1].empty()) own.values = copies[part - 1].data();
    std::vector<int32_t> touched(c.sampling_type == kSrsWithout ? c.sample_size : 0);
    for (int s = from + 1; s <= to && s <= wanted.load(std::memory_order_relaxed); ++s) {
      means[s - 1] =
          DrawSampleMean(c.sampling_type, c.sample_size, own, own_random, touched.data());
      const int total = done.fetch_add(1, std::memory_order_relaxed) + 1;
      if (callbacks.progress) callbacks.progress(condition_number, total);
      if (!callbacks.ask_to_stop) continue;
      const StopAnswer answer = callbacks.ask_to_stop(condition_number, s);
      if (answer == StopAnswer::kGoOn) continue;
      std::lock_guard<std::mutex> lock(stop_mutex);
      if (s < first_stop) {
        first_stop = s;
        first_answer = answer;
        wanted.store(s, std::memory_order_relaxed);
      }
      break;
    }
  };
  std::vector<std::thread> threads;
  for (int part = 1; part < parts; ++part) {
    try {
      threads.emplace_back(run_part, part);
    } catch (const std::system_error&) {
      for (std::thread& thread : threads) thread.join();
      return DrawSamples(c, mu, condition_number, samples, source, random, callbacks, stop);
    }
  }
  run_part(0);
  for (std::thread& thread : threads) thread.join();

  // Every sample up to the first stop is there: count them in sample order.
  const int drawn = std::min(samples, first_stop);
  stop = first_stop <= samples ? first_answer : StopAnswer::kGoOn;
  StopAnswer ignored;
  for (int s = 1; s <= drawn; ++s)
    RecordSample(c, mu, condition_number, s, means[s - 1], {}, ignored);
  return drawn;
}

}  // namespace morv

#include "morv/exper/sampling.h"

#include <algorithm>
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

double DrawSampleMean(uint8_t sampling_type, int32_t sample_size, const SampleSource& source,
                      UniformRandom& random, int32_t* touched) {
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
        const int32_t j = static_cast<int32_t>(random.Below(static_cast<uint32_t>(remaining)));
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
      for (int32_t i = 0; i < n; ++i) sum += values[random.Below(static_cast<uint32_t>(N))];
      return sum / n;
    }
    case kSystematic:
      return source
          .systematic_means[random.Below(static_cast<uint32_t>(source.systematic_samples))];
    default:
      return 0;
  }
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
    if (s <= kStoredMeans) c.means[s - 1] = static_cast<float>(mean);
    c.sum_means += mean;
    c.sum_squared_means += mean * mean;
    CountSample(c, mu, mean, s);
    if (callbacks.progress) callbacks.progress(condition_number, s);
    if (callbacks.ask_to_stop) {
      stop = callbacks.ask_to_stop(condition_number, s);
      if (stop != StopAnswer::kGoOn) break;
    }
  }
  return drawn;
}

}  // namespace morv

#include "morv/simple/quick_run.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "morv/base/bit_cast.h"
#include "morv/sampling/estimates.h"
#include "morv/sampling/experiment.h"
#include "morv/simple/simple_texts.h"

namespace morv {
namespace {

// What one condition draws from during a phase.
struct ConditionSource {
  int k = 0;  // 1..4
  double mu = 0;
  std::array<float, kSmallCases> present{};  // the present values in case order
  std::array<float, 4> systematic{};
  SampleScratch scratch;
  SampleSource source;
};

// A sample of the condition's size can be drawn from `present` values.
bool Drawable(const ConditionRecord& c, int present) {
  if (present == 0) return false;
  switch (c.sampling_type) {
    case kSrsWithout:
      return c.sample_size >= 1 && c.sample_size <= present;
    case kSrsWith:
      return c.sample_size >= 1;
    case kSystematic:
      return true;
    default:
      return false;
  }
}

double Root(double x) {
  return x > 0 ? std::sqrt(x) : 0.0;
}

void SetRme(ConditionRecord& c) {
  c.rme_th = static_cast<float>(
      Root(static_cast<double>(c.bias_th) * c.bias_th + static_cast<double>(c.se_th) * c.se_th));
}

// The kept record bytes: the present values (rest 0) and the four systematic means.
void KeepInRecord(ConditionRecord& c, const ConditionSource& s, int present, int systematic) {
  c.workbench_values.fill(0);
  for (int i = 0; i < present; ++i) c.workbench_values[i] = static_cast<uint8_t>(s.present[i]);
  c.workbench_systematic.fill(0);
  for (int i = 0; i < systematic; ++i) {
    const uint32_t bits = BitCast<uint32_t>(s.systematic[i]);
    for (int b = 0; b < 4; ++b) c.workbench_systematic[4 * i + b] = (bits >> (8 * b)) & 0xFF;
  }
}

// Builds every active condition's sample population, theoretical values and empty
// histograms (the start of each phase).
std::vector<ConditionSource> PreparePhase(SmallPopulation& population,
                                          ExperimentState& experiment) {
  std::vector<ConditionSource> sources;
  for (int k = 1; k <= kConditionCount; ++k) {
    ConditionRecord& c = experiment.conditions[k - 1];
    if (!c.active) continue;
    BuildSamplePopulation(population, k, c);
    const SmallVariable& sample = population.WorkingCopy(k);
    if (!Drawable(c, sample.n)) continue;  // settings that were not validated
    ConditionSource s;
    s.k = k;
    s.mu = ConditionMu(population, c);
    int present = 0;
    for (uint8_t x : sample.values) {
      if (x != kSmallMissing) s.present[present++] = x;
    }
    ComputeQuickTheoretical(c, sample, s.mu);
    const int systematic = SystematicMeans(sample, s.systematic);
    KeepInRecord(c, s, present, systematic);
    ResetQuickHistograms(c);
    c.means.fill(0);
    sources.push_back(std::move(s));
  }
  // The sources are in place now: point them at their own arrays.
  for (ConditionSource& s : sources) {
    s.source.values = s.present.data();
    s.source.population_size = population.WorkingCopy(s.k).n;
    s.source.systematic_means = s.systematic.data();
    s.source.systematic_samples = experiment.conditions[s.k - 1].systematic_samples;
  }
  return sources;
}

// Draws up to `samples` samples of every source; returns the number drawn.
int DrawPhase(QuickPhase phase, std::vector<ConditionSource>& sources, ExperimentState& experiment,
              int samples, int common_scale, const QuickRunCallbacks& callbacks) {
  // Each phase draws anew from the seed: every condition its own stream, as the
  // univariate experiments draw.
  const uint64_t seed = callbacks.seed ? callbacks.seed() : ClockSeed();
  std::vector<ConditionStream> streams;
  for (const ConditionSource& source : sources) {
    const ConditionRecord& c = experiment.conditions[source.k - 1];
    streams.emplace_back(ConditionSeed(seed, source.k), c.sampling_type, c.sample_size);
  }
  const bool sampling = phase == QuickPhase::kSampling;
  int drawn = 0;
  for (int s = 1; s <= samples; ++s) {
    experiment.samples_drawn = static_cast<int16_t>(s);
    for (size_t i = 0; i < sources.size(); ++i) {
      ConditionSource& source = sources[i];
      ConditionRecord& c = experiment.conditions[source.k - 1];
      // The same draws as the univariate experiments, on the present values: SRSN
      // exchanges each drawn value out of play (every set of n cases equally likely),
      // SRSW draws any present value n times, SYS picks one systematic sample.
      const double x = streams[i].NextMean(source.source, source.scratch);
      c.sum_means += x;
      c.sum_squared_means += x * x;
      LiveSample live{phase, source.k, s, x, QuickClass(x, c.histograms[0].bounds, s)};
      live.class_count = ++c.histograms[0].counts[live.mean_class - 1];
      if (sampling) {
        if (s <= kStoredMeans) c.means[s - 1] = static_cast<float>(x);
        const float error = static_cast<float>(x - source.mu);
        ++c.histograms[1].counts[QuickClass(error, c.histograms[1].bounds, s) - 1];
        live.bar_height = LiveBarHeight(live.class_count, common_scale);
      }
      if (callbacks.sampled) callbacks.sampled(live);
    }
    drawn = s;
    if (callbacks.ask_to_stop && callbacks.ask_to_stop(phase, s)) break;
  }
  return drawn;
}

}  // namespace

double ConditionMu(const SmallPopulation& population, const ConditionRecord& c) {
  if (c.variable < 1 || c.variable > kSmallVariables) return 0;
  return population.Record(c.variable).mean;
}

void BuildSamplePopulation(SmallPopulation& population, int k, ConditionRecord& c) {
  SmallVariable& sample = population.WorkingCopy(k);
  sample = SmallVariable{};
  if (c.variable >= 1 && c.variable <= kSmallVariables) {
    sample.values = population.Record(c.variable).values;
  }
  // The missing case: a non-respondent, left out of every sample of this condition.
  if (c.missing_case >= 1 && c.missing_case <= kSmallCases) {
    sample.values[c.missing_case - 1] = kSmallMissing;
  }
  ComputeParameters(sample);
}

int SystematicMeans(const SmallVariable& sample, std::array<float, 4>& means) {
  // Interval 4 over the twelve case positions whatever the sample size, unlike the
  // univariate experiments' interval from N and n over the values present.
  int count = 0;
  for (int start = 1; start <= 4; ++start) {
    float sum = 0;
    int present = 0;
    for (int i = start; i <= kSmallCases; i += 4) {
      if (sample.values[i - 1] == kSmallMissing) continue;
      sum += sample.values[i - 1];
      ++present;
    }
    if (present > 0) means[count++] = sum / static_cast<float>(present);
  }
  return count;
}

void ComputeQuickTheoretical(ConditionRecord& c, const SmallVariable& sample, double mu) {
  if (c.sampling_type == kSystematic) {
    std::array<float, 4> means{};
    const int count = SystematicMeans(sample, means);
    double sum = 0, sum_squares = 0;
    for (int i = 0; i < count; ++i) {
      sum += means[i];
      sum_squares += static_cast<double>(means[i]) * means[i];
    }
    const double m = count > 0 ? sum / count : 0;
    const double e = count > 0 ? sum_squares / count : 0;
    c.sum_means = 0;
    c.sum_squared_means = 0;
    c.sigma = sample.st_dev;
    c.exp_th = static_cast<float>(m);
    c.bias_th = static_cast<float>(m - mu);
    c.se_th = static_cast<float>(Root(e - m * m));
    c.systematic_samples = count;
    c.sample_size = count;
  } else {
    // Simple random sampling: the standard errors of the univariate experiments, on the
    // sample population (N = its values present). Leaving a case out can move its mean
    // away from mu: that is the bias.
    VariableRecord from;
    from.count = sample.n;
    from.mean = sample.mean;
    from.standard_deviation = sample.st_dev;
    ComputeTheoretical(c, from, nullptr, nullptr);
    c.bias_th = static_cast<float>(static_cast<double>(sample.mean) - mu);
  }
  SetRme(c);
}

void ResetQuickHistograms(ConditionRecord& c) {
  for (ConditionHistogram& h : c.histograms) h = ConditionHistogram{};
  for (int j = 1; j < kQuickClasses; ++j) {
    c.histograms[0].bounds[j - 1] = kMeansFirstBound + static_cast<float>(j - 1);
    c.histograms[1].bounds[j - 1] = kErrorsFirstBound + static_cast<float>(j - 1);
  }
  c.histograms[0].bounds[kQuickClasses - 1] = kLastBound;
  c.histograms[1].bounds[kQuickClasses - 1] = kLastBound;
}

int QuickClass(double value, const std::array<float, kHistogramCapacity>& bounds,
               int sample_number) {
  return FindBin(value, bounds, sample_number, kQuickClasses);
}

std::string_view StopQuestion(QuickPhase phase) {
  return phase == QuickPhase::kPreparation ? kStopPreparation : kStopSampling;
}

int LiveBarHeight(int count, int common_scale) {
  if (common_scale < 1 || count % common_scale != 0) return 0;
  return count / common_scale;
}

QuickRunResult RunQuickExperiment(SmallPopulation& population, ExperimentState& experiment,
                                  const QuickRunCallbacks& callbacks) {
  QuickRunResult result;
  const int asked = experiment.number_of_samples;

  std::vector<ConditionSource> sources = PreparePhase(population, experiment);
  if (sources.empty() || asked < 1) return result;
  if (callbacks.phase_started) callbacks.phase_started(QuickPhase::kPreparation);
  int samples = DrawPhase(QuickPhase::kPreparation, sources, experiment, asked, 1, callbacks);
  int largest = 0;
  for (const ConditionSource& s : sources) {
    const auto& counts = experiment.conditions[s.k - 1].histograms[0].counts;
    largest =
        std::max<int>(largest, *std::max_element(counts.begin(), counts.begin() + kQuickClasses));
  }
  result.common_scale = largest / 75 + 1;
  experiment.number_of_samples = static_cast<int16_t>(samples);  // shorter when stopped

  sources = PreparePhase(population, experiment);
  experiment.samples_selected = true;
  if (callbacks.phase_started) callbacks.phase_started(QuickPhase::kSampling);
  samples = DrawPhase(QuickPhase::kSampling, sources, experiment, samples, result.common_scale,
                      callbacks);

  experiment.drawn.fill(0);
  for (const ConditionSource& s : sources) {
    ComputeObserved(experiment.conditions[s.k - 1], s.mu, samples);
    experiment.drawn[s.k - 1] = static_cast<int16_t>(samples);
  }
  experiment.samples_drawn = static_cast<int16_t>(samples);
  experiment.number_of_samples = static_cast<int16_t>(samples);
  result.ran = true;
  result.samples_drawn = samples;
  result.samples_changed = samples != asked;
  return result;
}

}  // namespace morv

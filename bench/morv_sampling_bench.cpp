// The sampling engine on one experiment of four conditions over 49,000 values
// (SRSN n = 100, SRSW n = 100, SYS n = 100, SRSN n = 1,000; S = 9,999), next to the bare
// cost of drawing the same random case numbers and adding the values.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "morv/base/random.h"
#include "morv/db/database.h"
#include "morv/db/import.h"
#include "morv/db/variable_stats.h"
#include "morv/sampling/block_random.h"
#include "morv/sampling/design.h"
#include "morv/sampling/estimates.h"
#include "morv/sampling/experiment.h"
#include "morv/sampling/sampling.h"
#include "morv/store/huge_array.h"

namespace morv {
namespace {

constexpr int kCases = 49000;
constexpr int kSamples = 9999;

struct Design {
  uint8_t type;
  int32_t n;
};
constexpr Design kDesigns[] = {
    {kSrsWithout, 100}, {kSrsWith, 100}, {kSystematic, 100}, {kSrsWithout, 1000}};

// 49,000 values of a roughly normal variable (sum of four uniforms), fixed seed.
const std::vector<float>& Values() {
  static const std::vector<float> values = [] {
    std::vector<float> v(kCases);
    UniformRandom random(2024);
    for (float& x : v) {
      double sum = 0;
      for (int i = 0; i < 4; ++i) sum += random.Below(10000) / 100.0;
      x = static_cast<float>(std::round(sum * 25) / 100.0);
    }
    return v;
  }();
  return values;
}

VariableRecord Statistics(const std::vector<float>& values) {
  VariableAccumulator sums;
  for (float x : values) sums.Add(x);
  return VariableStatistics(sums, 1);
}

// Theoretical values, bins and the S samples of the four conditions, values in memory.
void BM_SamplingFourConditions(benchmark::State& state) {
  std::vector<float> values = Values();
  VariableTable variables{};
  variables[0] = Statistics(values);
  std::vector<float> systematic(SystematicInterval(kCases, 100));
  RunCallbacks callbacks;
  callbacks.seed = [](int c) { return 99 + c; };
  for (auto _ : state) {
    ConditionSet set{};
    for (int c = 0; c < 4; ++c) {
      set[c].active = 1;
      set[c].variable = 1;
      set[c].sampling_type = kDesigns[c].type;
      set[c].sample_size = kDesigns[c].n;
      ComputeTheoretical(set[c], variables[0], values.data(), systematic.data());
    }
    ComputeBins(set, variables);
    for (int c = 0; c < 4; ++c) {
      SampleSource source{values.data(), kCases, systematic.data(), set[c].systematic_samples};
      StopAnswer stop;
      DrawSamples(set[c], variables[0].mean, c + 1, kSamples, source, callbacks, stop);
      ComputeObserved(set[c], variables[0].mean, kSamples);
    }
    benchmark::DoNotOptimize(set);
  }
}
BENCHMARK(BM_SamplingFourConditions)->Unit(benchmark::kMillisecond);

// The floor: the same random case numbers drawn and their values added, nothing else.
void BM_DrawAndAddOnly(benchmark::State& state) {
  const std::vector<float>& values = Values();
  UniformRandom random(5);
  for (auto _ : state) {
    double total = 0;
    for (const Design& d : kDesigns) {
      for (int s = 0; s < kSamples; ++s) {
        double sum = 0;
        if (d.type == kSystematic) {
          sum = values[random.Below(490)];
        } else {
          for (int32_t i = 0; i < d.n; ++i) sum += values[random.Below(kCases)];
        }
        total += sum / d.n;
      }
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_DrawAndAddOnly)->Unit(benchmark::kMillisecond);

// Type-1 samples of n = 100 with the array restored in full from a copy after each
// sample, against undoing only the sample's exchanges (what the engine does).
void BM_SrsnRestoreAll(benchmark::State& state) {
  std::vector<float> values = Values(), copy = values;
  UniformRandom random(6);
  for (auto _ : state) {
    double total = 0;
    for (int s = 0; s < kSamples; ++s) {
      double sum = 0;
      int32_t remaining = kCases;
      for (int i = 0; i < 100; ++i) {
        int32_t j = static_cast<int32_t>(random.Below(remaining));
        sum += values[j];
        values[j] = values[--remaining];
      }
      std::copy(copy.begin(), copy.end(), values.begin());
      total += sum / 100;
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_SrsnRestoreAll)->Unit(benchmark::kMillisecond);

void BM_SrsnUndoExchanges(benchmark::State& state) {
  std::vector<float> values = Values();
  SampleScratch scratch;
  SampleSource source{values.data(), kCases, nullptr, 0};
  UniformRandom random(6);
  for (auto _ : state) {
    double total = 0;
    for (int s = 0; s < kSamples; ++s) {
      total += DrawSampleMean(kSrsWithout, 100, source, random, scratch);
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_SrsnUndoExchanges)->Unit(benchmark::kMillisecond);

// One condition's 9,999 samples drawn block by block as the engine's threads draw them,
// on this thread: range(0) the design (0..3 of kDesigns), range(1) 1 for DrawSampleMeans
// (samples with replacement two at a time), 0 for DrawSampleMean one by one.
void BM_BlockMeans(benchmark::State& state) {
  const Design& design = kDesigns[state.range(0)];
  const bool together = state.range(1) == 1;
  const std::vector<float>& values = Values();
  std::vector<float> systematic(SystematicInterval(kCases, design.n));
  SampleSource source{values.data(), kCases, systematic.data(),
                      static_cast<int32_t>(systematic.size())};
  SampleScratch scratch;
  scratch.Reserve(source, design.n);
  const int per_block = SamplesPerBlock(design.type, design.n);
  std::vector<double> means(kSamples);
  state.SetLabel(std::string(design.type == kSrsWithout ? "SRSN "
                             : design.type == kSrsWith  ? "SRSW "
                                                        : "SYS ") +
                 std::to_string(design.n) + (together ? ", DrawSampleMeans" : ", one by one"));
  for (auto _ : state) {
    for (int first = 0, block = 0; first < kSamples; first += per_block, ++block) {
      BlockRandom random(17, static_cast<uint64_t>(block));
      const int count = std::min(per_block, kSamples - first);
      if (together) {
        DrawSampleMeans(design.type, design.n, source, random, scratch, means.data() + first,
                        count);
      } else {
        for (int k = 0; k < count; ++k) {
          means[first + k] = DrawSampleMean(design.type, design.n, source, random, scratch);
        }
      }
    }
    benchmark::DoNotOptimize(means.data());
  }
}
BENCHMARK(BM_BlockMeans)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

// The experiment's 12 million bounded numbers alone (10,999 x 1,000 and 2 x 9,999 x 100
// places): range(0) 1 eight at a time (BelowEach), 0 one by one (Below).
void BM_BoundedNumbers(benchmark::State& state) {
  const bool eight = state.range(0) == 1;
  std::vector<uint32_t> places(1000);
  state.SetLabel(eight ? "BelowEach" : "Below one by one");
  for (auto _ : state) {
    BlockRandom random(3, 0);
    for (int s = 0; s < 3 * kSamples; ++s) {
      const int32_t n = s < kSamples ? 1000 : 100;
      const uint32_t step = s < 2 * kSamples ? 1 : 0;
      if (eight) {
        random.BelowEach(places.data(), n, kCases, step);
      } else {
        for (int32_t i = 0; i < n; ++i) places[i] = random.Below(kCases - i * step);
      }
      benchmark::DoNotOptimize(places.data());
    }
  }
}
BENCHMARK(BM_BoundedNumbers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole ConductExperiment on a database in a temporary work directory, with the
// data file read twice per condition, as morv and morvdb run it.
void BM_ConductExperiment(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "morv-bench-XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) {
    state.SkipWithError("no temporary directory");
    return;
  }
  DbContext ctx;
  ctx.work_dir = dir + "/";
  {
    std::ofstream text(dir + "/pop.txt");
    for (float x : Values()) text << x << "\n";
  }
  PopulationTable list{};
  LoadPopulationList(ctx, list);
  ImportPopulation(ctx, 1, dir + "/pop.txt");
  LoadPopulationList(ctx, list);
  VariableTable variables{};
  LoadVariables(ctx, 1, variables);
  HugeHeap heap(size_t{64} << 20);
  const ExperimentDesign design{
      {{{1, kSrsWithout, 100}, {1, kSrsWith, 100}, {1, kSystematic, 100}, {1, kSrsWithout, 1000}}},
      9999};
  RunCallbacks callbacks;
  callbacks.seed = [](int c) { return 7 + c; };
  callbacks.ask_to_stop = [](int, int) { return StopAnswer::kGoOn; };
  for (auto _ : state) {
    ExperimentState experiment;
    ExperimentDesign form = design;
    ValidateDesign(form, ExperimentLimits(variables), experiment);
    ConductResult result =
        ConductExperiment(heap, ctx, 1, list[0], variables, experiment, callbacks);
    if (!result.ok) state.SkipWithError("the run failed");
    benchmark::DoNotOptimize(experiment);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ConductExperiment)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morv

// One quick experiment of the workbench without drawing: four conditions on V1 (SRSW
// n = 4, SRSN n = 6 with a missing case, SYS, SRSN n = 11), 2,000 samples each, both the
// preparation and the sampling, with a live-histogram callback that only counts.
#include <benchmark/benchmark.h>

#include "morv/simple/quick_run.h"
#include "morv/simple/workbench_state.h"

namespace morv {
namespace {

void BM_QuickExperimentFourConditions(benchmark::State& bench) {
  WorkbenchState workbench;
  ExperimentState experiment;
  EnterWorkbench(workbench, experiment);
  auto design = [&](int k, uint8_t type, int32_t size, uint8_t missing) {
    ConditionRecord& c = experiment.conditions[k - 1];
    c.active = 1;
    c.variable = 1;
    c.sampling_type = type;
    c.sample_size = size;
    c.missing_case = missing;
  };
  design(2, kSrsWithout, 6, 8);
  design(3, kSystematic, 4, 0);
  design(4, kSrsWithout, 11, 0);
  int bars = 0;
  QuickRunCallbacks callbacks;
  callbacks.seed = [] { return uint64_t{2024}; };
  callbacks.sampled = [&](const LiveSample& s) { bars += s.bar_height > 0; };
  for (auto _ : bench) {
    experiment.number_of_samples = 2000;
    const QuickRunResult result = RunQuickExperiment(workbench.population, experiment, callbacks);
    benchmark::DoNotOptimize(result);
  }
  benchmark::DoNotOptimize(bars);
  bench.SetItemsProcessed(bench.iterations() * 2 * 4 * 2000);  // sample means drawn
}
BENCHMARK(BM_QuickExperimentFourConditions)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morv

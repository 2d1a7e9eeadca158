// What `morvdb run` does for the 4-condition, 9,999-sample experiment on the 49,000-case
// synthetic population of data/ (SRSN n = 100 on variable 1, SRSW n = 100 on variable 2,
// SYS n = 100 on variable 3, SRSN n = 1,000 on variable 1; seed 1): the validation, the
// reading of the values, the preparation and the sampling, with the conditions one after
// another (as the screen runs them) and on threads of their own (as morvdb runs them).
#include <benchmark/benchmark.h>

#include "bench/synthetic_database.h"
#include "morv/db/database.h"
#include "morv/exper/design.h"
#include "morv/exper/experiment.h"
#include "morv/store/huge_array.h"

namespace morv {
namespace {

void BM_MorvdbRun(benchmark::State& state) {
  const DbContext* ctx = SyntheticDatabase();
  if (ctx == nullptr) {
    state.SkipWithError("the synthetic population could not be made");
    return;
  }
  const RunMode mode =
      state.range(0) == 0 ? RunMode::kOneAfterAnother : RunMode::kConditionsTogether;
  state.SetLabel(mode == RunMode::kOneAfterAnother ? "one after another" : "threads");
  SetHeapBudget(size_t{1} << 30);  // as morvdb
  RunCallbacks callbacks;
  callbacks.seed = [](int c) { return 1 * 4 + static_cast<uint64_t>(c); };
  callbacks.ask_to_stop = [](int, int) { return StopAnswer::kGoOn; };
  for (auto _ : state) {
    PopulationTable list{};
    LoadPopulationList(*ctx, list);
    VariableTable variables{};
    LoadVariables(*ctx, 1, variables);
    ExperimentState experiment;
    ExperimentDesign form{{{{1, kSrsWithout, 100},
                            {2, kSrsWith, 100},
                            {3, kSystematic, 100},
                            {1, kSrsWithout, 1000}}},
                          9999};
    ValidateDesign(form, ExperimentLimits(variables), experiment);
    ConductResult result =
        ConductExperiment(*ctx, 1, list[0], variables, experiment, callbacks, mode);
    if (!result.ok) state.SkipWithError("the run failed");
    benchmark::DoNotOptimize(experiment);
  }
}
BENCHMARK(BM_MorvdbRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace morv

// What `morvdb run` does for the 4-condition, 9,999-sample experiment on the 49,000-case
// synthetic population of data/ (SRSN n = 100, SRSW n = 100, SYS n = 100 and SRSN
// n = 1,000, all on variable 1, as ../shared/peers/numpy_experiment.py runs it; seed 1):
// - in this process: the validation, the reading of the values, the preparation and the
//   sampling, on every processor and on one thread, and the conditions one after another
//   as the screen runs them;
// - the whole program, started as a process, on every processor and pinned to one (the
//   morvdb beside this program; MORVDB_BASELINE=PATH adds another build of it, so that a
//   before and an after run side by side in one run).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/synthetic_database.h"
#include "morv/db/database.h"
#include "morv/sampling/concurrent_run.h"
#include "morv/sampling/design.h"
#include "morv/sampling/experiment.h"
#include "morv/store/huge_array.h"

extern char** environ;

namespace morv {
namespace {

const ExperimentDesign kDesign{
    {{{1, kSrsWithout, 100}, {1, kSrsWith, 100}, {1, kSystematic, 100}, {1, kSrsWithout, 1000}}},
    9999};

// range(0): 0 one after another, else the threads (-1: every processor; -2: every
// processor, the threads started ahead once, as morvdb starts them before it reads).
void BM_MorvdbRun(benchmark::State& state) {
  const DbContext* ctx = SyntheticDatabase();
  if (ctx == nullptr) {
    state.SkipWithError("the synthetic population could not be made");
    return;
  }
  const RunMode mode =
      state.range(0) == 0 ? RunMode::kOneAfterAnother : RunMode::kConditionsTogether;
  const int threads = state.range(0) < 0 ? 0 : static_cast<int>(state.range(0));
  std::unique_ptr<HelperThreads> helpers;
  if (state.range(0) == -2) helpers = std::make_unique<HelperThreads>(AvailableThreads() - 1);
  state.SetLabel(mode == RunMode::kOneAfterAnother ? "one after another"
                 : helpers                         ? "every processor, started ahead"
                 : threads == 0                    ? "every processor"
                                                   : std::to_string(threads) + " thread(s)");
  HugeHeap heap(size_t{1} << 30);  // as morvdb
  RunCallbacks callbacks;
  callbacks.seed = [](int c) { return ConditionSeed(1, c); };
  callbacks.ask_to_stop = [](int, int) { return StopAnswer::kGoOn; };
  for (auto _ : state) {
    PopulationTable list{};
    LoadPopulationList(*ctx, list);
    VariableTable variables{};
    LoadVariables(*ctx, 1, variables);
    ExperimentState experiment;
    ExperimentDesign design = kDesign;
    ValidateDesign(design, ExperimentLimits(variables), experiment);
    ConductResult result = ConductExperiment(heap, *ctx, 1, list[0], variables, experiment,
                                             callbacks, mode, threads, 0, helpers.get());
    if (!result.ok) state.SkipWithError("the run failed");
    benchmark::DoNotOptimize(experiment);
  }
}
BENCHMARK(BM_MorvdbRun)
    ->Arg(-1)
    ->Arg(-2)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Runs `program` with the experiment's arguments to its end; false when it fails.
bool RunProcess(const std::string& program, const std::string& work, bool one_processor) {
  std::vector<std::string> words = {
      program,     "--work",      work,          "run",         "1",          "--samples",
      "9999",      "--condition", "1:SRSN:100",  "--condition", "1:SRSW:100", "--condition",
      "1:SYS:100", "--condition", "1:SRSN:1000", "--seed",      "1"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // Pinned: the child inherits one processor (as under taskset -c), this program gets
  // its own set back.
  cpu_set_t own;
  sched_getaffinity(0, sizeof own, &own);
  if (one_processor) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(sched_getcpu(), &set);
    sched_setaffinity(0, sizeof set, &set);
  }
  pid_t pid;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (one_processor) sched_setaffinity(0, sizeof own, &own);
  if (spawned != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Sibling(const char* name) {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

// range(0): 1 pinned to one processor. The program: this build's morvdb, or (range(1)
// 1) MORVDB_BASELINE.
void BM_MorvdbProcess(benchmark::State& state) {
  const DbContext* ctx = SyntheticDatabase();
  const char* baseline = std::getenv("MORVDB_BASELINE");
  if (ctx == nullptr || (state.range(1) == 1 && baseline == nullptr)) {
    state.SkipWithError(ctx == nullptr ? "the synthetic population could not be made"
                                       : "MORVDB_BASELINE is not set");
    return;
  }
  const std::string program = state.range(1) == 1 ? baseline : Sibling("morvdb");
  const bool one = state.range(0) == 1;
  state.SetLabel(std::string(state.range(1) == 1 ? "baseline" : "this build") +
                 (one ? ", one processor" : ", every processor"));
  for (auto _ : state) {
    if (!RunProcess(program, ctx->work_dir, one)) state.SkipWithError("morvdb failed");
  }
}
BENCHMARK(BM_MorvdbProcess)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace morv

// The 4-condition, 2,000-sample experiment on the 49,000-case synthetic population (SRSN
// n = 100 on variable 1, SRSW n = 100 on variable 2, SYS n = 100 on variable 3, SRSN
// n = 1,000 on variable 1; seed 3) as the experiment screen conducts it, with its panels,
// progress and stop question on a headless screen, against the same run in morvdb's way
// (the conditions on threads of their own) and one after another without a screen.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "bench/synthetic_database.h"
#include "host/platform.h"
#include "morv/base/program_state.h"
#include "morv/dos/bios.h"
#include "morv/experiment_screen/screen_run.h"
#include "morv/gfx/graphics.h"
#include "morv/sampling/design.h"
#include "morv/sampling/experiment.h"
#include "morv/store/huge_array.h"
#include "morv/ui/mouse.h"
#include "morv/ui/save_under.h"
#include "morv/ui/toolkit_state.h"
#include "morv/ui/ui.h"
#include "morv/views/grid.h"

namespace morv {
namespace {

// A headless screen with everything the run draws with, and the toolkit's context on it.
struct HeadlessScreen {
  ProgramState state;
  gfx::Graphics graphics;
  ToolkitState toolkit;
  GridState grid;
  ExperimentState experiment;
  ExitChain exit_chain;  // the mouse unit's handler; the bench never ends the run
  BiosVideoData bios_video;
  std::unique_ptr<host::Platform> platform;
  std::optional<Ui> ui;

  HeadlessScreen() {
    host::Options options;
    options.video = host::Video::Headless;
    options.video_given = true;
    options.seed = 3;
    platform = host::CreateHeadless(options);
    platform->SetCloseHandler([] {});  // no script: the keyboard stays empty
    ui.emplace(Ui{*platform, state, graphics, toolkit, bios_video});
    graphics.SetDetectedAdapter(host::Adapter::Vga);
    gfx::Driver driver = gfx::Driver::Detect;
    int mode = 0;
    graphics.InitGraph(driver, mode, "");
    bios_video.video_mode = kBiosModeEgaHigh;
    StartMouseUnit(*ui, exit_chain);
    MouseReset(*ui);
    ReserveSaveUnderBuffers(*ui);
    grid.screen = Screen::Experiments;
  }
};

enum Way { kScreen = 0, kOneAfterAnother = 1, kMorvdb = 2 };

void BM_ExperimentRun(benchmark::State& state) {
  const DbContext* ctx = SyntheticDatabase();
  if (ctx == nullptr) {
    state.SkipWithError("the synthetic population could not be made");
    return;
  }
  const Way way = static_cast<Way>(state.range(0));
  state.SetLabel(way == kScreen            ? "the screen"
                 : way == kOneAfterAnother ? "one after another, no screen"
                                           : "morvdb (threads)");
  HugeHeap heap(size_t{1} << 30);
  HeadlessScreen screen;
  RunCallbacks callbacks;
  callbacks.seed = [](int c) { return ConditionSeed(3, c); };
  callbacks.ask_to_stop = [](int, int) { return StopAnswer::kGoOn; };
  PanelSources sources;
  for (auto _ : state) {
    PopulationTable list{};
    LoadPopulationList(*ctx, list);
    VariableTable variables{};
    LoadVariables(*ctx, 1, variables);
    ExperimentState& experiment = screen.experiment;
    experiment = ExperimentState{};
    ExperimentDesign form{{{{1, kSrsWithout, 100},
                            {2, kSrsWith, 100},
                            {3, kSystematic, 100},
                            {1, kSrsWithout, 1000}}},
                          2000};
    ValidateDesign(form, ExperimentLimits(variables), experiment);
    sources.variables = &variables;
    ConductResult result;
    if (way == kScreen) {
      result = ConductOnScreen(*screen.ui, screen.grid, heap, *ctx, 1, list[0], variables,
                               experiment, sources);
    } else {
      result = ConductExperiment(
          heap, *ctx, 1, list[0], variables, experiment, callbacks,
          way == kMorvdb ? RunMode::kConditionsTogether : RunMode::kOneAfterAnother);
    }
    if (!result.ok) state.SkipWithError("the run failed");
    benchmark::DoNotOptimize(experiment);
  }
}
BENCHMARK(BM_ExperimentRun)
    ->Arg(kScreen)
    ->Arg(kOneAfterAnother)
    ->Arg(kMorvdb)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace morv

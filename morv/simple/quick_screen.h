// The workbench's quick sampling experiments (menu item 7): the settings grid of area 4,
// the four condition panels of area 2 with the live histogram of the sample means, and
// the result displays of the last run.
#pragma once

#include <cstdint>

#include "morv/sampling/sampling.h"
#include "morv/simple/workbench_state.h"
#include "morv/ui/ui_fwd.h"
#include "morv/views/grid.h"

namespace morv {

// The sampling phase lasts this long on the host clock for the number of samples, but
// never less than kLiveMsPerSample a sample, so the student sees the histogram grow; a
// headless run's waits take no time.
inline constexpr uint64_t kLiveRunMs = 4000;
inline constexpr uint64_t kLiveMsPerSample = 2;

// The samples a paced sampling phase may have drawn `elapsed_ms` after its start.
int LiveSamplesDue(uint64_t elapsed_ms, int samples);

// Runs the experiments of `experiment` (the state the experiment screen shares) on the
// workbench's population, their settings in the form grid `grid`.
void RunQuickExperiments(Ui& ui, WorkbenchState& state, ExperimentState& experiment,
                         GridState& grid);

}  // namespace morv

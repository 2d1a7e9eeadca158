// Conducting an experiment on the screen: the engine's run of every active condition
// with the progress in each panel ("SELECTING SAMPLE #" and the sample's number), the
// question "  Stop Sampling?  " when a key is pressed or the mouse clicked, and each
// panel's histogram as soon as its condition is done.
#pragma once

#include "morv/db/db_files.h"
#include "morv/db/records.h"
#include "morv/sampling/experiment.h"
#include "morv/store/huge_array.h"
#include "morv/ui/ui.h"
#include "morv/views/condition_panel.h"
#include "morv/views/grid.h"

namespace morv {

// How often the sample numbers are drawn while a condition runs (on the host's clock): a
// sample of a small design takes well under a microsecond, drawing its number far more.
// The number is always brought up to date before the stop question opens.
inline constexpr int kProgressIntervalMs = 40;

// Runs the validated designs of `state` on population `population`, the value arrays
// taken from `heap`. The panels in `sources` are drawn as the run goes; the conditions'
// results are in `state`.
// Per-condition seeds follow the --seed option as morvdb run's --seed does (so both give
// the same numbers), else the clock.
ConductResult ConductOnScreen(Ui& ui, const GridState& grid, HugeHeap& heap, const DbContext& db,
                              int population, const PopulationRecord& record,
                              const VariableTable& variables, ExperimentState& state,
                              const PanelSources& sources);

}  // namespace morv

// The simple-sample workbench (main-menu item 2): the population table in area 1, the
// chosen display, editor or experiment panels in area 2, the eight-item menu box in area
// 3 and the descriptions, key hints and settings in area 4. Every entry starts afresh
// from the built-in data.
#pragma once

#include "morv/sampling/sampling.h"
#include "morv/ui/ui_fwd.h"
#include "morv/views/grid.h"

namespace morv {

// The subsystem's entry (morv/app/subsystems.h tells what an entry does). The quick
// experiments keep their conditions in `experiment`, the state the experiment screen
// shares, and their settings in the form grid `grid`.
void RunSimpleSample(Ui& ui, ExperimentState& experiment, GridState& grid);

}  // namespace morv

// The experiment screen on its own, for trying it and for the scenario tests without the
// database lists in front of it: `morv --demo=experiment:POP:SLOT` opens experiment slot
// SLOT of population POP of the work directory, on the screen the database menu leaves.
#pragma once

#include <optional>
#include <string_view>

#include "morv/sampling/sampling.h"
#include "morv/store/huge_array.h"
#include "morv/ui/ui.h"
#include "morv/views/grid.h"

namespace morv {

struct ExperimentDemoSlot {
  int population = 0;
  int slot = 0;
};

// "experiment:POP:SLOT" with both numbers 1..17; nothing for any other text.
std::optional<ExperimentDemoSlot> ParseExperimentDemo(std::string_view demo);

// Builds the database's frame (area 3 with its title and menu box), resets the designs as
// entering the database does and runs the experiment screen on `experiment` and its
// form `grid`, its runs' arrays coming out of `heap`; returns when it is left.
void RunExperimentDemonstration(Ui& ui, ExperimentState& experiment, GridState& grid,
                                HugeHeap& heap, const ExperimentDemoSlot& where);

}  // namespace morv

// The experiment screen: the definition form of one experiment slot of a population, its
// four condition panels, the run and the analysis displays. The experiment list opens it
// with Enter on a slot (free or saved) and redraws itself when it returns.
#pragma once

#include "morv/db/db_files.h"
#include "morv/sampling/sampling.h"
#include "morv/store/huge_array.h"
#include "morv/ui/ui.h"
#include "morv/views/grid.h"

namespace morv {

// Runs the experiment screen on experiment slot `slot` (1..17) of population
// `population` (1..17) of the database `db`. Returns when the student leaves it; the
// loop flags tell whether the subsystem or the program is to end as well. The screen
// draws for MenuKind 3 over the upper half and area 4 (area 3 keeps the database menu);
// the experiment holds the slot's conditions and results, the grid its form, and a run's
// value arrays come from the heap.
void RunExperimentScreen(Ui& ui, ExperimentState& experiment, GridState& grid, HugeHeap& heap,
                         const DbContext& db, int population, int slot);

}  // namespace morv

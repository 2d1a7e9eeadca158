// What the database screens work on, handed down from RunDatabase: the toolkit, their
// own state, the experiment and grid that the experiment screen they open shows, and the
// heap its runs take their value arrays from.
#pragma once

#include "morv/database_screens/database_state.h"
#include "morv/sampling/sampling.h"
#include "morv/store/huge_array.h"
#include "morv/ui/ui.h"
#include "morv/views/grid.h"

namespace morv {

struct DatabaseScreen {
  Ui& ui;
  DatabaseState& database;
  ExperimentState& experiment;
  GridState& grid;
  HugeHeap& heap;
};

}  // namespace morv

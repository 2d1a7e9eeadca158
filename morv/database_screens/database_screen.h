// What the database screens work on, handed down from RunDatabase: the toolkit, their
// own state, and the experiment and grid that the experiment screen they open shows.
#pragma once

#include "morv/database_screens/database_state.h"
#include "morv/sampling/sampling.h"
#include "morv/ui/ui.h"
#include "morv/views/grid.h"

namespace morv {

struct DatabaseScreen {
  Ui& ui;
  DatabaseState& database;
  ExperimentState& experiment;
  GridState& grid;
};

}  // namespace morv

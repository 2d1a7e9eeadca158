/*
 * Owns the state blocks of a run and ties each to its global accessor for as long as the Session
 * lives.
 */
#include "morv/app/session.h"

#include "morv/app/setup_menu.h"
#include "morv/database/database_menu.h"
#include "morv/database/database_state.h"
#include "morv/design/design_state.h"
#include "morv/design/sample_design.h"
#include "morv/exper/sampling.h"
#include "morv/gfx/graphics.h"
#include "morv/simple/workbench_screen.h"
#include "morv/ui/toolkit_state.h"
#include "morv/views/grid.h"

namespace morv {

// Members are destroyed in reverse order, so the bindings must stay declared below the objects
// they refer to.
struct Session::Parts {
  ProgramState state;
  gfx::Graphics graphics;
  ToolkitState toolkit;
  ExperimentState experiment;
  GridState grid;
  DesignState design;
  DatabaseState database;

  // Bound after the parts are made, unbound before they go.
  ProgramStateBinding bind_state{state};
  gfx::GraphicsBinding bind_graphics{graphics};
  ToolkitBinding bind_toolkit{toolkit};
  ExperimentBinding bind_experiment{experiment};
  GridBinding bind_grid{grid};
  DesignBinding bind_design{design};
  DatabaseBinding bind_database{database};
};

SubsystemTable MainMenuSubsystems() {
  // Position decides the menu item: RunSampleDesign is item 1, RunSetupMenu item 4.
  return {RunSampleDesign, RunSimpleSample, RunDatabase, RunSetupMenu};
}

Session::Session() : parts_(std::make_unique<Parts>()) {
  parts_->state.MainMenuEntries = MainMenuSubsystems();
}

// Defaulted here because unique_ptr needs the complete Parts type to delete it.
Session::~Session() = default;

ProgramState& Session::state() {
  return parts_->state;
}

}  // namespace morv

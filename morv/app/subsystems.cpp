/*
 * Ties the main-menu choices to the screens that serve them.
 */
#include "morv/app/subsystems.h"

#include "morv/app/session.h"
#include "morv/app/setup_menu.h"
#include "morv/database_screens/database_menu.h"
#include "morv/design/sample_design.h"
#include "morv/simple/workbench_screen.h"

namespace morv {

SubsystemTable MainMenuSubsystems(Session& session) {
  // Fetched once, when the table is built; the other parts are asked of the session as an entry
  // runs, so both references need a living session.
  Ui& ui = session.ui();
  return {
      [&ui, &session] { RunSampleDesign(ui, session.design()); },
      [&ui, &session] { RunSimpleSample(ui, session.experiment(), session.grid()); },
      [&ui, &session] {
        RunDatabase(ui, session.database(), session.experiment(), session.grid(), session.heap());
      },
      [&ui, &session] { RunSetupMenu(ui, session.grid()); },
  };
}

}  // namespace morv

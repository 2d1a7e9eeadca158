// The database's screens over the upper half: the population list, the variable list
// with its histograms screen, and the experiment list. Each reloads its records from the
// work directory when drawn. `leave` tells the caller to end as well (Alt-X or Alt-M
// answered YES, or Esc in the histograms screen).
#pragma once

#include "morv/database_screens/database_screen.h"
#include "morv/db/records.h"
#include "morv/ui/ui.h"

namespace morv {

void RunPopulationList(const DatabaseScreen& screen, bool& leave);
void RunVariableList(const DatabaseScreen& screen, bool& leave);
void RunVariableHistograms(const DatabaseScreen& screen, bool& leave);
void RunExperimentList(const DatabaseScreen& screen);

// The list areas, drawn from the files (the tables are filled on the way); the variables
// and experiments are the current population's.
void DrawPopulationList(Ui& ui, PopulationTable& list);
void DrawVariableList(const DatabaseScreen& screen, VariableTable& variables);
void DrawVariableNames(const DatabaseScreen& screen, VariableTable& variables);
// Returns the lowest experiment slot with an empty name (0 when all 17 have names).
int DrawExperimentList(const DatabaseScreen& screen, ExperimentTable& experiments);

}  // namespace morv

// The database's screens over the upper half: the population list, the variable list
// with its histograms screen, and the experiment list. Each reloads its records from the
// work directory when drawn. `leave` tells the caller to end as well (Alt-X or Alt-M
// answered YES, or Esc in the histograms screen).
#pragma once

#include "morv/db/records.h"

namespace morv {

void RunPopulationList(bool& leave);
void RunVariableList(bool& leave);
void RunVariableHistograms(bool& leave);
void RunExperimentList();

// The list areas, drawn from the files (the tables are filled on the way).
void DrawPopulationList(PopulationTable& list);
void DrawVariableList(VariableTable& variables);
void DrawVariableNames(VariableTable& variables);
// Returns the lowest experiment slot with an empty name (0 when all 17 have names).
int DrawExperimentList(ExperimentTable& experiments);

}  // namespace morv

// The workbench's four looks at its population in area 2 (menu items 1 to 4): the table
// of parameters, the table of frequencies, the histograms and the icharts of V1 to V4.
// Each draws area 2 afresh and moves the menu marker to its item.
#pragma once

#include "morv/simple/small_population.h"
#include "morv/ui/ui_fwd.h"
#include "morv/views/grid.h"

namespace morv {

void ShowParameters(Ui& ui, const SmallPopulation& population);
void ShowFrequencies(Ui& ui, const SmallPopulation& population);
void ShowHistograms(Ui& ui, const GridState& grid, const SmallPopulation& population);
void ShowIcharts(Ui& ui, const GridState& grid, const SmallPopulation& population);

// Display 1..4 as above; other numbers draw nothing.
void ShowPopulationDisplay(Ui& ui, const GridState& grid, int item,
                           const SmallPopulation& population);

}  // namespace morv

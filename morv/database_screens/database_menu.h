// Main-menu item 3: the population database's menu box and its three lists.
#pragma once

#include "morv/database_screens/database_screen.h"

namespace morv {

// Entry from the main menu (MenuKind 3): resets the experiment designs, builds the
// screen and opens the population list at once; then runs the menu box until the
// student goes back to the main menu or quits.
void RunDatabase(Ui& ui, DatabaseState& database, ExperimentState& experiment, GridState& grid,
                 HugeHeap& heap);

// Area 3 again: its box, the title, the key line and the current population's number
// in the corner, and the menu box's labels.
void DrawDatabaseMenuArea(Ui& ui, const DatabaseState& database);

// Makes the slot the current population; area 3 shows the new number at once.
void MakeCurrentPopulation(const DatabaseScreen& screen, int slot);

}  // namespace morv

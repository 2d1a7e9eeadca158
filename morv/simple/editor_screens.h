// The workbench's two editors. "Variables" (menu item 5): a chooser of V1..V4 in area 4,
// then the variable's twelve cases in area 2 beside its histogram and parameters, with
// F5 to recalculate on trial and F6 to save; leaving drops what was not saved. "Data"
// (menu item 6): the 48 cells of the population table in area 1, stored with F6.
#pragma once

#include "morv/simple/workbench_state.h"
#include "morv/ui/ui_fwd.h"
#include "morv/views/grid.h"

namespace morv {

void RunVariableEditor(Ui& ui, const GridState& grid, WorkbenchState& state);
void RunDataEditor(Ui& ui, const GridState& grid, WorkbenchState& state);

}  // namespace morv

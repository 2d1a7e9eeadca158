// The workbench's state while it runs, owned by the workbench screen and passed down to
// its displays, editors and experiments. Every entry starts it afresh from the built-in
// data: the workbench keeps nothing on disk.
#pragma once

#include "morv/sampling/sampling.h"
#include "morv/simple/edit_cells.h"
#include "morv/simple/small_population.h"

namespace morv {

inline constexpr int kQuitSpotChoice = 9;   // the chosen item for the "AltX Quit" spot
inline constexpr int kMainSpotChoice = 10;  // and for the "AltM Main" spot

struct WorkbenchState {
  SmallPopulation population;
  EditGrid edit_cells;   // the texts being edited
  EditGrid shown_cells;  // the texts now drawn, so that a cell can be erased
  // The menu's highlight and marker are the menu box's (MenuState); the marker item
  // tells which display area 2 shows.
  int edit_var = 1;     // the variable last chosen in the variable editor
  int edit_row = 1;     // the editors' current case
  int edit_column = 1;  // the data editor's current column
};

// Entry: the built-in population, the editors' first cells, and the quick experiments' defaults in
// the shared experiment state: condition 1 draws 4 values with replacement from V1, conditions 2..4
// are unused, 2,000 samples, none selected yet.
void EnterWorkbench(WorkbenchState& state, ExperimentState& experiment);
void SetQuickExperimentDefaults(ExperimentState& experiment);

// ---- The variable editor on variable state.edit_var.
// Backs the variable up (its working copy) and fills column 1 of the cells from it.
void BeginVariableEdit(WorkbenchState& state, int variable);
// F5: checks column 1 and stores it into the variable; the backup stays as it was.
CellCheck RecalculateVariable(WorkbenchState& state);
// F6: as F5, then the backup becomes the new values.
CellCheck SaveVariable(WorkbenchState& state);
// Leaving (Esc, F3, Alt-M, Alt-X): the variable is back to its backup (dropping F5
// results) and column 1 shows it again.
void EndVariableEdit(WorkbenchState& state);

// ---- The data editor on all four variables.
void FillDataCells(WorkbenchState& state);
// F6: checks the four columns and stores them at once (there is no backup).
CellCheck UpdateData(WorkbenchState& state);

}  // namespace morv

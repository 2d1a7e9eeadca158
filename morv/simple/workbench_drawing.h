// What the workbench's screens share: the titles of areas 1 and 2, the population table
// of area 1, the key hints of area 4, the mouse spots, the panels of a small-population
// variable, and the way back to the menu box.
#pragma once

#include <string_view>
#include <vector>

#include "morv/simple/small_population.h"
#include "morv/simple/workbench_state.h"
#include "morv/ui/ui_fwd.h"
#include "morv/views/condition_panel.h"
#include "morv/views/grid.h"

namespace morv {

// Drawing in area k inset by 5 pixels, clipping on (the viewport of the tables, titles
// and editors).
void InsetViewport(Ui& ui, int k);
// A display title in the inset viewport of area k: Triplex scaled 7/10 by 6/10, colour
// 14, centred on half the viewport's width moved by dx, its top at the area's top - 5.
void DrawDisplayTitle(Ui& ui, int k, std::string_view title, int dx = 0);

// The twelve case rows under their headings in area k's inset viewport (x offsets from
// half the screen widening): "Name" and the case labels, the case numbers, and the
// values of each listed variable in its column.
struct CaseTable {
  int name_x = 0;
  int number_x = 0;
  int label_x = 0;
  struct Column {
    int variable = 1;  // 1..4
    int x = 0;
  };
  std::vector<Column> columns;
};
void DrawCaseTable(Ui& ui, int k, const CaseTable& table, const SmallPopulation& population);

// Area 1: its box, "SIMPLE SAMPLE" with the key line, and the population table.
void DrawWorkbenchArea1(Ui& ui, const SmallPopulation& population);
void DrawPopulationTable(Ui& ui, const SmallPopulation& population);

// A line of area 4 in colour 11, centred, at `below_top` pixels under the area's top.
void DrawHelpAreaLine(Ui& ui, std::string_view text, int below_top);
// Area 4's box with the two standard help lines.
void DrawPlainHelpArea(Ui& ui);

// The workbench's mouse spots: under "AltX Quit" and "AltM Main" at the bottom of area
// 1, and the editors' two key-hint lines of area 4 (F6, and F5 of the variable editor).
bool InQuitSpot(Ui& ui, int x, int y);
bool InMainSpot(Ui& ui, int x, int y);
bool InFirstHintLine(Ui& ui, int x, int y);
bool InSecondHintLine(Ui& ui, int x, int y);

// The panel sources of small-population variable k (1..4; others give an empty one).
PanelSources VariableSources(const SmallPopulation& population, int k);
// Variable k's histogram (kind 1) or ichart (kind 2) in a panel slot, and its parameter
// panel.
void DrawVariablePanel(Ui& ui, const GridState& grid, const SmallPopulation& population, int k,
                       int slot, int kind);
void DrawVariableParameters(Ui& ui, const GridState& grid, const SmallPopulation& population, int k,
                            int slot);

// The beep for a key the current cell or field does not take.
void RefuseKey(Ui& ui);

// Clears area 4's description bar and writes item i's two description lines.
void DescribeWorkbenchItem(Ui& ui, int item);
// Moves the menu highlight to item i with its description and note.
void HighlightWorkbenchItem(Ui& ui, int item);
// An editor or the experiments hand the focus back to the menu box, on `item`.
void ReturnToWorkbenchMenu(Ui& ui, int item);

}  // namespace morv

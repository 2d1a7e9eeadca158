// The four panels of area 2: a framed box per slot with its caption, a state line, the
// axes and the plot of a condition's sampling distribution, ichart or a database
// variable's histogram. The panels only draw results the engine has computed.
#pragma once

#include <array>
#include <cstdint>

#include "morv/base/program_state.h"
#include "morv/db/records.h"
#include "morv/sampling/sampling.h"
#include "morv/ui/menu_state.h"
#include "morv/ui/ui.h"
#include "morv/views/grid.h"

namespace morv {

// What a panel shows (kinds 5 and 6 are not used).
enum PanelKind : int {
  kPanelFrame = 0,           // frame only
  kPanelVariableHist = 1,    // small-population variable: histogram
  kPanelVariableIchart = 2,  // small-population variable: ichart
  kPanelMeansOwnScale = 3,   // condition: histogram 1, sample means on the own scale
  kPanelMeansCommon = 4,     // condition: histogram 2 (common scale)
  kPanelIchart = 7,          // condition: ichart of the first 58 sample means
  kPanelRunning = 8,         // condition: state line only, during a run
  kPanelDbVariable = 9,      // database variable: histogram
};

struct PanelPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PanelPoint&) const = default;
};

// The origin of panel slot 1..4 in area 2's viewport; the panel is 205 x 90 pixels from
// there and its caption sits in the 11 pixels above.
PanelPoint PanelOrigin(Ui& ui, int slot);

// The largest count of bins 1..25 of histogram 2 over the active conditions, divided by
// 75 and rounded up (at least 1, so an empty run still divides).
int CommonScaleOf(const ConditionSet& conditions);
// Sets the grid state's CommonScale from the experiment's conditions.
void ComputeCommonScale(GridState& grid, const ExperimentState& experiment);

// Where the panels take their data from: the experiment (its conditions and run), the
// population's variable records (means and mean bins) and, for kind 9, the histograms.
struct PanelSources {
  const ExperimentState* experiment = nullptr;  // no condition is active when null
  const VariableTable* variables = nullptr;     // no population means when null
  const HistogramTable* histograms = nullptr;   // kind 9 draws no bars when null
  // The workbench: whether the small-population item is active, the Mean of the
  // condition's small-population variable (kinds 1 and 2: of the item), and for kinds 1
  // and 2 the item's values of cases 1..12 (0 = missing).
  bool small_item_active = false;
  double small_mean = 0;
  std::array<uint8_t, 12> small_values{};
  // The screen the panels draw for: the workbench or the experiment screen.
  Screen screen = Screen::Experiments;
};

// The experiment the sources name; one without active conditions when they name none.
const ExperimentState& ExperimentOf(const PanelSources& sources);

// The samples whose means condition c (1..4) holds: its own count after a run, else the
// experiment's SamplesDrawn.
int SamplesDrawnFor(const ExperimentState& state, int c);

// Draws panel `slot` for `item` (a condition 1..4, or a variable 1..17 for kind 9); the
// grid gives histogram 2's common scale.
void DrawConditionPanel(Ui& ui, const GridState& grid, int item, int slot, int kind,
                        const PanelSources& sources = {});

// A bar of count q with divisor p standing on y0 at x (7 pixels wide): nothing for q = 0,
// a flat line when q < p, else q div p + 1 pixels high with its outline.
void DrawCountBar(Ui& ui, int x, int y0, int q, int p);

}  // namespace morv

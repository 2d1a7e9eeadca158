// The result tables drawn in area 2: the list of a condition's stored sample means, the
// table of the twelve estimates of the four conditions, the mid-point frequency table,
// and the workbench's parameter panel. They show what the engine has computed.
#pragma once

#include <array>
#include <cstdint>

#include "morv/views/condition_panel.h"

namespace morv {

// The parameters of a small-population variable shown by the parameter panel.
struct SmallParameters {
  int32_t n = 0;
  double mean = 0;
  double median = 0;
  double standard_deviation = 0;
  int32_t minimum = 0;
  int32_t maximum = 0;
};

// What the workbench adds to the experiment's results: per condition the Mean of its
// small-population variable (row 1, and what the biases are measured against). Row 2 is
// the stored EXP Th. as for the experiments: the Mean of the condition's sample
// population for simple random sampling, the mean of its systematic means for
// systematic sampling, so that "Bias - Th. 2-1" is row 2 less row 1 in every column.
struct WorkbenchMeans {
  std::array<double, kConditionCount> variable_mean{};
};

// The workbench's panel in `slot` with the parameters of the small-population item (when
// active).
void DrawParameterPanel(Ui& ui, const GridState& grid, int item, int slot, bool active,
                        const SmallParameters& parameters);

// The stored means of condition c (1..4), up to 113 in six columns.
void DrawMeansList(Ui& ui, int c, const PanelSources& sources);

// The twelve estimates of each condition in one column per condition; an inactive
// condition shows "*" in every row.
void DrawEstimateTable(Ui& ui, const PanelSources& sources, const WorkbenchMeans& workbench = {});

// Condition c's own-scale histogram and its variable's histogram in slots 2 and 4, and
// the table of mid points, errors, relative errors and frequencies.
void DrawFrequencyTable(Ui& ui, const GridState& grid, int c, const PanelSources& sources);

}  // namespace morv

// The quick experiments' settings grid: cell 4 (r - 1) + f is field f of condition r
// (1 variable, 2 sampling type, 3 sample size, 4 missing case), cell 17 the number of
// samples, cells 18..29 the commands "Select" .. "C4". The typed cells hold digits or
// "*" (nothing); the type cells "SRSN", "SRSW" or "SYS".
#pragma once

#include <array>
#include <string>
#include <vector>

#include "morv/sampling/sampling.h"
#include "morv/simple/small_population.h"

namespace morv {

inline constexpr int kQuickSettingCells = 17;
inline constexpr int kNumberOfSamplesCell = 17;
inline constexpr int kSelectCell = 18;
inline constexpr int kLastGridCell = 29;

// Cells 1..17; index 0 = cell 1.
using QuickCells = std::array<std::string, kQuickSettingCells>;

enum class QuickField { kVariable, kType, kSize, kMissingCase, kNumberOfSamples, kCommand };
QuickField QuickFieldOf(int cell);
// The most characters a cell holds: 1, 2, 2 and 4 for variable, size, missing case and
// the number of samples; 0 for the cells that are not typed.
int QuickCellMaxLength(int cell);

// The grid as the conditions stand: 0 is "*", a type of 0 becomes "SRSN" (in the
// condition too), cell 17 is the number of samples.
QuickCells QuickCellsOf(ExperimentState& experiment);

// The keys that change a cell's text. Each returns false when the key does nothing on
// that cell; the grid then beeps, except after a digit on a cell that takes none.
// A digit replaces "*" or is appended, dropping the first character beyond the maximum.
bool TypeQuickDigit(QuickCells& cells, int cell, char digit);
// Backspace, Del: the last character goes; a single one leaves "*".
bool DeleteQuickChar(QuickCells& cells, int cell);
// "*": the typed cell becomes empty.
bool ClearQuickCell(QuickCells& cells, int cell);
// Space on a type cell: "SRSN", "SRSW", "SYS", "SRSN", ...
bool CycleQuickType(QuickCells& cells, int cell);

enum class GridMove { kUp, kDown, kLeft, kRight, kTab };
// The cursor's next cell 1..29.
int MoveQuickCursor(int cell, GridMove move);

// Reads the grid into the conditions and the number of samples. Rows are read in
// order; after the first error only the variable cells are still read. The cell
// reported is the first error's, replaced by any later variable-cell error and last by
// an error of cell 17. The size and missing-case cells of an inactive condition become
// "*" (listed in `cleared`, for redrawing). With no error and no variable at all the
// error is at "Select".
struct QuickValidation {
  bool ok = false;
  int error_cell = 0;        // 1..18 when not ok
  std::string message;       // empty for cell 17, which has none
  std::vector<int> cleared;  // cells set to "*"
};
QuickValidation ValidateQuickExperiment(QuickCells& cells, const SmallPopulation& population,
                                        ExperimentState& experiment);

}  // namespace morv

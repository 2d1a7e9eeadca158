/*
 * Holds the settings of the four conditions as editable text and turns them back into a checked
 * design. QuickCellsOf fills the cells from the experiment state, the key functions change one
 * cell at a time, and ValidateQuickExperiment parses the cells, passes them with the population's
 * limits to ValidateDesign and maps the answer to a cell number. QuickFieldOf decides what a cell
 * number means, and the key functions ask it before they touch the array, so the command cells
 * never index the 17 texts. Typing limits only a text's length; its value is judged at validation.
 */
#include "morv/simple/quick_settings.h"

#include "morv/db/records.h"
#include "morv/sampling/design.h"
#include "morv/simple/simple_texts.h"

namespace morv {
namespace {

// Also false for numbers outside the grid, since QuickFieldOf answers kCommand for them.
bool IsTyped(int cell) {
  const QuickField field = QuickFieldOf(cell);
  return field != QuickField::kType && field != QuickField::kCommand;
}

// Valid for cells 1..17 only; there is no bounds check, so callers rule out the command cells
// first.
std::string& CellText(QuickCells& cells, int cell) {
  return cells[cell - 1];
}

std::string NumberText(int32_t n) {
  return n == 0 ? std::string(kEmptySetting) : std::to_string(n);
}

// A typed cell's number: "*" is 0; anything but digits is no number (-1).
int64_t NumberOf(const std::string& text) {
  if (text == kEmptySetting) return 0;
  // Four digits is the longest typed cell, so a value stays at or below 9999 and cannot overflow.
  if (text.empty() || text.size() > 4) return -1;
  int64_t value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return -1;
    value = value * 10 + (ch - '0');
  }
  return value;
}

// The workbench's limits: V1..V4 of the small population, SRSN at most its present
// values, SYS any size (the run sets it), a missing case 1..12.
DesignLimits WorkbenchLimits(const SmallPopulation& population) {
  // `active` and `n` are derived fields, so ComputeParameters must have run on the current values
  // before this.
  DesignLimits limits;
  limits.highest_variable = kSmallVariables;
  for (int v = 1; v <= kSmallVariables; ++v) {
    limits.active[v - 1] = population.Record(v).active;
    limits.present[v - 1] = population.Record(v).n;
  }
  limits.systematic_size_free = true;
  limits.missing_cases = true;
  limits.largest_missing_case = kSmallCases;
  limits.no_variable_message = std::string(kMustSpecifySmallVariable);
  return limits;  // cell 17 has no message
}

// The cell of a refused design's answer.
int QuickCell(const DesignCheck& check) {
  // Condition 3 with a refused size gives 4 * 2 + 3 = cell 11. The last two cases do not use the
  // condition number.
  const int base = 4 * (check.condition - 1);
  switch (check.field) {
    case DesignField::kVariable:
      return base + 1;
    case DesignField::kType:
      return base + 2;
    case DesignField::kSize:
      return base + 3;
    case DesignField::kMissingCase:
      return base + 4;
    case DesignField::kNumberOfSamples:
      return kNumberOfSamplesCell;
    case DesignField::kNoCondition:
      return kSelectCell;
  }
  return kSelectCell;
}

}  // namespace

QuickField QuickFieldOf(int cell) {
  // Must come before the modulo: (17 - 1) % 4 is 0, which would make cell 17 a variable cell.
  if (cell == kNumberOfSamplesCell) return QuickField::kNumberOfSamples;
  if (cell < 1 || cell > kNumberOfSamplesCell) return QuickField::kCommand;
  switch ((cell - 1) % 4) {
    case 0:
      return QuickField::kVariable;
    case 1:
      return QuickField::kType;
    case 2:
      return QuickField::kSize;
    default:
      return QuickField::kMissingCase;
  }
}

int QuickCellMaxLength(int cell) {
  switch (QuickFieldOf(cell)) {
    case QuickField::kVariable:
      return 1;
    case QuickField::kSize:
    case QuickField::kMissingCase:
      return 2;
    case QuickField::kNumberOfSamples:
      return 4;
    default:
      return 0;
  }
}

QuickCells QuickCellsOf(ExperimentState& experiment) {
  QuickCells cells;
  for (int r = 1; r <= kConditionCount; ++r) {
    ConditionRecord& c = experiment.conditions[r - 1];
    // Written back to the condition, not just shown, so the state and the grid name the same type.
    if (c.sampling_type == kNoSampling) c.sampling_type = kSrsWithout;
    const int base = 4 * (r - 1);
    CellText(cells, base + 1) = NumberText(c.variable);
    CellText(cells, base + 2) = SamplingTypeName(c.sampling_type);
    CellText(cells, base + 3) = NumberText(c.sample_size);
    CellText(cells, base + 4) = NumberText(c.missing_case);
  }
  CellText(cells, kNumberOfSamplesCell) = NumberText(experiment.number_of_samples);
  return cells;
}

bool TypeQuickDigit(QuickCells& cells, int cell, char digit) {
  if (!IsTyped(cell)) return false;
  std::string& text = CellText(cells, cell);
  if (text == kEmptySetting) {
    text = std::string(1, digit);
  } else {
    // A full cell shifts left: in a size cell "12" and then 3 gives "123", cut to "23". In a
    // variable cell the new digit simply replaces the old one.
    text += digit;
  }
  if (static_cast<int>(text.size()) > QuickCellMaxLength(cell)) text.erase(0, 1);
  return true;
}

bool DeleteQuickChar(QuickCells& cells, int cell) {
  if (!IsTyped(cell)) return false;
  std::string& text = CellText(cells, cell);
  if (text == kEmptySetting) return false;
  // The text has at least one character here, because the key functions put "*" in place of an
  // empty text; pop_back on an empty string is undefined.
  text.pop_back();
  if (text.empty()) text = kEmptySetting;
  return true;
}

bool ClearQuickCell(QuickCells& cells, int cell) {
  if (!IsTyped(cell)) return false;
  CellText(cells, cell) = kEmptySetting;
  return true;
}

bool CycleQuickType(QuickCells& cells, int cell) {
  if (QuickFieldOf(cell) != QuickField::kType) return false;
  std::string& text = CellText(cells, cell);
  text = SamplingTypeName(NextSamplingType(ParseSamplingType(text)));
  return true;
}

// Cells 1..16 lie in four rows of four, 17 stands alone below them, and 18..29 form three command
// columns of four. Up and Down run through the settings column by column, then 17 and the
// commands, and wrap between 29 and 1. Left and Right wrap within a row that joins settings and
// commands.
int MoveQuickCursor(int c, GridMove move) {
  switch (move) {
    case GridMove::kUp:
      if (c >= 17) return c - 1;
      // Up undoes Down: 3 goes up to 14, and 14 goes down to 3.
      if (c >= 5) return c - 4;
      if (c >= 2) return c + 11;  // the bottom of the previous column
      return kLastGridCell;
    case GridMove::kDown:
      if (c <= 12) return c + 4;
      if (c <= 15) return c - 11;  // the top of the next column
      if (c <= 28) return c + 1;
      return 1;
    case GridMove::kLeft:
      if (c <= 16 && c % 4 == 1) return 26 + (c - 1) / 4;  // first column: to "C1".."C4"
      if (c == 17) return 15;
      // Command rows 18..21 meet the last cell of setting rows 1..4: 19 goes to 8, and Right from
      // 8 returns to 19.
      if (c >= 18 && c <= 21) return 4 * (c - 17);
      if (c >= 22) return c - 4;
      return c - 1;
    case GridMove::kRight:
      if (c == 4 || c == 8 || c == 12) return 18 + (c / 4 - 1);
      // Cell 17 shares the last command row with 16, so both go to "C1"'s column neighbour at 21;
      // Left from 21 leads back to 16, not 17.
      if (c == 16 || c == 17) return 21;
      if (c >= 18 && c <= 25) return c + 4;
      if (c >= 26) return 4 * (c - 26) + 1;
      return c + 1;
    case GridMove::kTab:
      return c <= kNumberOfSamplesCell ? kSelectCell : 1;
  }
  return c;
}

QuickValidation ValidateQuickExperiment(QuickCells& cells, const SmallPopulation& population,
                                        ExperimentState& experiment) {
  // The whole grid is read before anything is cleared. An unreadable cell goes into the design as
  // -1 and an empty one as 0, so ValidateDesign can tell them apart.
  ExperimentDesign design;
  for (int r = 1; r <= kConditionCount; ++r) {
    const int base = 4 * (r - 1);
    ConditionDesign& condition = design.conditions[r - 1];
    condition.variable = NumberOf(CellText(cells, base + 1));
    condition.sampling_type = ParseSamplingType(CellText(cells, base + 2));
    condition.sample_size = NumberOf(CellText(cells, base + 3));
    condition.missing_case = NumberOf(CellText(cells, base + 4));
  }
  design.number_of_samples = NumberOf(CellText(cells, kNumberOfSamplesCell));
  const DesignCheck check = ValidateDesign(design, WorkbenchLimits(population), experiment);

  QuickValidation result;
  // Runs for a refused design as well, so cells may change even when `ok` is false.
  for (int r = 1; r <= kConditionCount; ++r) {
    if (!check.cleared[r - 1]) continue;
    // The size and missing-case cells of row r: 7 and 8 for row 2. Only those not already "*" are
    // listed, which spares needless redrawing.
    for (int cell : {4 * r - 1, 4 * r}) {
      if (CellText(cells, cell) != kEmptySetting) {
        CellText(cells, cell) = kEmptySetting;
        result.cleared.push_back(cell);
      }
    }
  }
  result.ok = check.ok;
  result.error_cell = check.ok ? 0 : QuickCell(check);
  result.message = check.message;
  return result;
}

}  // namespace morv

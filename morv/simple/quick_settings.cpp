/*
 * Keeps the texts of the settings grid and turns them into condition records. QuickCellsOf writes
 * the records out as texts, the editing functions change one text at a time and return whether
 * they accepted the key, and ValidateQuickExperiment parses everything back. Cells are numbered
 * from 1: four per condition, then the number of samples, then the commands, and QuickFieldOf maps
 * a number to its kind for the other functions. An unset number is held as kEmptySetting rather
 * than as an empty text.
 */
#include "morv/simple/quick_settings.h"

#include "morv/db/records.h"
#include "morv/simple/simple_texts.h"

namespace morv {
namespace {

// CycleQuickType steps by adding 1 to a code, so the three codes have to be consecutive in this
// order.
constexpr std::array<uint8_t, 3> kTypeCycle = {kSrsWithout, kSrsWith, kSystematic};

bool IsTyped(int cell) {
  const QuickField field = QuickFieldOf(cell);
  return field != QuickField::kType && field != QuickField::kCommand;
}

std::string& CellText(QuickCells& cells, int cell) {
  return cells[cell - 1];
}

std::string NumberText(int32_t n) {
  return n == 0 ? std::string(kEmptySetting) : std::to_string(n);
}

// A typed cell's number: "*" is 0; anything but digits is no number.
struct CellNumber {
  bool valid = false;
  int32_t value = 0;
};
CellNumber NumberOf(const std::string& text) {
  if (text == kEmptySetting) return {true, 0};
  // Four digits at most keep the value within 9999, which fits the int16_t number of samples.
  if (text.empty() || text.size() > 4) return {};
  int32_t value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return {};
    value = value * 10 + (ch - '0');
  }
  return {true, value};
}

uint8_t TypeOf(const std::string& text) {
  for (uint8_t type : kTypeCycle) {
    if (SamplingTypeName(type) == text) return type;
  }
  return kNoSampling;
}

std::string MessageFor(int cell) {
  if (cell == kSelectCell) return std::string(kMustSpecifySmallVariable);
  switch (QuickFieldOf(cell)) {
    case QuickField::kVariable:
      return std::string(kWorkbenchVariableNotActive);
    case QuickField::kType:
      return std::string(kMustSpecifyType);
    case QuickField::kSize:
      return std::string(kWorkbenchSizeIncorrect);
    case QuickField::kMissingCase:
      return std::string(kMissingCaseIncorrect);
    default:
      return "";
  }
}

bool SizeAllowed(uint8_t type, const CellNumber& size, int present) {
  switch (type) {
    case kSrsWithout:
      return size.valid && size.value >= 1 && size.value <= kSmallCases && size.value <= present;
    case kSrsWith:
      // Values can be drawn again, so the size may exceed the number present.
      return size.valid && size.value >= 1;
    default:
      return true;  // systematic: the run puts the number of systematic samples here
  }
}

bool MissingCaseAllowed(uint8_t type, int32_t size, const CellNumber& missing, int present) {
  if (!missing.valid || missing.value > kSmallCases) return false;
  if (missing.value == 0) return true;
  if (present == 1) return false;
  // Without replacement the rest must still cover the sample: with 12 values present, size 11
  // allows a missing case and size 12 does not.
  return type == kSrsWith || size <= present - 1;
}

}  // namespace

QuickField QuickFieldOf(int cell) {
  // Cell 17 needs its own test, since (17 - 1) % 4 is 0 and would make it a variable. Cell 7 gives
  // 2, the size of condition 2.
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
    // Gives the row a type name that TypeOf can read back, so an unset type does not fail the
    // check.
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
    text += digit;
  }
  // A full cell drops its first digit: "12" and then 3 becomes "23", and a variable's single digit
  // is simply replaced.
  if (static_cast<int>(text.size()) > QuickCellMaxLength(cell)) text.erase(0, 1);
  return true;
}

bool DeleteQuickChar(QuickCells& cells, int cell) {
  if (!IsTyped(cell)) return false;
  std::string& text = CellText(cells, cell);
  if (text == kEmptySetting) return false;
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
  const uint8_t type = TypeOf(text);
  text =
      SamplingTypeName(type == kSystematic ? uint8_t{kSrsWithout} : static_cast<uint8_t>(type + 1));
  return true;
}

// Commands 18 to 29 stand in three columns of four to the right of the settings. Down runs through
// the settings column by column, then cell 17 and the commands, and back to 1; Up is the exact
// reverse. For example, Down from 13 goes to 2 and Up from 2 goes to 13.
int MoveQuickCursor(int c, GridMove move) {
  switch (move) {
    case GridMove::kUp:
      if (c >= 17) return c - 1;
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
      if (c >= 18 && c <= 21) return 4 * (c - 17);
      if (c >= 22) return c - 4;
      return c - 1;
    case GridMove::kRight:
      if (c == 4 || c == 8 || c == 12) return 18 + (c / 4 - 1);
      if (c == 16 || c == 17) return 21;
      if (c >= 18 && c <= 25) return c + 4;
      if (c >= 26) return 4 * (c - 26) + 1;
      return c + 1;
    case GridMove::kTab:
      return c <= kNumberOfSamplesCell ? kSelectCell : 1;
  }
  return c;
}

// Writes into the experiment even when it fails, so a caller that needs the old settings passes a
// copy. One cell is reported: an unknown variable in a later row replaces an earlier error, and a
// bad number of samples replaces them all.
QuickValidation ValidateQuickExperiment(QuickCells& cells, const SmallPopulation& population,
                                        ExperimentState& experiment) {
  QuickValidation result;
  int error = 0;
  bool any_variable = false;
  for (int r = 1; r <= kConditionCount; ++r) {
    ConditionRecord& c = experiment.conditions[r - 1];
    const int base = 4 * (r - 1);

    const CellNumber variable = NumberOf(CellText(cells, base + 1));
    // 0 is accepted and leaves the condition inactive; testing it first keeps Record from being
    // asked for record 0.
    const bool known = variable.valid && variable.value <= kSmallVariables &&
                       (variable.value == 0 || population.Record(variable.value).active);
    c.variable = known ? static_cast<uint8_t>(variable.value) : 0;
    c.active = c.variable != 0 ? 1 : 0;
    any_variable = any_variable || c.active;
    if (!known) error = base + 1;
    // After an error, later rows still set their variable and active flag but nothing else.
    if (error != 0) continue;

    const uint8_t type = TypeOf(CellText(cells, base + 2));
    if (type == kNoSampling) {
      error = base + 2;
      continue;
    }
    c.sampling_type = type;

    if (!c.active) {
      for (int cell : {base + 3, base + 4}) {
        if (CellText(cells, cell) != kEmptySetting) {
          CellText(cells, cell) = kEmptySetting;
          result.cleared.push_back(cell);
        }
      }
      c.sample_size = 0;
      c.missing_case = 0;
      continue;
    }

    const int present = population.Record(c.variable).n;
    const CellNumber size = NumberOf(CellText(cells, base + 3));
    if (!SizeAllowed(type, size, present)) {
      c.sample_size = 0;
      error = base + 3;
      continue;
    }
    // Only systematic sampling gets here with an unreadable size, and the run replaces that size
    // anyway.
    c.sample_size = size.valid ? size.value : 0;

    const CellNumber missing = NumberOf(CellText(cells, base + 4));
    if (!MissingCaseAllowed(type, c.sample_size, missing, present)) {
      c.missing_case = 0;
      error = base + 4;
      continue;
    }
    c.missing_case = static_cast<uint8_t>(missing.value);
  }

  const CellNumber samples = NumberOf(CellText(cells, kNumberOfSamplesCell));
  if (samples.valid && samples.value != 0) {
    experiment.number_of_samples = static_cast<int16_t>(samples.value);
  } else {
    error = kNumberOfSamplesCell;
  }
  // Four empty rows are each valid on their own, so this is caught only here and reported at
  // Select.
  if (error == 0 && !any_variable) error = kSelectCell;

  result.ok = error == 0;
  result.error_cell = error;
  if (!result.ok) result.message = MessageFor(error);
  return result;
}

}  // namespace morv

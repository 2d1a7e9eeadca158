/*
 * Translates between the form's 13 text cells and the engine's design, in both directions.
 * FormCellsOf fills the form from a state; ValidateForm reads the cells back through FormDesign,
 * lets ValidateDesign judge them and turns its answer into a field for the cursor.
 */
#include "morv/experiment_screen/form_design.h"

#include <cctype>

namespace morv {

namespace {

// Does not reject bad text itself: -1 is passed on for the design check to judge. "007" reads as
// 7.
int64_t CellValue(const std::string& cell) {
  if (cell == "*" || cell.empty()) return 0;
  // Nine digits at most, so the sum cannot overflow.
  if (cell.size() > 9) return -1;
  int64_t value = 0;
  for (char ch : cell) {
    if (!std::isdigit(static_cast<unsigned char>(ch))) return -1;
    value = value * 10 + (ch - '0');
  }
  return value;
}

std::string NumberCell(int64_t value) {
  return value == 0 ? std::string("*") : std::to_string(value);
}

}  // namespace

FormCells FormCellsOf(const ExperimentState& state) {
  const ExperimentDesign design = DesignOf(state);
  FormCells cells;
  for (int c = 0; c < kConditionCount; ++c) {
    const ConditionDesign& condition = design.conditions[c];
    // Indexes are one less than cell numbers: condition 2 (c = 1) fills indexes 3, 4 and 5, which
    // are cells 4 to 6.
    cells[3 * c] = NumberCell(condition.variable);
    const uint8_t type =
        condition.sampling_type == kNoSampling ? uint8_t{kSrsWithout} : condition.sampling_type;
    cells[3 * c + 1] = SamplingTypeName(type);
    cells[3 * c + 2] = NumberCell(condition.sample_size);
  }
  cells[12] = NumberCell(design.number_of_samples);
  return cells;
}

ExperimentDesign FormDesign(const FormCells& cells) {
  ExperimentDesign design;
  for (int c = 0; c < kConditionCount; ++c) {
    ConditionDesign& condition = design.conditions[c];
    condition.variable = CellValue(cells[3 * c]);
    const SamplingType type = ParseSamplingType(cells[3 * c + 1]);
    condition.sampling_type = type == kNoSampling ? uint8_t{kSrsWithout} : uint8_t{type};
    condition.sample_size = CellValue(cells[3 * c + 2]);
  }
  design.number_of_samples = CellValue(cells[12]);
  return design;
}

// Conditions count from 1 here: the type of condition 2 is field 3 * 2 - 1 = 5.
int FormField(const DesignCheck& check) {
  const int c = check.condition;
  switch (check.field) {
    case DesignField::kVariable:
      return 3 * c - 2;
    case DesignField::kType:
      return 3 * c - 1;
    case DesignField::kSize:
    case DesignField::kMissingCase:  // the form has no such column
      return 3 * c;
    case DesignField::kNumberOfSamples:
      return 13;
    case DesignField::kNoCondition:
      return 14;
  }
  return 14;
}

FormValidation ValidateForm(FormCells& cells, const VariableTable& variables,
                            ExperimentState& state) {
  ExperimentDesign design = FormDesign(cells);
  const DesignCheck check = ValidateDesign(design, ExperimentLimits(variables), state);
  for (int c = 0; c < kConditionCount; ++c) {
    // `cleared` counts from 0, so entry 1 empties index 5, the size of condition 2.
    if (check.cleared[c]) cells[3 * c + 2] = "*";
  }
  FormValidation result;
  result.ok = check.ok;
  result.error_field = check.ok ? 14 : FormField(check);
  result.message = check.message;
  return result;
}

}  // namespace morv

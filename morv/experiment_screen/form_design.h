// The experiment form's 13 typed cells and the engine's design: for condition c (1..4)
// the variable is cell 3c - 2, the type 3c - 1 ("SRSN", "SRSW", "SYS"), the size 3c;
// cell 13 is the number of samples, and the answer "no condition" is field 14 ("Select").
#pragma once

#include <array>
#include <string>

#include "morv/db/records.h"
#include "morv/sampling/design.h"
#include "morv/sampling/sampling.h"

namespace morv {

// Digits or "*" (nothing); index 0 = cell 1.
using FormCells = std::array<std::string, 13>;

// The form's cells for the state's designs: a variable or size of 0 is "*", a type of 0
// shows as "SRSN", a number of samples of 0 is "*".
FormCells FormCellsOf(const ExperimentState& state);

// The cells read as a design: "*" is 0, digits their value, any other text -1; a type
// that is no name reads as "SRSN", the form's default.
ExperimentDesign FormDesign(const FormCells& cells);

// The field (1..14) of a refused design's answer.
int FormField(const DesignCheck& check);

struct FormValidation {
  bool ok = false;
  int error_field = 14;  // the field to put the cursor on: 1..13, or 14 ("Select")
  std::string message;   // empty when ok
};

// Checks the form as the experiment screen does (ValidateDesign with the population's
// limits); the size cell of an unused row becomes "*".
FormValidation ValidateForm(FormCells& cells, const VariableTable& variables,
                            ExperimentState& state);

}  // namespace morv

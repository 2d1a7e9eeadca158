// Area 1's list of a population's variables: the title with the population's number, the
// row numbers 1..17 and the names of the variables that hold values.
#pragma once

#include "morv/db/records.h"
#include "morv/ui/ui.h"

namespace morv {

// Draws area 1's box and the list of `variables` of population `population`.
void DrawVariableNames(Ui& ui, int population, const VariableTable& variables);

}  // namespace morv

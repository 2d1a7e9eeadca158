// New names for a population and for a variable (the lists' F8, morvdb rename).
#pragma once

#include <string>

#include "morv/db/db_files.h"

namespace morv {

enum class RenameOutcome {
  kRenamed,
  kEmptySlot,  // no population there, or the variable has no values
  kNotSaved,   // the list or variable file could not be written
};

// Gives the population of `slot` (1..17) a new name (code page 437, at most 22
// characters), in its record as it is on disk now. The caller holds the DatabaseLock.
RenameOutcome RenamePopulation(const DbContext& ctx, int slot, const std::string& name);

// The same for variable `variable` (1..17) of a population.
RenameOutcome RenameVariable(const DbContext& ctx, int population, int variable,
                             const std::string& name);

}  // namespace morv

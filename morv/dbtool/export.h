// morvdb export: a population's values with their names as delimited text, for a
// spreadsheet or for another import (which gives back the same values and names).
#pragma once

#include <ostream>
#include <string>

#include "morv/db/database.h"

namespace morv::dbtool {

// Writes the population of `slot` (occupied) to `out`: its variables' names (UTF-8) on
// the first line, then one line per case, a missing value as an empty field, a value as
// the shortest text that reads back as the same 4-byte real.
ValueFileState ExportPopulation(const DbContext& ctx, int slot, const PopulationRecord& population,
                                char delimiter, std::ostream& out);

}  // namespace morv::dbtool

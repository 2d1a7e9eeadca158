// A population's value file read case by case, missing values included (for an export).
#pragma once

#include <functional>
#include <span>

#include "morv/db/database.h"

namespace morv {

// Calls take(values) for each case of the value file of `population`, in file order, with
// its `variable_count` values (MissingValue where one is missing). Damaged when the file is
// not an ordinary file or does not hold whole cases.
ValueFileState ReadCases(const DbContext& ctx, int population, int variable_count,
                         const std::function<void(std::span<const float> values)>& take);

}  // namespace morv

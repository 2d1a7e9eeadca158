// Deleting a population with all its files, or one saved experiment. The questions
// ("Confirm Deletion Of ...") belong to the screens; these do the work after a YES.
#pragma once

#include <string>

#include "morv/db/db_files.h"

namespace morv {

enum class DeleteOutcome {
  kDeleted,
  kEmptySlot,             // nothing there: nothing happens
  kPopulation1Protected,  // "You may not delete Population 1!"
  kRecordNotSaved,        // the list or experiment file could not be written
  kFilesLeft,             // the record is freed, but some file could not be erased
};

inline constexpr char kMayNotDeletePopulation1[] = "You may not delete Population 1!";

// Frees the population's list record (30 zero bytes) and erases every file *.Pnn.
// Population 1 only when the context allows it. The caller makes the freed slot its
// current population.
DeleteOutcome DeletePopulation(const DbContext& ctx, int slot);

// Frees experiment slot ee of the population (49 zero bytes), erases EXPUEee.Pnn and
// lowers the population's experiment count by one.
DeleteOutcome DeleteExperiment(const DbContext& ctx, int population, int experiment);

}  // namespace morv

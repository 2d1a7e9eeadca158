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
  kRecordNotSaved,        // the change could not be made: every file is as it was
  kFilesLeft,             // the record is freed, but some file could not be erased
};

inline constexpr char kMayNotDeletePopulation1[] = "You may not delete Population 1!";

// Frees the population's list record (30 zero bytes) and erases every file *.Pnn, as one
// change (db_change.h). Population 1 only when the context allows it. The caller makes
// the freed slot its current population.
DeleteOutcome DeletePopulation(const DbContext& ctx, int slot);

// Frees experiment slot ee of the population (49 zero bytes), erases EXPUEee.Pnn and
// lowers the population's experiment count by one, as one change.
DeleteOutcome DeleteExperiment(const DbContext& ctx, int population, int experiment);

enum class ClearOutcome {
  kCleared,
  kNothingToClear,  // the slot is free and has no files
  kListed,          // the list holds a population there: that is a deletion
  kNotChanged,      // the change could not be made: every file is as it was
  kFolderLeft,      // the rest was erased, but a folder has a slot file's name
};
// Clears a slot that the list calls free but that still holds files (*.Pnn) no list
// knows, as a database from before its changes were journalled can have: the files are
// erased and a leftover record zeroed, as one change. `files_removed` tells how many.
// Pipes and links under such names go too (the names only); a folder is never erased.
ClearOutcome ClearSlot(const DbContext& ctx, int slot, int& files_removed);

}  // namespace morv

// The questions, entries and messages around adding and deleting: the "Path: " entry
// with its checks, the import with its progress and failure messages, and the
// confirmations before a deletion. The work itself is morv/db's.
#pragma once

#include <functional>
#include <string>

#include "morv/db/db_files.h"
#include "morv/ui/ui.h"

namespace morv {

// The longest path the entry takes, and how many of its characters the box shows.
inline constexpr int kMaxPathLength = 255;
inline constexpr int kShownPathLength = 35;

// What is wrong with a typed path as a data file, or nothing.
enum class PathProblem { kNone, kMissing, kDirectory, kNotRegular, kUnreadable };
PathProblem CheckDataPath(const std::string& path);

// Takes the database's lock for one change; when another program holds it, or it cannot
// be had, says so and gives false.
bool LockForChange(Ui& ui, const DbContext& db, DatabaseLock& lock);

// Runs one save (a new name) under the lock; false when the lock or the save failed.
bool SaveUnderLock(Ui& ui, const DbContext& db, const std::function<bool()>& save);

// The slot a new population would go to: `slot` itself when it is free, or with slot 0
// the lowest free one. A slot whose files are still on disk is never taken. 0 when there
// is none; the reason has then been shown.
int SlotForNewPopulation(Ui& ui, const DbContext& db, int slot);

// Asks, reads the path and imports into `slot` (0: the lowest free slot). Returns the
// slot the population went to, 0 when none was added (the caller makes it current and
// redraws the list).
int AddPopulationDialog(Ui& ui, const DbContext& db, int slot);

// Asks and deletes the population of the slot; true when its record was freed (the
// caller makes the slot current and redraws the list). Nothing happens on a slot
// without a name.
bool DeletePopulationDialog(Ui& ui, const DbContext& db, int slot, const std::string& name);

// Asks and deletes experiment slot `slot` of the population; true when it was deleted.
// Nothing happens on a slot without samples.
bool DeleteExperimentDialog(Ui& ui, const DbContext& db, int population, int slot, int samples);

}  // namespace morv

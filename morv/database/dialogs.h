// The questions, entries and messages around adding and deleting: the "Path: " entry
// with its checks, the import with its progress and failure messages, and the
// confirmations before a deletion. The work itself is morv/db's.
#pragma once

#include <string>

#include "morv/db/db_files.h"

namespace morv {

// The longest path the entry takes, and how many of its characters the box shows.
inline constexpr int kMaxPathLength = 255;
inline constexpr int kShownPathLength = 35;

// What is wrong with a typed path as a data file, or nothing.
enum class PathProblem { kNone, kMissing, kDirectory, kNotRegular, kUnreadable };
PathProblem CheckDataPath(const std::string& path);

// Asks, reads the path and imports into the free slot; true when the population was
// added (the caller makes it current and redraws the list).
bool AddPopulationDialog(const DbContext& db, int slot);

// Asks and deletes the population of the slot; true when its record was freed (the
// caller makes the slot current and redraws the list). Nothing happens on a slot
// without a name.
bool DeletePopulationDialog(const DbContext& db, int slot, const std::string& name);

// Asks and deletes experiment slot `slot` of the population; true when it was deleted.
// Nothing happens on a slot without samples.
bool DeleteExperimentDialog(const DbContext& db, int population, int slot, int samples);

}  // namespace morv

/*
 * Each rename loads the whole table from disk, changes one name and writes just that record back,
 * so its other fields keep what the disk held. Without the caller's lock, a change made between
 * load and save could be overwritten.
 */
#include "morv/db/renaming.h"

#include "morv/db/database.h"

namespace morv {

RenameOutcome RenamePopulation(const DbContext& ctx, int slot, const std::string& name) {
  if (slot < 1 || slot > kSlots) return RenameOutcome::kEmptySlot;
  PopulationTable now{};
  LoadPopulationList(ctx, now);
  // The table starts zeroed, so a slot that the load leaves untouched also counts as empty.
  if (now[slot - 1].cases == 0) return RenameOutcome::kEmptySlot;
  now[slot - 1].name = name;
  return SavePopulationRecord(ctx, slot, now[slot - 1]) ? RenameOutcome::kRenamed
                                                        : RenameOutcome::kNotSaved;
}

RenameOutcome RenameVariable(const DbContext& ctx, int population, int variable,
                             const std::string& name) {
  if (population < 1 || population > kSlots || variable < 1 || variable > kSlots) {
    return RenameOutcome::kEmptySlot;
  }
  VariableTable now{};
  LoadVariables(ctx, population, now);
  if (now[variable - 1].count == 0) return RenameOutcome::kEmptySlot;
  now[variable - 1].name = name;
  return SaveVariableRecord(ctx, population, variable, now[variable - 1])
             ? RenameOutcome::kRenamed
             : RenameOutcome::kNotSaved;
}

}  // namespace morv

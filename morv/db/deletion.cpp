/*
 * Deletes by overwriting the record with a blank one and then erasing the files that match a DOS
 * pattern. Slot numbers start at 1 and tables at 0, hence the subtractions. A failed record write
 * returns before any file is touched.
 */
#include "morv/db/deletion.h"

#include "morv/base/numbers.h"
#include "morv/db/database.h"

namespace morv {

DeleteOutcome DeletePopulation(const DbContext& ctx, int slot) {
  if (slot < 1 || slot > kSlots) return DeleteOutcome::kEmptySlot;
  PopulationTable list{};
  LoadPopulationList(ctx, list);
  if (list[slot - 1].name.empty()) return DeleteOutcome::kEmptySlot;
  if (slot == 1 && !ctx.allow_remove_population1) return DeleteOutcome::kPopulation1Protected;
  // The record goes first: a population whose files are half erased is never listed.
  if (!SavePopulationRecord(ctx, slot, PopulationRecord{})) return DeleteOutcome::kRecordNotSaved;
  if (!DeleteMatchingFiles(ctx, "*.P" + TwoDigits(static_cast<uint8_t>(slot)))) {
    return DeleteOutcome::kFilesLeft;
  }
  return DeleteOutcome::kDeleted;
}

DeleteOutcome DeleteExperiment(const DbContext& ctx, int population, int experiment) {
  if (population < 1 || population > kSlots || experiment < 1 || experiment > kSlots) {
    return DeleteOutcome::kEmptySlot;
  }
  ExperimentTable experiments{};
  LoadExperiments(ctx, population, experiments);
  if (experiments[experiment - 1].samples == 0) return DeleteOutcome::kEmptySlot;
  if (!SaveExperimentRecord(ctx, population, experiment, ExperimentRecord{})) {
    return DeleteOutcome::kRecordNotSaved;
  }
  // The name contains no wildcard, so experiment 3 of population 1 erases just EXPUE03.P01, in
  // whatever case it is spelled.
  bool erased = DeleteMatchingFiles(ctx, ConditionFileName(experiment, population));
  PopulationTable list{};
  LoadPopulationList(ctx, list);
  PopulationRecord& record = list[population - 1];
  // The test keeps a count that is already 0 from being lowered further.
  if (record.univariate_experiments > 0) --record.univariate_experiments;
  SavePopulationRecord(ctx, population, record);
  return erased ? DeleteOutcome::kDeleted : DeleteOutcome::kFilesLeft;
}

}  // namespace morv

/*
 * Frees slots of the database by blanking records in a loaded table, staging the whole table again
 * and queuing the matching files for removal. Each function makes its checks before it creates a
 * DatabaseChange, and the real files are touched only by Commit. No function here acquires the
 * DatabaseLock itself; it is meant to be held across the whole change.
 */
#include "morv/db/deletion.h"

#include <filesystem>

#include "morv/base/numbers.h"
#include "morv/db/byte_io.h"
#include "morv/db/database.h"
#include "morv/db/db_change.h"
#include "morv/dos/dos_files.h"

namespace morv {

namespace {

// Free records are written too, because a record's position is its slot number: slot 3 is always
// the third record.
template <typename Table>
std::vector<uint8_t> EncodeTable(const Table& table) {
  ByteWriter out;
  for (const auto& record : table) Encode(record, out);
  return out.Take();
}

std::string SlotPattern(int slot) {
  return "*.P" + TwoDigits(static_cast<uint8_t>(slot));
}

}  // namespace

DeleteOutcome DeletePopulation(const DbContext& ctx, int slot) {
  if (slot < 1 || slot > kSlots) return DeleteOutcome::kEmptySlot;
  PopulationTable list{};
  // The list file is rewritten whole, so going on without a loaded list would blank the other
  // populations' records.
  if (!LoadPopulationList(ctx, list)) return DeleteOutcome::kRecordNotSaved;
  if (list[slot - 1].name.empty()) return DeleteOutcome::kEmptySlot;
  if (slot == 1 && !ctx.allow_remove_population1) return DeleteOutcome::kPopulation1Protected;
  // One change: the record goes first, so a population whose files are half erased is
  // never listed, and a kill between the two is finished by the next change.
  list[slot - 1] = PopulationRecord{};
  DatabaseChange change(ctx);
  if (!change.Stage(PathOf(ctx, ListFileName(ctx)), EncodeTable(list))) {
    return DeleteOutcome::kRecordNotSaved;
  }
  // The pattern takes in condition files as well: slot 3 matches both DATA.P03 and EXPUE07.P03.
  for (const std::string& name : FindMatchingFiles(ctx.work_dir, SlotPattern(slot))) {
    change.Remove(ctx.work_dir + name);
  }
  return change.Commit() ? DeleteOutcome::kDeleted : DeleteOutcome::kRecordNotSaved;
}

DeleteOutcome DeleteExperiment(const DbContext& ctx, int population, int experiment) {
  if (population < 1 || population > kSlots || experiment < 1 || experiment > kSlots) {
    return DeleteOutcome::kEmptySlot;
  }
  ExperimentTable experiments{};
  LoadExperiments(ctx, population, experiments);
  if (experiments[experiment - 1].samples == 0) return DeleteOutcome::kEmptySlot;
  PopulationTable list{};
  if (!LoadPopulationList(ctx, list)) return DeleteOutcome::kRecordNotSaved;
  experiments[experiment - 1] = ExperimentRecord{};
  PopulationRecord& record = list[population - 1];
  // The guard keeps a count that is already 0 from being lowered further.
  if (record.univariate_experiments > 0) --record.univariate_experiments;
  // The record, the condition file and the count change together.
  DatabaseChange change(ctx);
  bool staged = change.Stage(PathOf(ctx, ExperimentFileName(population)), EncodeTable(experiments));
  for (const std::string& name :
       FindMatchingFiles(ctx.work_dir, ConditionFileName(experiment, population))) {
    change.Remove(ctx.work_dir + name);
  }
  // A failed first Stage skips this one and the Commit, so the experiment table and the count
  // cannot part.
  staged = staged && change.Stage(PathOf(ctx, ListFileName(ctx)), EncodeTable(list));
  return staged && change.Commit() ? DeleteOutcome::kDeleted : DeleteOutcome::kRecordNotSaved;
}

ClearOutcome ClearSlot(const DbContext& ctx, int slot, int& files_removed) {
  files_removed = 0;
  if (slot < 1 || slot > kSlots) return ClearOutcome::kNothingToClear;
  PopulationTable list{};
  if (!LoadPopulationList(ctx, list)) return ClearOutcome::kNotChanged;
  // Here the case count decides, not the name: a record with a name but 0 cases passes and is
  // blanked below.
  if (list[slot - 1].cases != 0) return ClearOutcome::kListed;
  std::vector<std::string> names;
  bool folder_left = false;
  for (const std::string& name : FindMatchingNames(ctx.work_dir, SlotPattern(slot))) {
    std::error_code error;
    // symlink_status does not follow links, so a link to a folder is queued for removal like a
    // file, while a real folder is only noted.
    if (std::filesystem::is_directory(
            std::filesystem::symlink_status(ctx.work_dir + name, error))) {
      folder_left = true;
    } else {
      names.push_back(name);
    }
  }
  const bool record_left = list[slot - 1] != PopulationRecord{};
  // With no file and no leftover record there is nothing to commit; a folder alone is still
  // reported.
  if (names.empty() && !record_left) {
    return folder_left ? ClearOutcome::kFolderLeft : ClearOutcome::kNothingToClear;
  }
  DatabaseChange change(ctx);
  if (record_left) {
    list[slot - 1] = PopulationRecord{};
    if (!change.Stage(PathOf(ctx, ListFileName(ctx)), EncodeTable(list))) {
      return ClearOutcome::kNotChanged;
    }
  }
  for (const std::string& name : names) change.Remove(ctx.work_dir + name);
  if (!change.Commit()) return ClearOutcome::kNotChanged;
  // Set only after Commit, so a failed change reports 0 files; the blanked record is not counted.
  files_removed = static_cast<int>(names.size());
  return folder_left ? ClearOutcome::kFolderLeft : ClearOutcome::kCleared;
}

}  // namespace morv

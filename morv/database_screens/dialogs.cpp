#include "morv/database_screens/dialogs.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>

#include "morv/base/numbers.h"
#include "morv/database_screens/database_texts.h"
#include "morv/db/database.h"
#include "morv/db/deletion.h"
#include "morv/db/import.h"
#include "morv/dos/dos_files.h"
#include "morv/ui/message_box.h"

namespace morv {
namespace {

// The question that offers another try after a bad path; false cancels.
bool TryAgain(Ui& ui, PathProblem problem) {
  switch (problem) {
    case PathProblem::kMissing:
      return Confirm(ui, kFileNotFound);
    case PathProblem::kDirectory:
      return Confirm(ui, kPathIsDirectory);
    case PathProblem::kNotRegular:
      return Confirm(ui, kNotAFile);
    case PathProblem::kUnreadable:
      return Confirm(ui, kFileUnreadable);
    case PathProblem::kNone:
      break;
  }
  return true;
}

std::string_view ImportFailureText(const ImportResult& result) {
  if (!result.screen_message.empty()) return result.screen_message;
  switch (result.error) {
    case ImportError::kNoFields:
      return kNoValues;
    case ImportError::kCutValue:
      return kValueCut;
    case ImportError::kNotRegularFile:
      return kNotAFileAborting;
    default:
      return kProblemWithFiles;
  }
}

// The import behind the notice, with the number of cases read so far under its text.
ImportResult ImportWithProgress(Ui& ui, const DbContext& db, int slot, const std::string& path) {
  OpenNotice(ui, kAddingPopulation);
  const ImportResult result = ImportPopulation(db, slot, path, "", [&ui](int32_t lines_read) {
    ShowNoticeProgress(ui, IntText(lines_read) + " cases");
    ui.host.WorkStep();
  });
  CloseNotice(ui, kAddingPopulation);
  return result;
}

// The slot as the list and the disk have it now; see SlotForNewPopulation.
int ChooseSlot(Ui& ui, const DbContext& db, int slot, bool quiet) {
  PopulationTable list{};
  LoadPopulationList(db, list);
  if (slot != 0) {
    if (list[slot - 1].cases != 0) return 0;  // taken meanwhile: the list shows it
    if (SlotHasFiles(db, slot)) {
      if (!quiet) ShowMessage(ui, kSlotHasFiles);
      return 0;
    }
    return slot;
  }
  const SlotChoice choice = ChooseFreeSlot(db, list);
  if (choice.slot == 0) {
    ShowMessage(ui, kDeletePopulationFirst);
  } else if (!choice.note.empty() && !quiet) {
    ShowMessage(ui, kSlotsPassedOver);
  }
  return choice.slot;
}

// Says what went wrong with a deletion; true when the record was freed.
bool Reported(Ui& ui, DeleteOutcome outcome) {
  switch (outcome) {
    case DeleteOutcome::kDeleted:
      return true;
    case DeleteOutcome::kFilesLeft:
      ShowMessage(ui, kFilesLeftBehind);
      return true;
    case DeleteOutcome::kPopulation1Protected:
      ShowMessage(ui, kMayNotDeletePopulation1);
      return false;
    case DeleteOutcome::kRecordNotSaved:
      ShowMessage(ui, kProblemWithFiles);
      return false;
    case DeleteOutcome::kEmptySlot:
      break;
  }
  return false;
}

// A deletion under the lock, let go before its outcome is reported; kEmptySlot (nothing to
// report) when the lock cannot be had, which LockForChange has said.
DeleteOutcome UnderLock(Ui& ui, const DbContext& db, const std::function<DeleteOutcome()>& change) {
  DatabaseLock lock;
  if (!LockForChange(ui, db, lock)) return DeleteOutcome::kEmptySlot;
  return change();
}

}  // namespace

PathProblem CheckDataPath(const std::string& path) {
  namespace fs = std::filesystem;
  // The path as typed; only a last component that does not exist as written is looked up
  // without case, as the import does.
  const std::string resolved = ResolveDosPath(path);
  std::error_code error;
  const fs::file_status status = fs::status(resolved, error);
  if (!fs::exists(status)) return PathProblem::kMissing;
  if (fs::is_directory(status)) return PathProblem::kDirectory;
  if (!fs::is_regular_file(status)) return PathProblem::kNotRegular;
  std::ifstream in(resolved, std::ios::binary);
  if (!in) return PathProblem::kUnreadable;
  return PathProblem::kNone;
}

bool LockForChange(Ui& ui, const DbContext& db, DatabaseLock& lock) {
  switch (lock.Acquire(db)) {
    case DatabaseLock::Result::kHeld:
      return true;
    case DatabaseLock::Result::kBusy:
      ShowMessage(ui, kDatabaseBusyMessage);
      return false;
    case DatabaseLock::Result::kNoLockFile:
      break;
  }
  ShowMessage(ui, kProblemWithFiles);
  return false;
}

bool SaveUnderLock(Ui& ui, const DbContext& db, const std::function<bool()>& save) {
  DatabaseLock lock;
  return LockForChange(ui, db, lock) && save();
}

int SlotForNewPopulation(Ui& ui, const DbContext& db, int slot) {
  return ChooseSlot(ui, db, slot, false);
}

int AddPopulationDialog(Ui& ui, const DbContext& db, int slot) {
  if (!Confirm(ui, kAskAddPopulation)) return 0;
  std::string path;
  for (;;) {
    path = InputText(ui, kPathPrompt, kMaxPathLength, kShownPathLength);
    if (path.empty()) return 0;
    const PathProblem problem = CheckDataPath(path);
    if (problem == PathProblem::kNone) break;
    if (!TryAgain(ui, problem)) return 0;
  }
  // The slot is chosen again under the lock: another program may have changed the list
  // while the student typed. The lock goes before the messages, which stay up for seconds
  // that another program's change need not wait.
  int target = 0;
  ImportResult result;
  {
    DatabaseLock lock;
    if (!LockForChange(ui, db, lock)) return 0;
    target = ChooseSlot(ui, db, slot, true);
    if (target == 0) return 0;
    result = ImportWithProgress(ui, db, target, path);
  }
  if (!result.ok) {
    ShowMessage(ui, ImportFailureText(result));
    return 0;
  }
  // What a spreadsheet's file held, and what was left out of it; a plain-text file
  // imports without a word, as it always did.
  if (SummaryIsNews(result.summary)) {
    for (const std::string& line : SummaryLines(result.summary, kMessageLength))
      ShowMessage(ui, line);
  }
  return target;
}

bool DeletePopulationDialog(Ui& ui, const DbContext& db, int slot, const std::string& name) {
  if (name.empty()) return false;
  if (!Confirm(ui, "Confirm Deletion Of Population " + IntText(slot) + "?")) return false;
  return Reported(ui, UnderLock(ui, db, [&] { return DeletePopulation(db, slot); }));
}

bool DeleteExperimentDialog(Ui& ui, const DbContext& db, int population, int slot, int samples) {
  if (samples == 0) return false;
  if (!Confirm(ui, "Confirm Deletion Of Experiment " + IntText(slot) + "?")) return false;
  return Reported(ui, UnderLock(ui, db, [&] { return DeleteExperiment(db, population, slot); }));
}

}  // namespace morv

// Adding a population from a data file (morv's plain text, or delimited text such as a
// spreadsheet's CSV): the values go to DATA.Pnn, the statistics to VARIA.Pnn, the
// histograms to HISTO.Pnn, the record to the list file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "morv/db/db_files.h"
#include "morv/db/import_summary.h"
#include "morv/db/records.h"

namespace morv {

inline constexpr char kProblemWithFiles[] = "Problem with files! Aborting...";

enum class ImportError {
  kNone,
  kFileError,       // data file unreadable, or a database file not writable
  kShortLine,       // a line (blank lines too) with fewer fields than the first
  kNoFields,        // an empty file or a blank first line: nothing to add
  kNotRegularFile,  // a directory, a pipe or a device: refused before it is read
  kCutValue,        // a line longer than 255 characters is cut inside one of its values
  // Delimited text only:
  kFieldCount,  // a record with another number of fields than the first
  kNoNumbers,   // no column holds a number
  kLongRecord,  // a record longer than kMaxRecordLength (a quote that never closes)
};

struct ImportResult {
  bool ok = false;
  ImportError error = ImportError::kNone;
  std::string message;          // for the user; empty on success
  std::string screen_message;   // the same in at most 47 characters, for a message box
  int line = 0;                 // the line (1-based) that was short or had a value cut
  ImportSummary summary;        // what the file held, as far as the import got
  PopulationRecord population;  // as counted; the name is cleared on failure
  VariableTable variables{};
  HistogramTable histograms{};
};

// The first slot (1..17) whose number of cases is 0; 0 when every slot is taken.
int LowestFreeSlot(const PopulationTable& list);

// True when the work directory holds files of the slot (*.Pnn), or anything else under
// such a name (a folder, a pipe, a link).
bool SlotHasFiles(const DbContext& ctx, int slot);

// Where a new population goes: the first slot that is free in the list and has no files
// on disk. A slot the list calls free but whose files are still there (the list was lost
// or emptied) is not free: its files are never overwritten, and `note` says which slots
// were passed over and why. slot 0: no slot can take it.
struct SlotChoice {
  int slot = 0;
  std::string note;  // empty when no slot was passed over
};
SlotChoice ChooseFreeSlot(const DbContext& ctx, const PopulationTable& list);

// The message for a data file that is a directory, a pipe or a device.
std::string NotRegularFileMessage(const std::string& path);

// Told the number of data lines read so far, every kImportProgressLines lines of a long
// import, so a screen can show a count and keep its window alive.
using ImportProgress = std::function<void(int32_t lines_read)>;
inline constexpr int32_t kImportProgressLines = 1000;

// Imports the data file, read line by line, into the given free slot under `name`
// ("Population n" when empty), telling `progress` how far it got. The file's layout is
// found from its first lines (DetectLayout); a line of names names the variables. At
// most 17 variables: the first 17 columns with numbers are taken, the others left out
// and named in the summary. On success the value, variable,
// histogram and experiment files and the list record are written together; on failure the user sees
// `message` and the database is exactly as it was. The caller holds the DatabaseLock.
ImportResult ImportPopulation(const DbContext& ctx, int slot, const std::string& data_path,
                              const std::string& name = "", const ImportProgress& progress = {});

}  // namespace morv

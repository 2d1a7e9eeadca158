// Adding a population from a plain-text data file: the values go to DATA.Pnn, the
// statistics to VARIA.Pnn, the histograms to HISTO.Pnn, the record to the list file.
#pragma once

#include <string>

#include "morv/db/db_files.h"
#include "morv/db/records.h"

namespace morv {

inline constexpr char kProblemWithFiles[] = "Problem with files! Aborting...";

enum class ImportError {
  kNone,
  kFileError,      // data file unreadable, or a database file not writable
  kShortLine,      // a line (blank lines too) with fewer fields than the first
  kTooManyFields,  // more than 17 fields on the first line: nothing is written
  kNoFields,       // an empty file or a blank first line: nothing to add
};

struct ImportResult {
  bool ok = false;
  ImportError error = ImportError::kNone;
  std::string message;          // for the user; empty on success
  int line = 0;                 // the line (1-based) that was short
  PopulationRecord population;  // as counted; the name is cleared on failure
  VariableTable variables{};
  HistogramTable histograms{};
};

// The first slot (1..17) whose number of cases is 0; 0 when every slot is taken.
int LowestFreeSlot(const PopulationTable& list);

// Imports the data file into the given (free) slot. On success the population's files
// and its list record are written. On failure the user sees `message` and the database
// is left as it was: files already written for the slot are removed again and its list
// record is freed.
ImportResult ImportPopulation(const DbContext& ctx, int slot, const std::string& data_path);

}  // namespace morv

// Reading and writing the database's record files. Every operation builds the file's
// full name from the work directory, opens it, and closes it before returning. A file
// that cannot be read leaves the records unchanged; a short record file reads as if its
// missing bytes were zero (a short value file is damaged, see ValueFileState). Only
// regular files are read, and no more of them than their records fill. A reader first
// finishes a change a killed program left, when the lock is free.
//
// Every write goes through a DatabaseChange (db_change.h): a record is changed by writing
// its file anew and renaming it over the old one. The callers of a change hold the lock.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "morv/db/db_files.h"
#include "morv/db/records.h"

namespace morv {

// Reads the 17 population records. A missing list reads as 17 free slots and is not
// created here (an import writes it). False when the list is there but cannot be read
// (IsDamagedFile tells a list that is not an ordinary file).
bool LoadPopulationList(const DbContext& ctx, PopulationTable& list);
// Rewrites record `slot` (1..17) of the existing list file (never creates it).
bool SavePopulationRecord(const DbContext& ctx, int slot, const PopulationRecord& record);

bool LoadVariables(const DbContext& ctx, int population, VariableTable& variables);
bool SaveVariableRecord(const DbContext& ctx, int population, int variable,
                        const VariableRecord& record);
bool LoadHistograms(const DbContext& ctx, int population, HistogramTable& histograms);
bool LoadExperiments(const DbContext& ctx, int population, ExperimentTable& experiments);
bool SaveExperimentRecord(const DbContext& ctx, int population, int experiment,
                          const ExperimentRecord& record);

// Creates (replacing) VARIA, ExpU, ExpB and HISTO of the population, 17 zero records
// each. True when all four were written.
bool CreatePopulationFiles(const DbContext& ctx, int population);
// Writes whole tables over the variable and histogram files.
bool SaveVariables(const DbContext& ctx, int population, const VariableTable& variables);
bool SaveHistograms(const DbContext& ctx, int population, const HistogramTable& histograms);

// Creates (replacing) EXPUEee.Pnn with the four conditions.
bool SaveConditions(const DbContext& ctx, int population, int experiment,
                    const ConditionSet& conditions);
// Saves one experiment as a whole: its four conditions (EXPUEee.Pnn), the population's
// experiment records (ExpU.Pnn, with the new record already in slot ee) and the
// population's experiment count in the list (the named records of `experiments`). The
// three files change together or not at all: on failure every file is as it was.
bool SaveExperimentFiles(const DbContext& ctx, int population, int experiment,
                         const ConditionSet& conditions, const ExperimentTable& experiments);
// Reads the four conditions; a short file fills the rest with zeros. False when the
// file cannot be opened (the conditions are then unchanged).
bool LoadConditions(const DbContext& ctx, int population, int experiment, ConditionSet& conditions);

// A value file DATA.Pnn: whole, missing or unreadable, or damaged (not a regular file, or
// its size is not a whole number of 4-byte values, as when it was cut short). Nothing is
// computed from a damaged file.
enum class ValueFileState { kWhole, kUnreadable, kDamaged };
ValueFileState CheckValueFile(const DbContext& ctx, int population);
// What the user is told about a damaged value file.
std::string DamagedValueFileMessage(int population);

// One variable's values read into a caller's buffer: `stored` tells how many were
// non-missing (values beyond the capacity are counted but not stored).
struct ValueColumn {
  int variable = 0;  // 1-based
  float* buffer = nullptr;
  int32_t capacity = 0;
  int32_t stored = 0;
};
// The non-missing values of several variables of a population with `variable_count`
// variables, in data-file order, in one pass over the file: value v of case c is single
// number (c - 1) V + (v - 1).
ValueFileState ReadValueColumns(const DbContext& ctx, int population, int variable_count,
                                std::span<ValueColumn> columns);

// Calls take(variable, value) for every non-missing value of an open value file, from its
// current position, case by case (a file of `variable_count` values per case).
ValueFileState ScanValueFile(std::FILE* file, int variable_count,
                             const std::function<void(int variable, float value)>& take);

// The non-missing values of variable v (1-based). False when the data file cannot be
// read or is damaged.
bool ReadVariableValues(const DbContext& ctx, int population, int variable_count, int variable,
                        std::vector<float>& values);
// The same into a caller's buffer (see ValueColumn).
bool ReadVariableValuesInto(const DbContext& ctx, int population, int variable_count, int variable,
                            float* buffer, int32_t capacity, int32_t& stored);

}  // namespace morv

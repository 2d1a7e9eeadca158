// Reading and writing the database's record files. Every operation builds the file's
// full name from the work directory, opens it, and closes it before returning. A file
// that cannot be read leaves the records unchanged; a short file reads as if its missing
// bytes were zero.
#pragma once

#include <cstdint>
#include <vector>

#include "morv/db/db_files.h"
#include "morv/db/records.h"

namespace morv {

// Reads the 17 population records. When there is no list file yet it is created with
// 17 free slots (510 zero bytes) first. False only when the list can be neither read
// nor created.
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
// Reads the four conditions; a short file fills the rest with zeros. False when the
// file cannot be opened (the conditions are then unchanged).
bool LoadConditions(const DbContext& ctx, int population, int experiment, ConditionSet& conditions);

// The non-missing values of variable v (1-based) of a population with `variable_count`
// variables, in data-file order. False when the data file cannot be read.
bool ReadVariableValues(const DbContext& ctx, int population, int variable_count, int variable,
                        std::vector<float>& values);
// The same into a caller's buffer of `capacity` values; `stored` tells how many were
// non-missing (values beyond the capacity are counted but not stored).
bool ReadVariableValuesInto(const DbContext& ctx, int population, int variable_count, int variable,
                            float* buffer, int32_t capacity, int32_t& stored);

}  // namespace morv

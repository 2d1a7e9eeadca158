#include "morv/db/import.h"

#include <string_view>
#include <vector>

#include "morv/base/numbers.h"
#include "morv/db/byte_io.h"
#include "morv/db/data_text.h"
#include "morv/db/database.h"
#include "morv/db/variable_stats.h"
#include "morv/dos/dos_files.h"

namespace morv {

int LowestFreeSlot(const PopulationTable& list) {
  for (int k = 1; k <= kSlots; ++k) {
    if (list[k - 1].cases == 0) return k;
  }
  return 0;
}

namespace {

ImportResult Fail(ImportResult result, ImportError error, std::string message) {
  result.ok = false;
  result.error = error;
  result.message = std::move(message);
  result.population.name.clear();
  return result;
}

// Takes away what a failed import wrote for the slot, so that it stays free.
void Undo(const DbContext& ctx, int slot, bool record_saved) {
  if (record_saved) SavePopulationRecord(ctx, slot, PopulationRecord{});
  for (const std::string& name :
       {DataFileName(slot), VariableFileName(slot), HistogramFileName(slot),
        ExperimentFileName(slot), BivariateFileName(slot)}) {
    DeleteMatchingFiles(ctx, name);
  }
}

}  // namespace

ImportResult ImportPopulation(const DbContext& ctx, int slot, const std::string& data_path) {
  ImportResult result;
  result.population.name = "Population " + IntText(slot);

  std::vector<uint8_t> raw;
  // The path as typed names the file without regard to case, as on DOS.
  if (!ReadWholeFile(ResolveDosPath(data_path), raw)) {
    return Fail(result, ImportError::kFileError, kProblemWithFiles);
  }
  const std::vector<std::string> lines =
      SplitDataLines(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
  const size_t first_fields = lines.empty() ? 0 : SplitFields(lines[0]).size();
  if (first_fields > static_cast<size_t>(kSlots)) {
    return Fail(result, ImportError::kTooManyFields,
                "The first line has " + std::to_string(first_fields) +
                    " fields; a population holds at most 17 variables.");
  }
  if (first_fields == 0) {
    return Fail(result, ImportError::kNoFields,
                "The data file has no values on its first line; nothing was added.");
  }
  const int variable_count = static_cast<int>(first_fields);
  result.population.variables = static_cast<uint8_t>(variable_count);

  // The values case by case, and one column per variable for the histograms.
  ByteWriter values_file;
  std::vector<std::vector<float>> columns(variable_count);
  std::vector<VariableAccumulator> sums(variable_count);
  bool ok = true;
  for (size_t i = 0; i < lines.size() && ok; ++i) {
    const std::vector<std::string_view> fields = SplitFields(lines[i]);
    for (int v = 0; v < variable_count && ok; ++v) {
      if (v >= static_cast<int>(fields.size())) {
        ok = false;
        result.line = static_cast<int>(i) + 1;
      } else if (std::optional<float> x = ParseDataNumber(fields[v])) {
        sums[v].Add(*x);
        columns[v].push_back(*x);
        values_file.Single(*x);
      } else {
        values_file.Single(MissingValue);
      }
    }
    ++result.population.cases;  // the line counts, whatever happened
  }
  if (!ok) return Fail(result, ImportError::kShortLine, kProblemWithFiles);

  if (!WriteWholeFile(PathOf(ctx, DataFileName(slot)), values_file.bytes())) {
    Undo(ctx, slot, false);
    return Fail(result, ImportError::kFileError, kProblemWithFiles);
  }
  if (!SavePopulationRecord(ctx, slot, result.population)) {
    Undo(ctx, slot, false);
    return Fail(result, ImportError::kFileError, kProblemWithFiles);
  }
  if (!CreatePopulationFiles(ctx, slot)) {
    Undo(ctx, slot, true);
    return Fail(result, ImportError::kFileError, kProblemWithFiles);
  }

  for (int v = 1; v <= variable_count; ++v) {
    if (sums[v - 1].count == 0) continue;
    VariableRecord& record = result.variables[v - 1];
    record = VariableStatistics(sums[v - 1], v);
    const VariableBounds bounds = VariableHistogramBounds(record);
    result.histograms[v - 1] = VariableHistogram(columns[v - 1], bounds);
    record.mean_bin = static_cast<uint8_t>(BinOf(record.mean, bounds));
  }
  bool saved = SaveVariables(ctx, slot, result.variables);
  saved = SaveHistograms(ctx, slot, result.histograms) && saved;
  if (!saved) {
    Undo(ctx, slot, true);
    return Fail(result, ImportError::kFileError, kProblemWithFiles);
  }
  result.ok = true;
  return result;
}

}  // namespace morv

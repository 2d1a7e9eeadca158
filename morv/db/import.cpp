#include "morv/db/import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>
#include <vector>

#include "morv/base/bit_cast.h"
#include "morv/base/numbers.h"
#include "morv/db/byte_io.h"
#include "morv/db/data_text.h"
#include "morv/db/database.h"
#include "morv/db/db_change.h"
#include "morv/db/variable_stats.h"
#include "morv/dos/dos_files.h"

namespace morv {

int LowestFreeSlot(const PopulationTable& list) {
  for (int k = 1; k <= kSlots; ++k) {
    if (list[k - 1].cases == 0) return k;
  }
  return 0;
}

bool SlotHasFiles(const DbContext& ctx, int slot) {
  return !FindMatchingFiles(ctx.work_dir, "*.P" + TwoDigits(static_cast<uint8_t>(slot))).empty();
}

SlotChoice ChooseFreeSlot(const DbContext& ctx, const PopulationTable& list) {
  SlotChoice choice;
  std::vector<int> skipped;
  for (int k = 1; k <= kSlots && choice.slot == 0; ++k) {
    if (list[k - 1].cases != 0) continue;
    if (SlotHasFiles(ctx, k)) {
      skipped.push_back(k);
    } else {
      choice.slot = k;
    }
  }
  if (skipped.empty()) return choice;
  std::string slots;
  for (size_t i = 0; i < skipped.size(); ++i) {
    slots += (i == 0 ? "" : i + 1 == skipped.size() ? " and " : ", ") + IntText(skipped[i]);
  }
  const bool one = skipped.size() == 1;
  choice.note = std::string(one ? "Slot " : "Slots ") + slots + (one ? " is" : " are") +
                " free in the population list but still " + (one ? "has" : "have") + " files (*.P" +
                TwoDigits(static_cast<uint8_t>(skipped[0])) + (one ? "" : " ...") +
                "); they were left alone";
  choice.note +=
      choice.slot != 0 ? ", and the population goes into slot " + IntText(choice.slot) + "." : ".";
  return choice;
}

namespace {

ImportResult Fail(ImportResult result, ImportError error, std::string message) {
  result.ok = false;
  result.error = error;
  result.message = std::move(message);
  result.population.name.clear();
  return result;
}

// The data file, opened only when it is a regular file: a named pipe is never waited on
// and a device never read.
std::FILE* OpenDataFile(const std::string& path, ImportError& error) {
  error = ImportError::kFileError;
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (S_ISDIR(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode) ||
        S_ISBLK(info.st_mode) || S_ISSOCK(info.st_mode)) {
      error = ImportError::kNotRegularFile;
    }
    close(fd);
    return nullptr;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) close(fd);
  return file;
}

struct FileCloser {
  std::FILE* file;
  ~FileCloser() {
    if (file != nullptr) std::fclose(file);
  }
};

}  // namespace

std::string NotRegularFileMessage(const std::string& path) {
  return path + " is not a regular file (a directory, a pipe or a device): give a data file.";
}

ImportResult ImportPopulation(const DbContext& ctx, int slot, const std::string& data_path,
                              const std::string& name, const ImportProgress& progress) {
  ImportResult result;
  result.population.name = name.empty() ? "Population " + IntText(slot) : name;
  if (slot < 1 || slot > kSlots) return Fail(result, ImportError::kFileError, kProblemWithFiles);

  // The path as typed names the file without regard to case, as on DOS.
  ImportError open_error;
  FileCloser in{OpenDataFile(ResolveDosPath(data_path), open_error)};
  if (in.file == nullptr) {
    return Fail(result, open_error,
                open_error == ImportError::kNotRegularFile ? NotRegularFileMessage(data_path)
                                                           : std::string(kProblemWithFiles));
  }
  DataLineReader lines(in.file);
  std::string line;
  const bool has_first = lines.Next(line);
  const size_t first_fields = has_first ? SplitFields(line).size() : 0;
  if (first_fields > static_cast<size_t>(kSlots)) {
    return Fail(result, ImportError::kTooManyFields,
                "The first line has " + std::to_string(first_fields) +
                    " fields; a population holds at most 17 variables.");
  }
  if (first_fields == 0) {
    if (lines.failed()) return Fail(result, ImportError::kFileError, kProblemWithFiles);
    return Fail(result, ImportError::kNoFields,
                "The data file has no values on its first line; nothing was added.");
  }
  const int variable_count = static_cast<int>(first_fields);
  result.population.variables = static_cast<uint8_t>(variable_count);

  // Every new file is staged and only replaces anything once all of them are written.
  DatabaseChange change(ctx);
  const std::string data_file = PathOf(ctx, DataFileName(slot));
  std::FILE* values = change.StageStream(data_file);
  if (values == nullptr) return Fail(result, ImportError::kFileError, kProblemWithFiles);

  // The values go to the value file line by line; only the sums stay in memory.
  std::vector<VariableAccumulator> sums(variable_count);
  bool ok = true;
  bool written = true;
  auto write_single = [&](float x) {
    const uint32_t bits = BitCast<uint32_t>(x);
    const uint8_t bytes[kValueSize] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                                       static_cast<uint8_t>(bits >> 16),
                                       static_cast<uint8_t>(bits >> 24)};
    written = std::fwrite(bytes, 1, kValueSize, values) == kValueSize && written;
  };
  int line_number = 0;
  do {
    ++line_number;
    const std::vector<std::string_view> fields = SplitFields(line);
    // The rest of a long line is skipped, but a value cut in two would be read as another
    // number: such a line is refused rather than stored wrong.
    if (lines.cut_inside_field() && fields.size() <= static_cast<size_t>(variable_count)) {
      result.line = line_number;
      return Fail(result, ImportError::kCutValue,
                  "Line " + std::to_string(line_number) +
                      " is longer than 255 characters and one of its values is cut there; "
                      "nothing was added.");
    }
    for (int v = 0; v < variable_count && ok; ++v) {
      if (v >= static_cast<int>(fields.size())) {
        ok = false;
        result.line = line_number;
      } else if (std::optional<float> x = ParseDataNumber(fields[v])) {
        sums[v].Add(*x);
        write_single(*x);
      } else {
        write_single(MissingValue);
      }
    }
    ++result.population.cases;  // the line counts, whatever happened
    if (progress && result.population.cases % kImportProgressLines == 0) {
      progress(result.population.cases);
    }
  } while (ok && written && lines.Next(line));
  if (!ok) return Fail(result, ImportError::kShortLine, kProblemWithFiles);
  if (!written || lines.failed() || std::fflush(values) != 0) {
    return Fail(result, ImportError::kFileError, kProblemWithFiles);
  }

  // The histograms count the values as read back from the value file.
  std::vector<VariableBounds> bounds(variable_count);
  std::vector<BinCounts> counts(variable_count);
  for (int v = 1; v <= variable_count; ++v) {
    if (sums[v - 1].count == 0) continue;
    VariableRecord& record = result.variables[v - 1];
    record = VariableStatistics(sums[v - 1], v);
    bounds[v - 1] = VariableHistogramBounds(record);
    record.mean_bin = static_cast<uint8_t>(BinOf(record.mean, bounds[v - 1]));
  }
  std::rewind(values);
  if (ScanValueFile(values, variable_count, [&](int v, float x) {
        ++counts[v - 1][BinOf(x, bounds[v - 1]) - 1];
      }) != ValueFileState::kWhole) {
    return Fail(result, ImportError::kFileError, kProblemWithFiles);
  }
  for (int v = 1; v <= variable_count; ++v) {
    if (sums[v - 1].count != 0) result.histograms[v - 1] = ScaledHistogram(counts[v - 1]);
  }

  PopulationTable list{};
  if (!LoadPopulationList(ctx, list))
    return Fail(result, ImportError::kFileError, kProblemWithFiles);
  list[slot - 1] = result.population;
  auto encode = [](const auto& table) {
    ByteWriter out;
    for (const auto& record : table) Encode(record, out);
    return out.Take();
  };
  const ExperimentTable no_experiments{};
  bool staged = change.Stage(PathOf(ctx, VariableFileName(slot)), encode(result.variables));
  staged = staged && change.Stage(PathOf(ctx, HistogramFileName(slot)), encode(result.histograms));
  staged = staged && change.Stage(PathOf(ctx, ExperimentFileName(slot)), encode(no_experiments));
  staged = staged && change.Stage(PathOf(ctx, BivariateFileName(slot)),
                                  std::vector<uint8_t>(kSlots * kBivariateRecordSize, 0));
  staged = staged && change.Stage(PathOf(ctx, ListFileName(ctx)), encode(list));
  if (!staged || !change.Commit()) return Fail(result, ImportError::kFileError, kProblemWithFiles);
  result.ok = true;
  return result;
}

}  // namespace morv

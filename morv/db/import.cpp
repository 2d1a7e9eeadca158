#include "morv/db/import.h"

#include <algorithm>
#include <optional>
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

// Only the list is consulted here; ChooseFreeSlot also looks for files on disk.
int LowestFreeSlot(const PopulationTable& list) {
  for (int k = 1; k <= kSlots; ++k) {
    if (list[k - 1].cases == 0) return k;
  }
  return 0;
}

bool SlotHasFiles(const DbContext& ctx, int slot) {
  // Whatever has a slot file's name counts: an import could not put its file there.
  return !FindMatchingNames(ctx.work_dir, "*.P" + TwoDigits(static_cast<uint8_t>(slot))).empty();
}

SlotChoice ChooseFreeSlot(const DbContext& ctx, const PopulationTable& list) {
  SlotChoice choice;
  std::vector<int> skipped;
  // With slot 1 taken, files left over in 2 and 3, and slot 4 clear, the loop ends with slot 4
  // chosen and 2 and 3 skipped.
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
    // Skipped slots 2, 3 and 5 read "2, 3 and 5".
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

// The result is passed by value and keeps what was gathered so far, such as the line number and
// the number of cases.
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
  bool not_regular = false;
  std::FILE* file = OpenRegularFile(path, "rb", &not_regular);
  error = not_regular ? ImportError::kNotRegularFile : ImportError::kFileError;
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

namespace {

// One case's values in the order of the population's variables (nothing: missing).
using CaseValues = std::vector<std::optional<double>>;

// The value file as it is written: each value as a 4-byte real, the number as read (a
// double) into the sums.
class CaseWriter {
 public:
  CaseWriter(std::FILE* values, int variable_count) : values_(values), sums_(variable_count) {}
  void Put(int v, std::optional<double> x) {
    if (x) {
      sums_[v].Add(*x);
      Write(static_cast<float>(*x));
    } else {
      Write(MissingValue);
    }
  }
  bool written() const { return written_; }
  const std::vector<VariableAccumulator>& sums() const { return sums_; }

 private:
  void Write(float x) {
    const uint32_t bits = BitCast<uint32_t>(x);
    const uint8_t bytes[kValueSize] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                                       static_cast<uint8_t>(bits >> 16),
                                       static_cast<uint8_t>(bits >> 24)};
    written_ = std::fwrite(bytes, 1, kValueSize, values_) == kValueSize && written_;
  }
  std::FILE* values_;
  std::vector<VariableAccumulator> sums_;
  bool written_ = true;
};

void TellProgress(const ImportProgress& progress, int32_t cases) {
  if (progress && cases % kImportProgressLines == 0) progress(cases);
}

// The statistics, the histograms (of the values as read back from the value file), the
// other files of the slot and its list record, all committed with the value file.
ImportResult Finish(const DbContext& ctx, int slot, ImportResult result, DatabaseChange& change,
                    std::FILE* values, const CaseWriter& cases,
                    const std::vector<std::string>& names) {
  const int variable_count = result.population.variables;
  const std::vector<VariableAccumulator>& sums = cases.sums();
  std::vector<VariableBounds> bounds(variable_count);
  std::vector<BinCounts> counts(variable_count);
  for (int v = 1; v <= variable_count; ++v) {
    if (sums[v - 1].count == 0) continue;
    VariableRecord& record = result.variables[v - 1];
    record = VariableStatistics(sums[v - 1], v);
    if (static_cast<size_t>(v) <= names.size() && !names[v - 1].empty()) record.name = names[v - 1];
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
  result.summary.cases = result.population.cases;
  result.summary.variables = variable_count;
  return result;
}

// morv's plain text: the number of fields on the first line is the number of variables
// (the first 17 of them, at most); every line needs as many, extra fields are ignored.
ImportResult ImportPlain(const DbContext& ctx, int slot, std::FILE* in, ImportResult result,
                         const ImportProgress& progress) {
  DataLineReader lines(in);
  std::string line;
  const bool has_first = lines.Next(line);
  // Notepad and others start a UTF-8 text with a byte-order mark, which would make the
  // first value a missing one.
  if (line.starts_with(kUtf8ByteOrderMark)) line.erase(0, kUtf8ByteOrderMark.size());
  const size_t first_fields = has_first ? SplitFields(line).size() : 0;
  if (first_fields == 0) {
    if (lines.failed()) return Fail(result, ImportError::kFileError, kProblemWithFiles);
    return Fail(result, ImportError::kNoFields,
                "The data file has no values on its first line; nothing was added.");
  }
  const int variable_count = static_cast<int>(std::min<size_t>(first_fields, kSlots));
  for (size_t field = kSlots + 1; field <= first_fields; ++field) {
    result.summary.beyond_capacity.push_back({static_cast<int>(field), ""});
  }
  result.population.variables = static_cast<uint8_t>(variable_count);

  // Every new file is staged and only replaces anything once all of them are written.
  DatabaseChange change(ctx);
  std::FILE* values = change.StageStream(PathOf(ctx, DataFileName(slot)));
  if (values == nullptr) return Fail(result, ImportError::kFileError, kProblemWithFiles);

  // The values go to the value file line by line; only the sums stay in memory.
  CaseWriter cases(values, variable_count);
  bool ok = true;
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
      } else {
        cases.Put(v, ParseDataNumber(fields[v]));
      }
    }
    ++result.population.cases;  // the line counts, whatever happened
    TellProgress(progress, result.population.cases);
  } while (ok && cases.written() && lines.Next(line));
  if (!ok) return Fail(result, ImportError::kShortLine, kProblemWithFiles);
  if (!cases.written() || lines.failed() || std::fflush(values) != 0) {
    return Fail(result, ImportError::kFileError, kProblemWithFiles);
  }
  return Finish(ctx, slot, std::move(result), change, values, cases, {});
}

// The records of delimited text: blank lines are skipped, a quoted field may hold line
// breaks, and a byte-order mark before the first is dropped.
class RecordReader {
 public:
  RecordReader(std::FILE* file, char delimiter)
      : lines_(file, kMaxRecordLength), delimiter_(delimiter) {}
  enum class Step { kRecord, kEnd, kTooLong, kReadError };
  Step Next(std::string& record) {
    std::string line;
    blank_lines_before_ = 0;
    for (;;) {
      if (!lines_.Next(line)) return lines_.failed() ? Step::kReadError : Step::kEnd;
      ++line_number_;
      if (line_number_ == 1 && std::string_view(line).starts_with(kUtf8ByteOrderMark)) {
        line.erase(0, kUtf8ByteOrderMark.size());
      }
      if (line.find_first_not_of(" \t") != std::string::npos) break;
      if (record_line_ != 0) ++blank_lines_before_;
    }
    record_line_ = line_number_;
    record = line;
    while (!lines_.cut() && EndsInsideQuotes(record, delimiter_)) {
      if (!lines_.Next(line)) break;  // the file ends inside quotes: the field ends with it
      ++line_number_;
      record += '\n';
      record += line;
      if (record.size() > kMaxRecordLength) return Step::kTooLong;
    }
    return lines_.cut() ? Step::kTooLong : Step::kRecord;
  }
  // The line the last record began on (1-based).
  int record_line() const { return record_line_; }
  // The blank lines between the last record and the one before it (none before the
  // first): in a file of one column they are its empty cells.
  int blank_lines_before() const { return blank_lines_before_; }

 private:
  DataLineReader lines_;
  char delimiter_;
  int line_number_ = 0;
  int record_line_ = 0;
  int blank_lines_before_ = 0;
};

// `open_quote`: a long record ends inside a quoted field.
std::string RecordFailure(ImportResult& result, ImportError error, int line, size_t fields,
                          size_t expected, bool open_quote = false) {
  result.line = line;
  const std::string at = "Line " + std::to_string(line);
  switch (error) {
    case ImportError::kFieldCount: {
      const std::string has =
          at + " has " + std::to_string(fields) + (fields == 1 ? " field" : " fields");
      result.screen_message = has + ", not " + std::to_string(expected) + "! Aborting...";
      return has + "; the first line has " + std::to_string(expected) + ". Nothing was added.";
    }
    case ImportError::kLongRecord:
      result.screen_message = at + " is too long! Aborting...";
      return at + " starts a record longer than " + std::to_string(kMaxRecordLength) +
             " characters" + (open_quote ? " (a quote that is never closed?)" : "") +
             ". Nothing was added.";
    default:
      return kProblemWithFiles;
  }
}

// A cell with text but no number: a missing value, counted and the first shown.
void NoteCellNotNumber(ImportSummary& summary, int line, const std::string& cell) {
  if (summary.cells_not_numbers++ == 0) {
    summary.first_such_line = line;
    summary.first_such_cell = ColumnName(cell, kNameCapacity);
  }
}

// Delimited text, in two passes: the first finds the columns that hold numbers (a label
// column is left out) and checks every record, the second writes the values of the
// columns taken.
ImportResult ImportDelimited(const DbContext& ctx, int slot, std::FILE* in,
                             const TextLayout& layout, ImportResult result,
                             const ImportProgress& progress) {
  std::vector<std::string> names;
  std::vector<bool> has_number;
  std::string record;
  {
    RecordReader records(in, layout.delimiter);
    bool first = true;
    for (;;) {
      const RecordReader::Step step = records.Next(record);
      if (step == RecordReader::Step::kEnd) break;
      if (step == RecordReader::Step::kReadError) {
        return Fail(result, ImportError::kFileError, kProblemWithFiles);
      }
      if (step == RecordReader::Step::kTooLong) {
        std::string message = RecordFailure(result, ImportError::kLongRecord, records.record_line(),
                                            0, 0, EndsInsideQuotes(record, layout.delimiter));
        return Fail(result, ImportError::kLongRecord, message);
      }
      const std::vector<std::string> fields = SplitDelimited(record, layout.delimiter);
      if (first) {
        has_number.assign(fields.size(), false);
        if (layout.names_line) {
          for (const std::string& field : fields) names.push_back(ColumnName(field, kNameCapacity));
          first = false;
          continue;
        }
        first = false;
      }
      if (fields.size() != has_number.size()) {
        std::string message = RecordFailure(result, ImportError::kFieldCount, records.record_line(),
                                            fields.size(), has_number.size());
        return Fail(result, ImportError::kFieldCount, message);
      }
      for (size_t c = 0; c < fields.size(); ++c) {
        if (!has_number[c] && ParseFieldNumber(fields[c], layout.decimal_comma))
          has_number[c] = true;
      }
    }
  }
  // The columns taken, in file order.
  std::vector<size_t> taken;
  std::vector<std::string> taken_names;
  names.resize(has_number.size());
  for (size_t c = 0; c < has_number.size(); ++c) {
    const ColumnNote note{static_cast<int>(c + 1), names[c]};
    if (!has_number[c]) {
      result.summary.without_numbers.push_back(note);
    } else if (taken.size() == static_cast<size_t>(kSlots)) {
      result.summary.beyond_capacity.push_back(note);
    } else {
      taken.push_back(c);
      taken_names.push_back(names[c]);
    }
  }
  if (taken.empty()) {
    result.screen_message = "No column holds a number! Aborting...";
    return Fail(result, ImportError::kNoNumbers,
                "No column of the data file holds a number; nothing was added.");
  }
  const int variable_count = static_cast<int>(taken.size());
  result.population.variables = static_cast<uint8_t>(variable_count);

  DatabaseChange change(ctx);
  std::FILE* values = change.StageStream(PathOf(ctx, DataFileName(slot)));
  if (values == nullptr) return Fail(result, ImportError::kFileError, kProblemWithFiles);
  CaseWriter cases(values, variable_count);
  std::rewind(in);
  RecordReader records(in, layout.delimiter);
  bool first = true;
  RecordReader::Step step;
  while ((step = records.Next(record)) == RecordReader::Step::kRecord && cases.written()) {
    if (first && layout.names_line) {
      first = false;
      continue;
    }
    first = false;
    // A spreadsheet saves an empty cell of a one-column sheet as an empty line; blank
    // lines after the last record are no cells.
    for (int blank = 0; blank < records.blank_lines_before() && has_number.size() == 1; ++blank) {
      cases.Put(0, std::nullopt);
      ++result.population.cases;
      TellProgress(progress, result.population.cases);
    }
    const std::vector<std::string> fields = SplitDelimited(record, layout.delimiter);
    if (fields.size() != has_number.size()) {  // the file changed between the passes
      return Fail(result, ImportError::kFileError, kProblemWithFiles);
    }
    for (int v = 0; v < variable_count; ++v) {
      const std::string& cell = fields[taken[v]];
      const std::optional<double> x = ParseFieldNumber(cell, layout.decimal_comma);
      if (!x && !cell.empty()) NoteCellNotNumber(result.summary, records.record_line(), cell);
      cases.Put(v, x);
    }
    ++result.population.cases;
    TellProgress(progress, result.population.cases);
  }
  if (step != RecordReader::Step::kEnd || !cases.written() || std::fflush(values) != 0) {
    return Fail(result, ImportError::kFileError, kProblemWithFiles);
  }
  return Finish(ctx, slot, std::move(result), change, values, cases, taken_names);
}

// The first lines of the file, for DetectLayout.
constexpr int kSampleLines = 100;

}  // namespace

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
  std::vector<std::string> sample;
  {
    DataLineReader lines(in.file, kMaxRecordLength);
    for (std::string line; static_cast<int>(sample.size()) < kSampleLines && lines.Next(line);) {
      sample.push_back(line);
    }
    if (lines.failed()) return Fail(result, ImportError::kFileError, kProblemWithFiles);
  }
  std::rewind(in.file);
  result.summary.layout = DetectLayout(sample, NamedDelimited(data_path));
  if (result.summary.layout.kind == TextLayout::Kind::kPlain) {
    return ImportPlain(ctx, slot, in.file, std::move(result), progress);
  }
  return ImportDelimited(ctx, slot, in.file, result.summary.layout, std::move(result), progress);
}

}  // namespace morv

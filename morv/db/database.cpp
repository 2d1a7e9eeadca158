/*
 * Turns the fixed-size records of the database files into tables and back, and reads the value
 * files. Record loads pass through LoadTable, which settles a left-over journal before it reads
 * and touches the caller's table only on success. Changes of a single record, and the saving of an
 * experiment, read the old contents first and then stage whole new files in a DatabaseChange,
 * while whole-table saves go straight to WriteWholeFile. Values are read either case by case from
 * an open file (ScanValueFile) or column by column from one block (ReadValueColumns), on which the
 * two single-variable readers are built.
 */
#include "morv/db/database.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <vector>

#include "morv/base/bit_cast.h"
#include "morv/base/numbers.h"
#include "morv/db/byte_io.h"
#include "morv/db/db_change.h"
#include "morv/dos/dos_files.h"

namespace morv {

namespace {

// A change a killed program left is finished before a reader looks, when the lock can be
// had at once (a change in progress holds it, and finishes by itself).
void FinishAnyInterruptedChange(const DbContext& ctx) {
  // Without a journal in the work directory a load never asks for the lock.
  if (!HasInterruptedChange(ctx)) return;
  DatabaseLock lock;
  // The result is not looked at: the load goes on whether or not the lock was had.
  lock.Acquire(ctx, 0);
}

// The FileRead state is handed back as it is, because the population list treats a missing file
// differently from an unreadable one. Unless it is kRead, `table` still holds what the caller put
// there.
template <typename Record, size_t N>
FileRead LoadTable(const DbContext& ctx, const std::string& name, size_t record_size,
                   std::array<Record, N>& table) {
  FinishAnyInterruptedChange(ctx);
  std::vector<uint8_t> bytes;
  const FileRead read = ReadRecordFile(PathOf(ctx, name), N * record_size, bytes);
  if (read != FileRead::kRead) return read;
  for (size_t k = 0; k < N; ++k) {
    size_t offset = k * record_size;
    // Stays empty for a record that starts at or past the end of the bytes, where subspan would be
    // out of range. With two and a half records in the file, k = 2 decodes the half and every
    // later k an empty span.
    std::span<const uint8_t> rest;
    if (offset < bytes.size()) {
      rest = std::span<const uint8_t>(bytes).subspan(offset,
                                                     std::min(record_size, bytes.size() - offset));
    }
    table[k] = DecodeRecord<Record>(rest);
  }
  return FileRead::kRead;
}

// Records follow one another without padding, so record k (from 0) lands at k times its encoded
// size. That has to equal the record size LoadTable is given for the same file, or the records
// after the first are read from the wrong place.
template <typename Record, size_t N>
std::vector<uint8_t> EncodeTable(const std::array<Record, N>& table) {
  ByteWriter out;
  for (const Record& record : table) Encode(record, out);
  return out.Take();
}

template <typename Record, size_t N>
bool SaveTable(const std::string& path, const std::array<Record, N>& table) {
  return WriteWholeFile(path, EncodeTable(table));
}

// Record k of an existing file, replaced as the other changes are: the file is written
// anew aside and renamed over the old one.
template <typename Record>
bool SaveRecord(const DbContext& ctx, const std::string& name, size_t record_size, int k,
                const Record& record) {
  // Slots count from 1 here and in the callers: slot 1 is at offset 0, slot 3 at twice the record
  // size.
  if (k < 1 || k > kSlots) return false;
  const std::string path = PathOf(ctx, name);
  std::vector<uint8_t> bytes;
  if (ReadRecordFile(path, kSlots * record_size, bytes) != FileRead::kRead) return false;
  const size_t offset = static_cast<size_t>(k - 1) * record_size;
  // A short file grows only as far as this record needs. If it holds 3 records and k is 5, record
  // 4 becomes zeros and nothing is added after record 5.
  if (bytes.size() < offset + record_size) bytes.resize(offset + record_size, 0);
  const std::vector<uint8_t> encoded = EncodeRecord(record);
  // Room is certain only for `record_size` bytes from `offset`, so the encoded record must not be
  // longer than that.
  std::copy(encoded.begin(), encoded.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  // With one staged file and no removals, Commit is a single rename without a journal. If either
  // call fails, the temporary is removed and the old file stays.
  DatabaseChange change(ctx);
  return change.Stage(path, bytes) && change.Commit();
}

bool WriteZeros(const std::string& path, size_t size_bytes) {
  std::vector<uint8_t> zeros(size_bytes, 0);
  return WriteWholeFile(path, zeros);
}

}  // namespace

bool LoadPopulationList(const DbContext& ctx, PopulationTable& list) {
  // A missing list is an empty database; only a change under the lock writes one.
  switch (LoadTable(ctx, ListFileName(ctx), kPopulationRecordSize, list)) {
    case FileRead::kRead:
      return true;
    case FileRead::kMissing:
      // LoadTable left `list` alone, so records from an earlier load would survive without this.
      list = PopulationTable{};
      return true;
    // Kept apart from a missing list: taken for an empty database, a list that merely cannot be
    // read could be overwritten by the next save.
    case FileRead::kNotRegular:
    case FileRead::kUnreadable:
      break;
  }
  return false;
}

bool SavePopulationRecord(const DbContext& ctx, int slot, const PopulationRecord& record) {
  return SaveRecord(ctx, ListFileName(ctx), kPopulationRecordSize, slot, record);
}

// A missing file counts as failure here, unlike in LoadPopulationList.
bool LoadVariables(const DbContext& ctx, int population, VariableTable& variables) {
  return LoadTable(ctx, VariableFileName(population), kVariableRecordSize, variables) ==
         FileRead::kRead;
}

bool SaveVariableRecord(const DbContext& ctx, int population, int variable,
                        const VariableRecord& record) {
  return SaveRecord(ctx, VariableFileName(population), kVariableRecordSize, variable, record);
}

bool LoadHistograms(const DbContext& ctx, int population, HistogramTable& histograms) {
  return LoadTable(ctx, HistogramFileName(population), kHistogramRecordSize, histograms) ==
         FileRead::kRead;
}

bool LoadExperiments(const DbContext& ctx, int population, ExperimentTable& experiments) {
  return LoadTable(ctx, ExperimentFileName(population), kExperimentRecordSize, experiments) ==
         FileRead::kRead;
}

bool SaveExperimentRecord(const DbContext& ctx, int population, int experiment,
                          const ExperimentRecord& record) {
  return SaveRecord(ctx, ExperimentFileName(population), kExperimentRecordSize, experiment, record);
}

bool CreatePopulationFiles(const DbContext& ctx, int population) {
  bool ok = WriteZeros(PathOf(ctx, VariableFileName(population)), kSlots * kVariableRecordSize);
  // The write stands before `&& ok` so that it is still tried after an earlier one failed; the
  // result is true only if all succeeded.
  ok =
      WriteZeros(PathOf(ctx, ExperimentFileName(population)), kSlots * kExperimentRecordSize) && ok;
  ok = WriteZeros(PathOf(ctx, BivariateFileName(population)), kSlots * kBivariateRecordSize) && ok;
  ok = WriteZeros(PathOf(ctx, HistogramFileName(population)), kSlots * kHistogramRecordSize) && ok;
  return ok;
}

bool SaveVariables(const DbContext& ctx, int population, const VariableTable& variables) {
  return SaveTable(PathOf(ctx, VariableFileName(population)), variables);
}

bool SaveHistograms(const DbContext& ctx, int population, const HistogramTable& histograms) {
  return SaveTable(PathOf(ctx, HistogramFileName(population)), histograms);
}

bool SaveConditions(const DbContext& ctx, int population, int experiment,
                    const ConditionSet& conditions) {
  // ConditionFileName takes the experiment first, the reverse of this function's own order;
  // swapped numbers would still compile.
  return SaveTable(PathOf(ctx, ConditionFileName(experiment, population)), conditions);
}

bool SaveExperimentFiles(const DbContext& ctx, int population, int experiment,
                         const ConditionSet& conditions, const ExperimentTable& experiments) {
  // Checked before `population - 1` is used as an index into the list.
  if (population < 1 || population > kSlots || experiment < 1 || experiment > kSlots) return false;
  // Counted afresh from the table instead of adding one to the old count, so saving over a slot
  // that already has a name does not count it twice.
  int named = 0;
  for (const ExperimentRecord& e : experiments) named += e.name.empty() ? 0 : 1;
  PopulationTable list{};
  // The list file is replaced as a whole, so the other populations' records must be read first to
  // be written back unchanged.
  if (!LoadPopulationList(ctx, list)) return false;
  list[population - 1].univariate_experiments = static_cast<uint8_t>(named);
  DatabaseChange change(ctx);
  // Staging writes only temporaries beside the targets. After a failed stage the later ones are
  // skipped, Commit is not reached, and the destructor removes what was staged.
  bool ok =
      change.Stage(PathOf(ctx, ConditionFileName(experiment, population)), EncodeTable(conditions));
  ok = ok && change.Stage(PathOf(ctx, ExperimentFileName(population)), EncodeTable(experiments));
  ok = ok && change.Stage(PathOf(ctx, ListFileName(ctx)), EncodeTable(list));
  return ok && change.Commit();
}

bool LoadConditions(const DbContext& ctx, int population, int experiment,
                    ConditionSet& conditions) {
  return LoadTable(ctx, ConditionFileName(experiment, population), kConditionRecordSize,
                   conditions) == FileRead::kRead;
}

// Judges by stat alone, without opening the file. An empty file is whole, and one of 4001 bytes is
// damaged.
ValueFileState CheckValueFile(const DbContext& ctx, int population) {
  struct stat info;
  if (stat(PathOf(ctx, DataFileName(population)).c_str(), &info) != 0) {
    return ValueFileState::kUnreadable;
  }
  if (!S_ISREG(info.st_mode)) return ValueFileState::kDamaged;
  return info.st_size % kValueSize == 0 ? ValueFileState::kWhole : ValueFileState::kDamaged;
}

std::string DamagedValueFileMessage(int population) {
  return "The value file " + DataFileName(population) +
         " is damaged: it is not an ordinary file of whole values. Nothing was computed from it.";
}

namespace {

// Calls take(variable, value) for every non-missing value from the file's current
// position on, case by case. Whole cases at a time; a last case cut short still gives the
// values it holds (the caller has checked that the size is a whole number of values).
template <typename Take>
bool ScanValues(std::FILE* file, int variable_count, Take take) {
  // The buffer holds a whole number of cases, so each full read begins at the first variable of a
  // case and the offset in the buffer is enough to tell the variable. This relies on the file
  // position being at the start of a case on entry.
  const size_t stride = static_cast<size_t>(variable_count) * kValueSize;
  std::vector<uint8_t> chunk(stride * 4096);
  size_t got;
  while ((got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0) {
    for (size_t at = 0; at + kValueSize <= got; at += kValueSize) {
      const float value =
          ByteReader(std::span<const uint8_t>(chunk).subspan(at, kValueSize)).Single();
      // With 3 variables a case takes 12 bytes; at offset 16, 16 % 12 / 4 + 1 gives variable 2.
      if (value != MissingValue) take(static_cast<int>(at % stride / kValueSize) + 1, value);
    }
  }
  // fread returns 0 both at the end and on an error. Values read before an error have already gone
  // to `take`, so a caller must drop them when this is false.
  return !std::ferror(file);
}

}  // namespace

ValueFileState ScanValueFile(std::FILE* file, int variable_count,
                             const std::function<void(int variable, float value)>& take) {
  // A count of 0 would make the stride zero, and a negative one would become huge when converted
  // to size_t.
  if (variable_count < 1) return ValueFileState::kUnreadable;
  struct stat info;
  if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return ValueFileState::kUnreadable;
  if (info.st_size % kValueSize != 0) return ValueFileState::kDamaged;
  return ScanValues(file, variable_count, take) ? ValueFileState::kWhole
                                                : ValueFileState::kUnreadable;
}

ValueFileState ReadValueColumns(const DbContext& ctx, int population, int variable_count,
                                std::span<ValueColumn> columns) {
  for (ValueColumn& column : columns) {
    column.stored = 0;
    // One column out of range refuses the whole call before the file is opened.
    if (variable_count < 1 || column.variable < 1 || column.variable > variable_count) {
      return ValueFileState::kUnreadable;
    }
  }
  bool not_regular = false;
  std::FILE* file = OpenRegularFile(PathOf(ctx, DataFileName(population)), "rb", &not_regular);
  if (file == nullptr) return not_regular ? ValueFileState::kDamaged : ValueFileState::kUnreadable;
  struct stat info;
  ValueFileState state = ValueFileState::kUnreadable;
  if (fstat(fileno(file), &info) == 0) {
    if (info.st_size % kValueSize != 0) {
      state = ValueFileState::kDamaged;
    } else {
      // The whole file in one read, then each column straight out of it (a run's start
      // waits for this; value by value it took some milliseconds). The room is not
      // cleared first: the read fills what is looked at.
      const size_t size = static_cast<size_t>(info.st_size);
      const std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
      // `got`, not `size`, bounds the loops below: should the file have shrunk since fstat, the
      // unfilled rest of the block is never looked at.
      const size_t got = size == 0 ? 0 : std::fread(bytes.get(), 1, size, file);
      if (!std::ferror(file)) {
        const size_t stride = static_cast<size_t>(variable_count) * kValueSize;
        // Variable 2 of 3 starts at byte 4 and steps by 12: bytes 4, 16, 28 and so on.
        for (ValueColumn& column : columns) {
          // A last case cut short still gives the values it holds.
          for (size_t at = static_cast<size_t>(column.variable - 1) * kValueSize;
               at + kValueSize <= got; at += stride) {
            // The lowest byte comes first whatever the machine's own order: 00 00 80 3F gives
            // 0x3F800000, which is 1.0. Widening to uint32_t before the shift keeps the top byte
            // out of an int's sign bit.
            const uint32_t bits = uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 |
                                  uint32_t{bytes[at + 2]} << 16 | uint32_t{bytes[at + 3]} << 24;
            const float value = BitCast<float>(bits);
            if (value == MissingValue) continue;
            // With capacity 0 the buffer is never touched and may be null, which is how
            // ReadVariableValues counts.
            if (column.stored < column.capacity) column.buffer[column.stored] = value;
            ++column.stored;
          }
        }
        state = ValueFileState::kWhole;
      }
    }
  }
  std::fclose(file);
  return state;
}

bool ReadVariableValuesInto(const DbContext& ctx, int population, int variable_count, int variable,
                            float* buffer, int32_t capacity, int32_t& stored) {
  ValueColumn column{variable, buffer, capacity};
  const ValueFileState state =
      ReadValueColumns(ctx, population, variable_count, std::span<ValueColumn>(&column, 1));
  // Zero whenever the read fails, since counting starts only after the whole block was read
  // without error.
  stored = column.stored;
  return state == ValueFileState::kWhole;
}

bool ReadVariableValues(const DbContext& ctx, int population, int variable_count, int variable,
                        std::vector<float>& values) {
  values.clear();
  int32_t stored = 0;
  // The first pass only counts, so that `values` can be sized exactly before the second fills it.
  if (!ReadVariableValuesInto(ctx, population, variable_count, variable, nullptr, 0, stored)) {
    return false;
  }
  values.resize(static_cast<size_t>(stored));
  // `stored` is passed twice: by value as the capacity, and by reference for the new count, so
  // overwriting it does not alter the limit. The contents of `values` count only when this returns
  // true.
  return ReadVariableValuesInto(ctx, population, variable_count, variable, values.data(), stored,
                                stored);
}

}  // namespace morv

#include "morv/db/database.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "morv/base/numbers.h"
#include "morv/db/byte_io.h"

namespace morv {

namespace {

template <typename Record, size_t N>
bool LoadTable(const std::string& path, size_t record_size, std::array<Record, N>& table) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  for (size_t k = 0; k < N; ++k) {
    size_t offset = k * record_size;
    std::span<const uint8_t> rest;
    if (offset < bytes.size()) {
      rest = std::span<const uint8_t>(bytes).subspan(offset,
                                                     std::min(record_size, bytes.size() - offset));
    }
    table[k] = DecodeRecord<Record>(rest);
  }
  return true;
}

template <typename Record, size_t N>
bool SaveTable(const std::string& path, const std::array<Record, N>& table) {
  ByteWriter out;
  for (const Record& record : table) Encode(record, out);
  return WriteWholeFile(path, out.bytes());
}

template <typename Record>
bool SaveRecord(const std::string& path, size_t record_size, int k, const Record& record) {
  if (k < 1 || k > kSlots) return false;
  return WriteAt(path, static_cast<uint64_t>(k - 1) * record_size, EncodeRecord(record));
}

bool WriteZeros(const std::string& path, size_t size_bytes) {
  std::vector<uint8_t> zeros(size_bytes, 0);
  return WriteWholeFile(path, zeros);
}

}  // namespace

bool LoadPopulationList(const DbContext& ctx, PopulationTable& list) {
  std::string path = PathOf(ctx, ListFileName(ctx));
  if (LoadTable(path, kPopulationRecordSize, list)) return true;
  // Only a missing list is created: one that exists but cannot be read is left alone.
  std::error_code error;
  if (std::filesystem::exists(path, error) || error) return false;
  if (!WriteZeros(path, kSlots * kPopulationRecordSize)) return false;
  return LoadTable(path, kPopulationRecordSize, list);
}

bool SavePopulationRecord(const DbContext& ctx, int slot, const PopulationRecord& record) {
  return SaveRecord(PathOf(ctx, ListFileName(ctx)), kPopulationRecordSize, slot, record);
}

bool LoadVariables(const DbContext& ctx, int population, VariableTable& variables) {
  return LoadTable(PathOf(ctx, VariableFileName(population)), kVariableRecordSize, variables);
}

bool SaveVariableRecord(const DbContext& ctx, int population, int variable,
                        const VariableRecord& record) {
  return SaveRecord(PathOf(ctx, VariableFileName(population)), kVariableRecordSize, variable,
                    record);
}

bool LoadHistograms(const DbContext& ctx, int population, HistogramTable& histograms) {
  return LoadTable(PathOf(ctx, HistogramFileName(population)), kHistogramRecordSize, histograms);
}

bool LoadExperiments(const DbContext& ctx, int population, ExperimentTable& experiments) {
  return LoadTable(PathOf(ctx, ExperimentFileName(population)), kExperimentRecordSize, experiments);
}

bool SaveExperimentRecord(const DbContext& ctx, int population, int experiment,
                          const ExperimentRecord& record) {
  return SaveRecord(PathOf(ctx, ExperimentFileName(population)), kExperimentRecordSize, experiment,
                    record);
}

bool CreatePopulationFiles(const DbContext& ctx, int population) {
  bool ok = WriteZeros(PathOf(ctx, VariableFileName(population)), kSlots * kVariableRecordSize);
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
  return SaveTable(PathOf(ctx, ConditionFileName(experiment, population)), conditions);
}

bool LoadConditions(const DbContext& ctx, int population, int experiment,
                    ConditionSet& conditions) {
  return LoadTable(PathOf(ctx, ConditionFileName(experiment, population)), kConditionRecordSize,
                   conditions);
}

namespace {

// Calls take(value) for every non-missing value of the variable, in file order: the
// first at record v - 1, each next one V records further on.
template <typename Take>
bool ForEachValue(const DbContext& ctx, int population, int variable_count, int variable,
                  Take take) {
  if (variable_count < 1 || variable < 1 || variable > variable_count) return false;
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(PathOf(ctx, DataFileName(population)), bytes)) return false;
  const uint64_t size = bytes.size();
  const uint64_t stride = static_cast<uint64_t>(variable_count) * kValueSize;
  for (uint64_t at = static_cast<uint64_t>(variable - 1) * kValueSize; at < size; at += stride) {
    // A last value cut short by the file's end reads its missing bytes as zero.
    uint8_t raw[kValueSize] = {0, 0, 0, 0};
    std::memcpy(raw, bytes.data() + at, std::min<uint64_t>(kValueSize, size - at));
    float value = ByteReader(raw).Single();
    if (value != MissingValue) take(value);
  }
  return true;
}

}  // namespace

bool ReadVariableValuesInto(const DbContext& ctx, int population, int variable_count, int variable,
                            float* buffer, int32_t capacity, int32_t& stored) {
  stored = 0;
  return ForEachValue(ctx, population, variable_count, variable, [&](float value) {
    if (stored < capacity) buffer[stored] = value;
    ++stored;
  });
}

bool ReadVariableValues(const DbContext& ctx, int population, int variable_count, int variable,
                        std::vector<float>& values) {
  values.clear();
  return ForEachValue(ctx, population, variable_count, variable,
                      [&](float value) { values.push_back(value); });
}

}  // namespace morv

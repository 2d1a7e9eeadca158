// The records of the population database, their exact sizes on disk, and their
// field-by-field encoding (little-endian). Record k of a 17-record file lives at byte
// offset (k - 1) x record size. Decoding a short buffer reads the missing bytes as zero.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morv {

inline constexpr int kSlots = 17;              // populations, variables, experiments
inline constexpr int kConditionCount = 4;      // conditions per experiment
inline constexpr int kStoredMeans = 113;       // sample means kept per condition
inline constexpr int kHistogramCapacity = 25;  // bins stored per condition histogram
inline constexpr int kBins = 15;               // bins used by the database histograms
inline constexpr int kNameCapacity = 22;       // text[22] names

inline constexpr size_t kPopulationRecordSize = 30;
inline constexpr size_t kVariableRecordSize = 60;
inline constexpr size_t kHistogramRecordSize = 30;
inline constexpr size_t kExperimentRecordSize = 49;
inline constexpr size_t kBivariateRecordSize = 72;
inline constexpr size_t kConditionRecordSize = 1168;
inline constexpr size_t kValueSize = 4;  // one single in DATA.Pnn

enum SamplingType : uint8_t {
  kNoSampling = 0,
  kSrsWithout = 1,  // "SRSN"
  kSrsWith = 2,     // "SRSW"
  kSystematic = 3,  // "SYS"
};
// "SRSN", "SRSW", "SYS"; "*" for any other value.
std::string SamplingTypeName(uint8_t type);
// The one reading of those names (exactly as written): kNoSampling for any other text.
SamplingType ParseSamplingType(std::string_view name);
// The next type in the screens' cycle SRSN, SRSW, SYS, SRSN ...; any other value gives SRSN.
SamplingType NextSamplingType(uint8_t type);

struct PopulationRecord {
  std::string name;   // empty in a free slot
  int32_t cases = 0;  // 0 = free slot
  uint8_t variables = 0;
  uint8_t univariate_experiments = 0;
  uint8_t bivariate_experiments = 0;  // always 0
  bool operator==(const PopulationRecord&) const = default;
};

struct VariableRecord {
  std::string name;
  int32_t count = 0;     // non-missing values; 0 = not active
  uint8_t mean_bin = 0;  // 1..15
  double mean = 0;
  double standard_deviation = 0;  // divisor = count
  double skewness = 0;
  float maximum = 0;
  float minimum = 0;
  bool operator==(const VariableRecord&) const = default;
};

struct HistogramRecord {
  std::array<uint16_t, kBins> heights{};  // bar heights of bins 1..15, at most 75
  bool operator==(const HistogramRecord&) const = default;
};

// One condition's design as an ExperimentRecord stores it.
struct DesignRecord {
  uint8_t variable = 0;  // 0 = condition not used
  uint8_t sampling_type = 0;
  int32_t sample_size = 0;
  bool operator==(const DesignRecord&) const = default;
};

struct ExperimentRecord {
  std::string name;     // empty in a free slot
  int16_t samples = 0;  // S; 0 = no experiment
  std::array<DesignRecord, kConditionCount> designs{};
  bool operator==(const ExperimentRecord&) const = default;
};

// Counts and upper bounds of one condition histogram (index 0 = bin 1).
struct ConditionHistogram {
  std::array<uint16_t, kHistogramCapacity> counts{};
  std::array<float, kHistogramCapacity> bounds{};
  bool operator==(const ConditionHistogram&) const = default;
};

// One experiment condition: its design and every result of its run. The same record is
// the in-memory condition and a record of a condition file EXPUEee.Pnn.
struct ConditionRecord {
  uint8_t active = 0;
  uint8_t variable = 0;
  int32_t sample_size = 0;
  uint8_t sampling_type = 0;
  uint8_t missing_case = 0;                    // the workbench's (quick experiments)
  std::array<uint8_t, 12> workbench_values{};  // the workbench's sample values, raw bytes
  float exp_th = 0;
  double exp_ob = 0;
  double sum_means = 0;
  double mean_squared_means = 0;  // E2
  double sum_squared_means = 0;
  float sigma = 0;  // population standard deviation
  float bias_th = 0;
  float bias_ob = 0;
  float se_th = 0;
  float se_ob = 0;
  float rme_th = 0;
  float rme_ob = 0;
  int32_t systematic_samples = 0;                  // K, type 3
  std::array<uint8_t, 16> workbench_systematic{};  // the workbench's, raw bytes
  float scratch = 0;
  std::array<float, kStoredMeans> means{};  // means of samples 1..113 (index 0 = sample 1)
  // 0: means on the own scale, 1: means on the common scale, 2: errors, 3: relative errors.
  std::array<ConditionHistogram, 4> histograms{};
  float error_width = 0;           // histogram 3
  float relative_error_width = 0;  // histogram 4
  bool operator==(const ConditionRecord&) const = default;
};

using PopulationTable = std::array<PopulationRecord, kSlots>;
using VariableTable = std::array<VariableRecord, kSlots>;
using HistogramTable = std::array<HistogramRecord, kSlots>;
using ExperimentTable = std::array<ExperimentRecord, kSlots>;
using ConditionSet = std::array<ConditionRecord, kConditionCount>;

class ByteReader;
class ByteWriter;

void Encode(const PopulationRecord& record, ByteWriter& out);
void Encode(const VariableRecord& record, ByteWriter& out);
void Encode(const HistogramRecord& record, ByteWriter& out);
void Encode(const ExperimentRecord& record, ByteWriter& out);
void Encode(const ConditionRecord& record, ByteWriter& out);
void Decode(ByteReader& in, PopulationRecord& record);
void Decode(ByteReader& in, VariableRecord& record);
void Decode(ByteReader& in, HistogramRecord& record);
void Decode(ByteReader& in, ExperimentRecord& record);
void Decode(ByteReader& in, ConditionRecord& record);

// One record as its bytes, and a record from its bytes (short input: zeros).
template <typename Record>
std::vector<uint8_t> EncodeRecord(const Record& record);
template <typename Record>
Record DecodeRecord(std::span<const uint8_t> bytes);

}  // namespace morv

// The workbench's population: twelve named cases and the variables V1..V4 with whole
// values 36..60 (0 = missing), their derived parameters, and the working records 5..8
// (the editor's backup of a variable, the sample populations of the quick experiments).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace morv {

inline constexpr int kSmallCases = 12;
inline constexpr int kSmallVariables = 4;  // V1..V4: records 1..4
inline constexpr int kSmallRecords = 8;    // records 5..8: working copies
inline constexpr uint8_t kSmallMissing = 0;
inline constexpr uint8_t kSmallLowest = 36;
inline constexpr uint8_t kSmallHighest = 60;
inline constexpr int kSmallClasses = kSmallHighest - kSmallLowest + 1;  // one per value

// One variable. `values` are indexed by case - 1. The fields from `n` to `mean` are
// derived: valid only after ComputeParameters on the current values.
struct SmallVariable {
  std::array<uint8_t, kSmallCases> values{};
  uint8_t n = 0;        // cases with a value
  uint8_t minimum = 0;  // smallest value present
  uint8_t maximum = 0;  // largest value present
  float st_dev = 0;     // divisor n
  float median = 0;     // a whole number: the mean of the two middle values is truncated
  float mean = 0;
  bool active = false;  // at least one value
  bool operator==(const SmallVariable&) const = default;
};

// Records 1..8, numbered as the workbench numbers them.
struct SmallPopulation {
  std::array<SmallVariable, kSmallRecords> records{};

  SmallVariable& Record(int k) { return records[k - 1]; }
  const SmallVariable& Record(int k) const { return records[k - 1]; }
  // Record k + 4: the backup of variable k in the variable editor, and the sample
  // population of quick-experiment condition k.
  SmallVariable& WorkingCopy(int k) { return records[k + kSmallVariables - 1]; }
  const SmallVariable& WorkingCopy(int k) const { return records[k + kSmallVariables - 1]; }
  bool operator==(const SmallPopulation&) const = default;
};

// The labels of cases 1..12, eight characters each; they cannot be edited.
inline constexpr std::array<std::string_view, kSmallCases> kCaseLabels = {
    "DUNE  P.", "FOLK  T.", "LUND  S.", "MOSS  D.", "NOVA  H.", "OAKES L.",
    "PIKE  W.", "QUILL A.", "STARK N.", "TOLL  F.", "UDALL O.", "WREN  C."};

// The names of variables 1..4.
inline constexpr std::array<std::string_view, kSmallVariables> kSmallVariableNames = {"V1", "V2",
                                                                                      "V3", "V4"};

// V1 of the built-in data, cases 1..12.
inline constexpr std::array<uint8_t, kSmallCases> kBuiltInV1 = {52, 40, 48, 36, 56, 52,
                                                                48, 60, 44, 48, 48, 44};

// The population every workbench entry starts from: V1 with its parameters, every other
// record empty and inactive.
SmallPopulation BuiltInPopulation();

// Recomputes the derived fields from the values. `active` follows the values; a record
// without values gets n, minimum, maximum and the reals 0.
void ComputeParameters(SmallVariable& variable);

// Copies the values and `active` (the derived fields are left as they are).
void CopyValues(const SmallVariable& from, SmallVariable& to);

}  // namespace morv

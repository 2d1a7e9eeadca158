// The design of an experiment as the engine takes it: up to four conditions and the
// number of samples, in numbers. Each screen maps its cells to a design and the answer
// of the validation back to a cell; morvdb builds one from its arguments.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "morv/db/records.h"
#include "morv/sampling/sampling.h"

namespace morv {

// Numbers as typed: 0 is "nothing given" ("*"), -1 a text that is no number.
struct ConditionDesign {
  int64_t variable = 0;                 // 0: the condition is not used
  uint8_t sampling_type = kNoSampling;  // kNoSampling: no type given
  int64_t sample_size = 0;
  int64_t missing_case = 0;  // the workbench's non-respondent; 0 = none
};

struct ExperimentDesign {
  std::array<ConditionDesign, kConditionCount> conditions{};
  int64_t number_of_samples = 0;
};

// What a population allows a design, and what the answers say.
struct DesignLimits {
  int highest_variable = kSlots;
  std::array<bool, kSlots> active{};      // variable v at v - 1
  std::array<int32_t, kSlots> present{};  // N: the values variable v has
  int64_t largest_size = 99999;           // the experiment form's five digits
  bool systematic_size_free = false;      // the workbench: the run replaces a SYS size
  bool missing_cases = false;             // the workbench's fourth column
  int32_t largest_missing_case = 0;       // the case numbers it takes
  std::string no_variable_message;        // "Must specify a variable 1 - 17!"
  std::string samples_message;            // "Must specify number of samples!"
};

// The univariate experiments' limits: the population's 17 variables.
DesignLimits ExperimentLimits(const VariableTable& variables);

enum class DesignField { kVariable, kType, kSize, kMissingCase, kNumberOfSamples, kNoCondition };

// The answer of the validation. A refused design names the condition (1..4; 0 for the
// number of samples and for "no condition given") and the kind of field, with its message.
struct DesignCheck {
  bool ok = false;
  int condition = 0;
  DesignField field = DesignField::kNoCondition;
  std::string message;  // empty when ok
  // The unused conditions whose size and missing case were read as nothing: a screen
  // shows their cells as "*".
  std::array<bool, kConditionCount> cleared{};
};

// Checks the conditions in order 1..4, then the number of samples. Once an error is
// found, the later conditions' types, sizes and missing cases are no longer read, but
// their variables are: the field reported is the first error's, replaced by any later
// variable error and last by an error of the number of samples; with no error and no
// condition used, the answer is kNoCondition. As far as it gets, the design goes into the
// state's conditions and S into number_of_samples (an unused condition's size and missing
// case become 0, in the design too).
DesignCheck ValidateDesign(ExperimentDesign& design, const DesignLimits& limits,
                           ExperimentState& state);

// The designs of the state's conditions and S (what a screen shows when it opens).
ExperimentDesign DesignOf(const ExperimentState& state);

}  // namespace morv

/*
 * Checks a typed design against a population's limits and writes what passes into the experiment
 * state. ValidateDesign goes through the conditions and then the number of samples, asking the two
 * predicates about sizes and missing cases; the last refusal decides which field MessageFor puts
 * into words. The state is written along the way, so a refused design can leave it partly updated.
 * ExperimentLimits copies the counts, so limits must be built again when the variable table
 * changes. DesignOf goes the other way, from state to design.
 */
#include "morv/sampling/design.h"

#include "morv/sampling/experiment.h"

namespace morv {

namespace {

std::string MessageFor(DesignField field, const DesignLimits& limits) {
  switch (field) {
    case DesignField::kVariable:
      return kVariableNotActive;
    case DesignField::kType:
      return kMustSpecifyType;
    case DesignField::kSize:
      return kSamplingSizeIncorrect;
    case DesignField::kMissingCase:
      return kMissingCaseIncorrect;
    case DesignField::kNumberOfSamples:
      return limits.samples_message;
    case DesignField::kNoCondition:
      return limits.no_variable_message;
  }
  return "";
}

// Only sampling with replacement may take more than the values present: with 150 present, n = 151
// passes for kSrsWith and fails for the other types. A free systematic size returns first, so even
// 0 or -1 gets through.
bool SizeAllowed(uint8_t type, int64_t n, int32_t present, const DesignLimits& limits) {
  if (type == kSystematic && limits.systematic_size_free) return true;
  if (n < 1 || n > limits.largest_size) return false;
  return type == kSrsWith || n <= present;
}

// A non-respondent leaves N - 1 values: none at all is no population, and a sample
// without replacement (or a systematic one) must still fit.
bool MissingCaseAllowed(uint8_t type, int64_t n, int64_t missing, int32_t present,
                        const DesignLimits& limits) {
  if (missing < 0 || missing > limits.largest_missing_case) return false;
  if (missing == 0) return true;
  if (present == 1) return false;
  return type == kSrsWith || n <= present - 1;
}

}  // namespace

DesignLimits ExperimentLimits(const VariableTable& variables) {
  DesignLimits limits;
  for (int v = 0; v < kSlots; ++v) {
    limits.active[v] = variables[v].count > 0;
    limits.present[v] = variables[v].count;
  }
  limits.no_variable_message = kMustSpecifyVariable;
  limits.samples_message = kMustSpecifySamples;
  return limits;
}

DesignCheck ValidateDesign(ExperimentDesign& design, const DesignLimits& limits,
                           ExperimentState& state) {
  DesignCheck check;
  bool error = false;
  auto refuse = [&](int condition, DesignField field) {
    error = true;
    check.condition = condition;
    check.field = field;
  };
  bool any_active = false;
  for (int c = 1; c <= kConditionCount; ++c) {
    ConditionDesign& wanted = design.conditions[c - 1];
    ConditionRecord& condition = state.conditions[c - 1];
    int64_t variable = wanted.variable;
    // The range tests must come first, because variable - 1 indexes limits.active.
    if (variable < 0 || variable > limits.highest_variable ||
        (variable > 0 && !limits.active[variable - 1])) {
      refuse(c, DesignField::kVariable);
      variable = 0;
    }
    condition.variable = static_cast<uint8_t>(variable);
    condition.active = variable != 0 ? 1 : 0;
    any_active = any_active || condition.active;
    // From the first error on, the state keeps its former type, size and missing case for this
    // condition and the later ones.
    if (error) continue;

    // Tested before the branch for unused conditions, so a condition without a variable needs a
    // valid type too.
    if (wanted.sampling_type == kNoSampling || wanted.sampling_type > kSystematic) {
      refuse(c, DesignField::kType);
      continue;
    }
    condition.sampling_type = wanted.sampling_type;

    if (!condition.active) {
      wanted.sample_size = 0;
      condition.sample_size = 0;
      if (limits.missing_cases) {
        wanted.missing_case = 0;
        condition.missing_case = 0;
      }
      check.cleared[c - 1] = true;
      continue;
    }

    const int32_t present = limits.present[variable - 1];
    if (!SizeAllowed(condition.sampling_type, wanted.sample_size, present, limits)) {
      condition.sample_size = 0;
      refuse(c, DesignField::kSize);
      continue;
    }
    // A free systematic size can arrive here as -1; the state then gets 0.
    condition.sample_size = static_cast<int32_t>(wanted.sample_size < 0 ? 0 : wanted.sample_size);

    if (!limits.missing_cases) continue;
    if (!MissingCaseAllowed(condition.sampling_type, condition.sample_size, wanted.missing_case,
                            present, limits)) {
      condition.missing_case = 0;
      refuse(c, DesignField::kMissingCase);
      continue;
    }
    condition.missing_case = static_cast<uint8_t>(wanted.missing_case);
  }

  // The upper limit also keeps the value within int16_t for the cast below.
  if (design.number_of_samples < 1 || design.number_of_samples > 9999) {
    refuse(0, DesignField::kNumberOfSamples);
    state.number_of_samples = 0;
  } else {
    state.number_of_samples = static_cast<int16_t>(design.number_of_samples);
  }
  // Asked only when no error was found, since refuse would overwrite the field already reported.
  if (!error && !any_active) refuse(0, DesignField::kNoCondition);
  check.ok = !error;
  if (!check.ok) check.message = MessageFor(check.field, limits);
  return check;
}

ExperimentDesign DesignOf(const ExperimentState& state) {
  ExperimentDesign design;
  for (int c = 0; c < kConditionCount; ++c) {
    const ConditionRecord& condition = state.conditions[c];
    design.conditions[c] = {condition.variable, condition.sampling_type, condition.sample_size,
                            condition.missing_case};
  }
  design.number_of_samples = state.number_of_samples;
  return design;
}

}  // namespace morv

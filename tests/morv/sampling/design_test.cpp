/*
 * Checks the rules ValidateDesign applies before an experiment may run. A design and the limits of
 * its population go in; the verdict comes back with the condition, field and message to show, and
 * unused conditions are wiped in the design itself. The limits come from a variable table in one
 * test and are filled in by hand in another.
 */
#include <gtest/gtest.h>

#include "morv/sampling/design.h"
#include "morv/sampling/experiment.h"

namespace morv {
namespace {

// The answers name the condition and the kind of field, whatever screen asked.
TEST(ExperimentDesign, TheAnswerNamesTheConditionAndTheField) {
  VariableTable variables{};
  // Variable 2 has ten values, so 11 is the smallest sample SYS must refuse, while SRSW may draw a
  // value twice and accepts 11.
  variables[0].count = 100;
  variables[1].count = 10;
  struct Case {
    const char* name;
    ConditionDesign second;  // condition 1 is always variable 1, SRSN 10
    int64_t samples;
    bool ok;
    int condition;
    DesignField field;
    const char* message;
  } cases[] = {
      {"valid", {2, kSystematic, 10}, 100, true, 0, DesignField::kNoCondition, ""},
      {"SYS above N",
       {2, kSystematic, 11},
       100,
       false,
       2,
       DesignField::kSize,
       kSamplingSizeIncorrect},
      {"SRSW above N", {2, kSrsWith, 11}, 100, true, 0, DesignField::kNoCondition, ""},
      {"size above the form's",
       {2, kSrsWith, 100000},
       100,
       false,
       2,
       DesignField::kSize,
       kSamplingSizeIncorrect},
      {"no type", {2, kNoSampling, 5}, 100, false, 2, DesignField::kType, kMustSpecifyType},
      {"variable 18", {18, kSrsWith, 5}, 100, false, 2, DesignField::kVariable, kVariableNotActive},
      {"inactive variable",
       {3, kSrsWith, 5},
       100,
       false,
       2,
       DesignField::kVariable,
       kVariableNotActive},
      {"S of 10,000",
       {2, kSrsWith, 5},
       10000,
       false,
       0,
       DesignField::kNumberOfSamples,
       kMustSpecifySamples},
      {"S after a size error",
       {2, kSrsWithout, 11},
       0,
       false,
       0,
       DesignField::kNumberOfSamples,
       kMustSpecifySamples},
  };
  // In the last row both the size of 11 and S = 0 are wrong: the answer must be the number of
  // samples, with condition 0 because that field belongs to no condition.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExperimentDesign design;
    design.conditions[0] = {1, kSrsWithout, 10};
    design.conditions[1] = c.second;
    // Conditions from the third on are given nothing but a type, and the valid rows must pass all
    // the same.
    for (int k = 2; k < kConditionCount; ++k) design.conditions[k].sampling_type = kSrsWithout;
    design.number_of_samples = c.samples;
    ExperimentState state;
    const DesignCheck check = ValidateDesign(design, ExperimentLimits(variables), state);
    EXPECT_EQ(check.ok, c.ok);
    if (!c.ok) {
      EXPECT_EQ(check.condition, c.condition);
      EXPECT_EQ(check.field, c.field);
    }
    EXPECT_EQ(check.message, c.message);
  }
}

TEST(ExperimentDesign, UnusedConditionsAreClearedAndMissingCasesCheckedWhereTaken) {
  DesignLimits limits;
  limits.highest_variable = 4;
  limits.active[0] = true;
  limits.present[0] = 12;
  limits.missing_cases = true;
  limits.largest_missing_case = 12;
  ExperimentDesign design;
  // With 12 values present and case 12 as the non-respondent, 11 are left, so a size of 11 just
  // fits.
  design.conditions[0] = {1, kSrsWithout, 11, 12};
  // Variable 0 marks the condition as unused, so its size 5 and missing case 3 are wiped rather
  // than refused.
  design.conditions[1] = {0, kSrsWith, 5, 3};
  design.conditions[2] = {0, kSrsWith, 0, 0};
  design.conditions[3] = {0, kSrsWith, 0, 0};
  design.number_of_samples = 50;
  ExperimentState state;
  DesignCheck check = ValidateDesign(design, limits, state);
  ASSERT_TRUE(check.ok) << check.message;
  EXPECT_EQ(state.conditions[0].missing_case, 12);
  EXPECT_TRUE(check.cleared[1]);
  EXPECT_EQ(design.conditions[1].sample_size, 0);
  EXPECT_EQ(design.conditions[1].missing_case, 0);
  // Without replacement, a sample of 12 does not fit in the 11 values a non-respondent
  // leaves.
  design.conditions[0].sample_size = 12;
  // Twelve values are present, so the size alone would pass; the missing case is the field to be
  // named.
  check = ValidateDesign(design, limits, state);
  EXPECT_EQ(check.field, DesignField::kMissingCase);
  EXPECT_EQ(check.message, kMissingCaseIncorrect);
}

TEST(ExperimentDesign, TheTypeNamesAreReadInOnePlace) {
  EXPECT_EQ(ParseSamplingType("SRSN"), kSrsWithout);
  EXPECT_EQ(ParseSamplingType("SRSW"), kSrsWith);
  EXPECT_EQ(ParseSamplingType("SYS"), kSystematic);
  // Matching is exact: lower case and a mere prefix both give no type.
  EXPECT_EQ(ParseSamplingType("sys"), kNoSampling);
  EXPECT_EQ(ParseSamplingType("SRS"), kNoSampling);
  EXPECT_EQ(NextSamplingType(kNoSampling), kSrsWithout);
  EXPECT_EQ(NextSamplingType(kSrsWith), kSystematic);
  EXPECT_EQ(NextSamplingType(kSystematic), kSrsWithout);
}

}  // namespace
}  // namespace morv

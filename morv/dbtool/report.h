// The texts morvdb prints: the population and variable tables and the estimates of an
// experiment, as a table (numbers as the screens show them) or as CSV (full precision).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "morv/db/records.h"
#include "morv/sampling/coverage.h"

namespace morv::dbtool {

// A field of delimited text: in double quotes (with its quotes doubled) when it holds the
// delimiter, a quote, a line break or blanks at either end, or would read as a number
// (a name such as "1990" would make a line of names a line of values).
std::string DelimitedField(std::string_view text, char delimiter);

std::string PopulationTableText(const PopulationTable& list);
// slot,name,cases,variables,experiments: one row per occupied slot.
std::string PopulationCsvText(const PopulationTable& list);
std::string VariableTableText(const VariableTable& variables, const HistogramTable& histograms);

// The conditions of one experiment with what they need besides their records.
struct ExperimentReport {
  const ConditionSet* conditions = nullptr;
  std::array<double, kConditionCount> mu{};    // mean of each condition's variable
  std::array<int, kConditionCount> samples{};  // samples drawn per condition
  // With --coverage: the intervals' coverage (rows and columns after the others).
  const std::array<Coverage, kConditionCount>* coverage = nullptr;
};

std::string EstimateTableText(const ExperimentReport& report);
inline constexpr char kCsvHeader[] =
    "condition,variable,type,size,samples,mu,exp_th,exp_ob,bias_th,bias_ob,diff_exp,se_th,"
    "se_ob,diff_se,rme_th,rme_ob,diff_rme";
// With coverage, these columns follow: the level (percent), the share of intervals that
// cover mu, their mean width, and the exact share where known (empty otherwise).
inline constexpr char kCoverageCsvColumns[] = ",level,coverage,mean_width,exact_coverage";
std::string EstimateCsvText(const ExperimentReport& report);

// Shortest text that reads back as the same value.
std::string ExactText(float value);
std::string ExactText(double value);

}  // namespace morv::dbtool

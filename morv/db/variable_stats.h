// A variable's summary statistics and its 15-bin histogram, as the import computes them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "morv/db/records.h"

namespace morv {

// Running sums of one variable during an import: of the numbers as read (the value file
// holds them as 4-byte reals, whose rounding would bias the statistics: 150 petal lengths
// of iris summed as singles give a mean of 3.75799999 for 563.7 / 150 = 3.758).
struct VariableAccumulator {
  double sum = 0;
  double sum_squares = 0;
  double sum_cubes = 0;
  float minimum;             // as stored; starts at MissingValue
  float maximum;             // as stored; starts at -MissingValue
  double smallest_read = 0;  // the extremes as read (valid when count > 0)
  double largest_read = 0;
  int32_t count = 0;
  VariableAccumulator();
  void Add(double x);
};

// Upper bounds of bins 1..15 (index 0 = bin 1); bound 15 is MissingValue.
using VariableBounds = std::array<float, kBins>;

// Name "Variable v", count, mean, standard deviation (divisor = count), skewness,
// minimum and maximum from the sums. A constant variable (every number read the same)
// has that number as mean, standard deviation 0 and skewness 0. The mean bin is left 0 (it needs
// the bounds).
VariableRecord VariableStatistics(const VariableAccumulator& sums, int variable);

// Mean +- 3 standard deviations in 13 steps when the values spread wider than six
// standard deviations (or mean +- 3 for a constant variable), else minimum to maximum in
// 14 steps.
VariableBounds VariableHistogramBounds(const VariableRecord& variable);

// Bin 1..15 of a value: the first j with value <= bound j.
int BinOf(double value, const VariableBounds& bounds);

// Counts the values into the bins, then scales so that no bar exceeds 75:
// divisor = trunc(largest / 75) + 1, height = count div divisor.
HistogramRecord VariableHistogram(std::span<const float> values, const VariableBounds& bounds);
// The same scaling of counts already made (index 0 = bin 1).
using BinCounts = std::array<int32_t, kBins>;
HistogramRecord ScaledHistogram(const BinCounts& counts);

}  // namespace morv

/*
 * Turns one variable's numbers into a summary record and a bar histogram. Values go into running
 * sums first; the statistics derived from them fix the bin bounds, and the bounds then sort the
 * values into bins whose counts are scaled to bar heights. Binning therefore needs the values a
 * second time, after the sums are complete.
 */
#include "morv/db/variable_stats.h"

#include <algorithm>

#include "morv/base/numbers.h"

namespace morv {

VariableAccumulator::VariableAccumulator() : minimum(MissingValue), maximum(-MissingValue) {}

void VariableAccumulator::Add(double x) {
  sum += x;
  sum_squares += x * x;
  sum_cubes += x * x * x;
  // The extremes are kept both as singles, for the record, and as read, for the constant test:
  // different doubles can round to the same single.
  const float stored = static_cast<float>(x);
  if (stored < minimum) minimum = stored;
  if (stored > maximum) maximum = stored;
  if (count == 0 || x < smallest_read) smallest_read = x;
  if (count == 0 || x > largest_read) largest_read = x;
  ++count;
}

VariableRecord VariableStatistics(const VariableAccumulator& sums, int variable) {
  VariableRecord record;
  record.name = "Variable " + IntText(variable);
  record.count = sums.count;
  record.maximum = sums.maximum;
  record.minimum = sums.minimum;
  if (sums.count == 0) return record;
  if (sums.smallest_read == sums.largest_read) {
    // A constant variable: its spread is 0 exactly, not the rounding noise of the sums
    // (49,000 values of 1234.567 would otherwise get a skewness of about -1.5 million).
    record.mean = sums.smallest_read;
    return record;
  }
  // Intermediate results in extended precision, stored as doubles.
  const long double n = sums.count;
  record.mean = static_cast<double>(sums.sum / n);
  const long double mean = record.mean;
  // Mean square minus squared mean: for 1, 2, 3 this is 14/3 - 4 = 2/3, giving about 0.816.
  record.standard_deviation = static_cast<double>(SafeSqrt(sums.sum_squares / n - mean * mean));
  const long double sd = record.standard_deviation;
  if (sd > 0) {
    long double third =
        sums.sum_cubes / n - 3 * mean * sums.sum_squares / n + 2 * mean * mean * mean;
    record.skewness = static_cast<double>(third / (sd * sd * sd));
  }
  return record;
}

VariableBounds VariableHistogramBounds(const VariableRecord& variable) {
  const long double mean = variable.mean;
  const long double s = variable.standard_deviation;
  const long double spread = static_cast<long double>(variable.maximum) - variable.minimum;
  long double lo, hi, w;
  if (s == 0) {
    lo = mean - 3;
    hi = mean + 3;
    w = (hi - lo) / 13;
  } else if (spread - 6 * s > 0) {
    // Bound 14 lands on hi: with mean 0 and deviation 1, bin 1 ends at -3 and bin 15 takes what
    // lies above 3.
    lo = mean - 3 * s;
    hi = mean + 3 * s;
    w = (hi - lo) / 13;
  } else {
    // Here bound 1 is the minimum itself: for 0 to 14 the bounds run 0, 1 ... 13, and bin 15 takes
    // what lies above 13.
    lo = variable.minimum;
    hi = variable.maximum;
    w = (hi - lo) / 14;
  }
  VariableBounds bounds;
  for (int j = 1; j <= kBins - 1; ++j) bounds[j - 1] = static_cast<float>(lo + (j - 1) * w);
  bounds[kBins - 1] = MissingValue;
  return bounds;
}

// The last bound is never compared, so bin 15 catches everything above bound 14 and the result
// stays within 1..15.
int BinOf(double value, const VariableBounds& bounds) {
  int j = 1;
  while (j < kBins && value > bounds[j - 1]) ++j;
  return j;
}

HistogramRecord VariableHistogram(std::span<const float> values, const VariableBounds& bounds) {
  BinCounts counts{};
  for (float x : values) ++counts[BinOf(x, bounds) - 1];
  return ScaledHistogram(counts);
}

HistogramRecord ScaledHistogram(const BinCounts& counts) {
  const int32_t largest = *std::max_element(counts.begin(), counts.end());
  // A largest count of 150 gives divisor 3 and a bar of 50, while a count of 2 then drops to 0.
  // All-zero counts give divisor 1.
  const int32_t divisor = largest / 75 + 1;
  HistogramRecord histogram;
  for (int j = 0; j < kBins; ++j) histogram.heights[j] = static_cast<uint16_t>(counts[j] / divisor);
  return histogram;
}

}  // namespace morv

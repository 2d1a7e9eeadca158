// How often the interval a student computes from one sample covers the population mean:
// the sample mean plus or minus z estimated standard errors (DrawSampleSpread), z the
// normal quantile of the level. morvdb run --coverage.
#pragma once

#include <cstdint>
#include <vector>

namespace morv {

// z with P(-z < Z < z) = level for a standard normal Z; level strictly between 0 and 1.
double NormalQuantileOfLevel(double level);

// Whether mean +- z x standard error covers mu.
inline bool Covers(double mean, double standard_error, double mu, double z) {
  const double half = z * standard_error;
  return mean - half <= mu && mu <= mean + half;
}

// The estimated standard error of each of the K systematic samples of n from the N
// values (as ComputeSystematicMeans makes them, about their stored means), treated as
// simple random samples without replacement: s / sqrt(n_i) x sqrt((N - n_i) / (N - 1)),
// n_i the sample's cases.
std::vector<double> SystematicStandardErrors(const float* values, int32_t population_size,
                                             int32_t sample_size, const float* means,
                                             int32_t samples);

// What --coverage reports for one condition.
struct Coverage {
  bool computed = false;
  double percent = 0;     // the level, e.g. 95
  double share = 0;       // of the samples drawn whose interval covers mu
  double mean_width = 0;  // of their intervals (2 z SE)
  bool exact_known = false;
  double exact = 0;  // systematic sampling: the share of its K samples that cover mu
};

}  // namespace morv

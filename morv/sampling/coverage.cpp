/*
 * Finds the normal quantile of a level by bisection on erf, and estimates from the values of each
 * non-empty systematic sample the standard error of its mean.
 */
#include "morv/sampling/coverage.h"

#include <cmath>

#include "morv/sampling/estimates.h"

namespace morv {

double NormalQuantileOfLevel(double level) {
  // P(|Z| < z) = erf(z / sqrt 2) rises with z: halve the interval until it is exact.
  double low = 0, high = 40;
  for (int i = 0; i < 200 && high - low > 1e-15; ++i) {
    const double z = (low + high) / 2;
    if (std::erf(z / std::sqrt(2.0)) < level) {
      low = z;
    } else {
      high = z;
    }
  }
  return (low + high) / 2;
}

std::vector<double> SystematicStandardErrors(const float* values, int32_t N, int32_t n,
                                             const float* means, int32_t samples) {
  std::vector<double> errors;
  const int32_t k = SystematicInterval(N, n);
  for (int32_t start = 1; start <= k && static_cast<int32_t>(errors.size()) < samples; ++start) {
    int32_t count = 0;
    for (int64_t p = start; p <= N; p += k) ++count;
    if (count == 0) continue;  // skipped by ComputeSystematicMeans too
    // The number of errors so far is also the index of this sample's mean, because starts without
    // cases are skipped in both places: N = 5, n = 1 gives k = 6, and start 6 adds nothing.
    const double mean = means[errors.size()];
    double squares = 0;
    for (int64_t p = start; p <= N; p += k) {
      const double d = values[p - 1] - mean;
      squares += d * d;
    }
    const double correction = N > 1 ? std::sqrt(static_cast<double>(N - count) / (N - 1)) : 0.0;
    // One case leaves no count - 1 to divide by, so its error is 0.
    errors.push_back(count < 2 ? 0.0 : std::sqrt(squares / (count - 1) / count) * correction);
  }
  return errors;
}

}  // namespace morv

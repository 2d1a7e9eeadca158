/*
 * Builds the starting population and derives a variable's statistics from its twelve values.
 * Copying leaves those statistics stale, so a copied record needs ComputeParameters before they
 * are read.
 */
#include "morv/simple/small_population.h"

#include <algorithm>
#include <cmath>

namespace morv {

SmallPopulation BuiltInPopulation() {
  SmallPopulation population;
  population.Record(1).values = kBuiltInV1;
  ComputeParameters(population.Record(1));
  return population;
}

void ComputeParameters(SmallVariable& v) {
  int n = 0;
  int sum = 0;
  int sum_squares = 0;
  uint8_t minimum = 255;
  uint8_t maximum = 1;
  for (uint8_t x : v.values) {
    sum += x;
    sum_squares += x * x;
    // The sums may come before this test because a missing value is 0 and adds nothing.
    if (x == kSmallMissing) continue;
    ++n;
    minimum = std::min(minimum, x);
    maximum = std::max(maximum, x);
  }
  v.n = static_cast<uint8_t>(n);
  v.active = n > 0;
  // Returning here keeps n = 0 out of the divisions below.
  if (n == 0) {
    v.minimum = v.maximum = 0;
    v.st_dev = v.median = v.mean = 0;
    return;
  }
  v.minimum = minimum;
  v.maximum = maximum;
  v.mean = static_cast<float>(static_cast<double>(sum) / n);

  // Missing values (0) sort first, so the n present ones end the sorted copy.
  std::array<uint8_t, kSmallCases> sorted = v.values;
  std::sort(sorted.begin(), sorted.end());
  const uint8_t* present = sorted.data() + (kSmallCases - n);
  if (n % 2 == 1) {
    v.median = present[n / 2];
  } else {
    v.median = static_cast<float>((present[n / 2 - 1] + present[n / 2]) / 2);  // 47.5 is 47
  }

  // For the built-in V1: 28128 / 12 - 48 * 48 = 40, so st_dev is about 6.32. A difference rounded
  // below 0 would make sqrt return NaN, hence the clamp.
  const double variance = static_cast<double>(sum_squares) / n -
                          static_cast<double>(v.mean) * static_cast<double>(v.mean);
  v.st_dev = static_cast<float>(std::sqrt(std::max(0.0, variance)));
}

void CopyValues(const SmallVariable& from, SmallVariable& to) {
  to.values = from.values;
  to.active = from.active;
}

}  // namespace morv

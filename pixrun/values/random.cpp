#include "pixrun/values/random.h"

#include <cmath>

namespace pixrun {

double NextRandom(uint32_t& seed, double x) {
  seed = seed * kRandomMultiplier + kRandomIncrement;
  if (seed == 0 || x == -1.0) seed = kRandomMultiplier;
  uint32_t r = (seed >> 16) & 0x7FFF;
  // Rounded to single precision first, so r = 32,767 gives exactly 1 and then 0.
  float f = static_cast<float>(r / 32767.0);
  f -= std::trunc(f);
  if (x > 0.0) return std::trunc(f * x);
  return f;
}

}  // namespace pixrun

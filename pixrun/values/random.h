// The generator behind rnd and sfl: a 32-bit linear congruential seed kept for the whole
// run, so a run started from the same tick count repeats its numbers.
#pragma once

#include <cstdint>

namespace pixrun {

inline constexpr uint32_t kRandomMultiplier = 1103515245u;
inline constexpr uint32_t kRandomIncrement = 12345u;

// Advances `seed` once. x = -1 (or a seed that has become 0) restarts the fixed sequence.
// x above 0 gives a whole number 0 to x - 1; otherwise a fraction 0 <= f < 1.
double NextRandom(uint32_t& seed, double x);

}  // namespace pixrun

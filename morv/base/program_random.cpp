/*
 * Seeding and drawing share one function-local generator, built on first use with seed 0.
 */
#include "morv/base/program_random.h"

namespace morv {

UniformRandom& ProgramRandom() {
  static UniformRandom random;
  return random;
}

void SeedProgramRandom(uint64_t seed) {
  ProgramRandom().Seed(seed);
}

}  // namespace morv

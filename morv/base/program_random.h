// The program's one random generator of whole numbers (ProgramState::random). It is
// seeded from the clock at the welcome screen and again whenever a screen starts a run;
// the host option --seed=N pins every seeding to N (ProgramSeed, morv/dos/host_access.h),
// so a scripted run repeats exactly.
#pragma once

#include <cstdint>

#include "morv/base/program_state.h"
#include "morv/base/random.h"

namespace morv {

inline UniformRandom& ProgramRandom() {
  return State().random;
}
inline void SeedProgramRandom(uint64_t seed) {
  ProgramRandom().Seed(seed);
}

}  // namespace morv

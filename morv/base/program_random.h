// The program's one random generator of whole numbers, for everything in morv that
// draws at random (the welcome tunes, the samples of the teaching screens). It is seeded
// from the clock at the welcome screen and again whenever a screen starts a run; the
// host option --seed=N pins every seeding to N (ProgramSeed, morv/dos/host_access.h), so
// a scripted run repeats exactly.
#pragma once

#include <cstdint>

#include "morv/base/random.h"

namespace morv {

UniformRandom& ProgramRandom();

// Seeds ProgramRandom with `seed`.
void SeedProgramRandom(uint64_t seed);

}  // namespace morv

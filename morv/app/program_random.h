// The program's one random generator of whole numbers, for everything in morv that
// draws at random (the welcome tunes, the samples of the teaching screens). It is seeded
// from the clock at the welcome screen and again whenever a screen starts a run; the
// host option --seed=N pins every seeding to N, so a scripted run repeats exactly.
#pragma once

#include <cstdint>

#include "morv/exper/random.h"

namespace morv {

UniformRandom& ProgramRandom();

// The seed a (re)seeding uses: --seed when the run has one (and a host is set), else the
// clock.
uint64_t ProgramSeed();
// Seeds ProgramRandom with ProgramSeed().
void SeedProgramRandom();

// A welcome tune drawn from ProgramRandom: 1..kTuneCount, each equally likely.
int RandomTuneNumber();

}  // namespace morv

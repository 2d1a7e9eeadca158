// The program's one random generator of whole numbers: the welcome screens draw their
// tunes from it, and the teaching subsystems draw their samples from it. It is seeded
// from the clock at the welcome screen and again when a subsystem starts a run; the host
// option --seed=N pins every seeding to N, so a scripted run repeats exactly.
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

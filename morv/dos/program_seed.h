// The seed of the program's random generator: fixed by the host option --seed=N, so a
// scripted run repeats exactly, and from the clock otherwise.
#pragma once

#include <cstdint>

#include "host/platform.h"

namespace morv {

// The seed a (re)seeding of the program's random generator uses: the run's --seed when
// it has one, else the clock.
uint64_t ProgramSeed(const host::Options& run);

}  // namespace morv

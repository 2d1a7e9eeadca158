/*
 * Wraps one generator, built on first use, so a reseed restarts the sequence for every later draw.
 */
#include "morv/app/program_random.h"

#include "morv/dos/host_access.h"
#include "morv/sound/music.h"

namespace morv {

UniformRandom& ProgramRandom() {
  static UniformRandom random;
  return random;
}

uint64_t ProgramSeed() {
  if (HasHost() && Host().options().seed) return *Host().options().seed;
  return ClockSeed();
}

void SeedProgramRandom() {
  ProgramRandom().Seed(ProgramSeed());
}

int RandomTuneNumber() {
  // Shifts a zero-based draw to tune numbers.
  return 1 + static_cast<int>(ProgramRandom().Below(kTuneCount));
}

}  // namespace morv

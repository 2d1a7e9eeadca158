/*
 * Picks the run's own seed, zero included, before the clock's.
 */
#include "morv/dos/program_seed.h"

#include "morv/base/random.h"

namespace morv {

uint64_t ProgramSeed(const host::Options& run) {
  return run.seed ? *run.seed : ClockSeed();
}

}  // namespace morv

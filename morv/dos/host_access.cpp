/*
 * Holds the platform pointer that SetHost stores and Host returns, and picks the random seed.
 */
#include "morv/dos/host_access.h"

#include <cstdio>
#include <cstdlib>

#include "morv/base/random.h"

namespace morv {
namespace {
// Each thread has its own pointer, so Host aborts on a thread that never called SetHost.
thread_local host::Platform* g_platform = nullptr;
}  // namespace

host::Platform& Host() {
  if (g_platform == nullptr) {
    std::fputs("morv: the host platform was used before it was set\n", stderr);
    std::abort();
  }
  return *g_platform;
}

bool HasHost() {
  return g_platform != nullptr;
}

void SetHost(host::Platform* platform) {
  g_platform = platform;
}

uint64_t ProgramSeed(const host::Options& run) {
  return run.seed ? *run.seed : ClockSeed();
}

}  // namespace morv

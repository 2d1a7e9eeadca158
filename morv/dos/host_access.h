// The program's way to the machine it runs on: one host platform for the whole run
// (clock, keyboard, mouse events, display, speaker). main() sets it; tests set a
// headless one.
#pragma once

#include <cstdint>

#include "host/platform.h"

namespace morv {

// The platform in use. Calling it before SetHost is a programming error (it aborts).
host::Platform& Host();
bool HasHost();
// Installs the platform; the caller keeps it alive for the run. nullptr removes it.
void SetHost(host::Platform* platform);

// The seed a (re)seeding of the program's random generator uses: the run's --seed when
// it has one, else the clock.
uint64_t ProgramSeed(const host::Options& run);

}  // namespace morv

// The morv program from its command line to its end.
#pragma once

#include <functional>
#include <memory>

#include "host/platform.h"

namespace morv {

using PlatformFactory = std::function<std::unique_ptr<host::Platform>(const host::Options&)>;

// Starts the units in their order, runs the start-up procedure and the program, and
// returns the exit code once the session's teardown (the exit handlers) has run: 0 when
// the user quit or the window closed (or the script ended), 1 or 2 when the program could
// not start. The platform is made only when graphics start, so the help screens and
// start-up failures never open a window.
int RunMorv(int argc, const char* const* argv, const PlatformFactory& make_platform);

}  // namespace morv

// A lesson run on the emulated machine: loads the program named on the command line into
// the program area and runs it line by line until it ends.
#pragma once

#include <string>
#include <vector>

#include "host/platform.h"
#include "pixrun/machine/machine.h"
#include "pixrun/values/data_segment.h"

namespace pixrun {

// The run's data segment in the machine's memory, at the segment the loader gives it, so
// that pek, PX and the other memory accesses reach the bytes the values live in.
DataSegmentPlace DataSegmentOf(Machine& machine);

// Runs a lesson. `args` are the command-line arguments left after the host options:
// args[0] the program name without extension (".PIX" is appended), args[1] the
// optional program-area size digit. Start-up failures ("Missing name", "Not found",
// "Prog too long", "RAM too small") are printed on stdout. Text output goes through
// the machine's write-character routine and keys come from its keyboard buffer, fed
// from `platform`. Returns the exit code (0: a run always ends with 0).
int RunLesson(Machine& machine, host::Platform& platform, const std::vector<std::string>& args);

}  // namespace pixrun

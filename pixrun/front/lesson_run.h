// A lesson run on the emulated machine: loads the program named on the command line into
// the program area and runs it line by line until it ends.
#pragma once

#include <string>
#include <vector>

#include "host/platform.h"
#include "pixrun/core/program_file.h"
#include "pixrun/front/run_notes.h"
#include "pixrun/machine/machine.h"
#include "pixrun/values/data_segment.h"

namespace pixrun {

// The run's data segment in the machine's memory, at the segment the loader gives it, so
// that pek, PX and the other memory accesses reach the bytes the values live in.
DataSegmentPlace DataSegmentOf(Machine& machine);

// What a lesson's author asks of a run beside the lesson.
struct AuthorOptions {
  std::string trace_path;  // --trace=FILE: the trace of every line run ("" : none)
  std::string trace_from;  // --trace-from=LABEL: the trace begins at this label
};

// Steps 1 to 5 of the start for a lesson run from its source: `args[0]` names the .PIL,
// whose text is prepared as pixpack prepares it (CR LF line ends, code page 437) and
// checked, the findings going to `notes` as warnings.
StartupResult PreparePlainProgram(const std::vector<std::string>& args, RunNotes& notes);
// Whether args[0] names a lesson's source: it ends in ".PIL" (any case) and no packed
// NAME.PIL.PIX is there to take its place.
bool NamesLessonSource(const std::vector<std::string>& args);

// Runs a lesson. `args` are the command-line arguments left after the host options:
// args[0] the program name without extension (".PIX" is appended) or a .PIL source,
// args[1] the optional program-area size digit. Error reports and missing labels are
// also told to `notes` with their source lines. Start-up failures ("Missing name", "Not found",
// "Prog too long", "RAM too small") are printed on stdout. Text output goes through
// the machine's write-character routine and keys come from its keyboard buffer, fed
// from `platform`. Returns the exit code (0: a run always ends with 0).
int RunLesson(Machine& machine, host::Platform& platform, const std::vector<std::string>& args,
              RunNotes& notes, const AuthorOptions& author = {});

}  // namespace pixrun

#include "pixrun/front/lesson_run.h"

#include <cstdio>

#include "pixrun/core/line_loop.h"
#include "pixrun/core/program_file.h"
#include "pixrun/core/timing.h"
#include "pixrun/front/machine_devices.h"
#include "pixrun/screen/text_output.h"

namespace pixrun {

DataSegmentPlace DataSegmentOf(Machine& machine) {
  static_assert(kProgramBlockSegment >= kFreeMemoryFirstSegment &&
                kProgramAreaSegment < kFreeMemoryEndSegment);
  // The blocks DOS hands out during the run (the far buffer) lie above the largest area.
  static_assert(kDosBlocksFirstSegment > kProgramAreaSegment + 4096);
  return {kDataSegment, machine.memory().data() + Linear(kDataSegment, 0)};
}

int RunLesson(Machine& machine, host::Platform& platform, const std::vector<std::string>& args) {
  StartupResult start = PrepareProgram(args);
  if (!start.ok) {
    std::printf("%s\n", start.message.c_str());
    std::fflush(stdout);
    return 0;
  }
  TextScreen screen(machine);
  const host::Options& options = platform.options();
  bool headless = options.video == host::Video::Headless;
  // The date is pinned only where the run is meant to repeat: with a seed, or on the
  // virtual clock of a headless run.
  bool repeatable = options.seed.has_value() || (headless && !options.realtime);
  MachineDevices devices(machine, screen, !headless, repeatable);
  Interpreter interpreter(devices.devices(), start.byte_limit, DataSegmentOf(machine));
  interpreter.SetTiming(TimingForModel(machine.ModelByte()));
  interpreter.Load(start.text, start.file_name);
  interpreter.SeedRandom(machine.timer().TickCount());
  screen.Reset();
  int exit_code = interpreter.Run();
  machine.Present();
  return exit_code;
}

}  // namespace pixrun

#include "pixrun/front/lesson_run.h"

#include <cstdio>

#include "pixrun/core/line_loop.h"
#include "pixrun/core/program_file.h"
#include "pixrun/core/timing.h"
#include "pixrun/front/machine_devices.h"
#include "pixrun/screen/text_output.h"

namespace pixrun {

int RunLesson(Machine& machine, host::Platform& platform, const std::vector<std::string>& args) {
  StartupResult start = PrepareProgram(args);
  if (!start.ok) {
    std::printf("%s\n", start.message.c_str());
    std::fflush(stdout);
    return 0;
  }
  TextScreen screen(machine);
  bool headless = platform.options().video == host::Video::Headless;
  MachineDevices devices(machine, screen, !headless,
                         headless || platform.options().seed.has_value());
  Interpreter interpreter(devices.devices(), start.byte_limit);
  interpreter.SetTiming(TimingForModel(machine.ModelByte()));
  interpreter.Load(start.text, start.file_name);
  interpreter.SeedRandom(machine.timer().TickCount());
  screen.Reset();
  int exit_code = interpreter.Run();
  machine.Present();
  return exit_code;
}

}  // namespace pixrun

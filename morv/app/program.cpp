#include "morv/app/program.h"

#include <iostream>
#include <string>

#include "host/install_dirs.h"
#include "morv/app/experiment_demo.h"
#include "morv/app/frame_composer.h"
#include "morv/app/main_loop.h"
#include "morv/app/session.h"
#include "morv/app/startup.h"
#include "morv/app/subsystems.h"
#include "morv/app/toolkit_demo.h"
#include "morv/app/welcome_screens.h"
#include "morv/dos/bios.h"
#include "morv/print/print_screen.h"
#include "morv/store/huge_array.h"
#include "morv/ui/toolkit_state.h"

namespace morv {
namespace {

// Hidden host option: write the settings after start-up to this file.
std::string SettingsDumpPath(const host::Options& options) {
  for (const char* key : {"dump-settings", "--dump-settings"}) {
    const auto found = options.extra.find(key);
    if (found != options.extra.end()) return found->second;
  }
  return {};
}

// Hidden host option --demo=...: "toolkit" shows the screen toolkit instead of the main
// menu, "experiment:POP:SLOT" the experiment screen on a slot of the database.
std::string DemoAsked(const host::Options& options) {
  const auto found = options.extra.find("demo");
  return found != options.extra.end() ? found->second : std::string();
}

}  // namespace

int RunMorv(int argc, const char* const* argv, const PlatformFactory& make_platform) {
  const host::CommandLine command_line = host::ParseCommandLine(argc, argv);
  if (!command_line.errors.empty()) {
    for (const std::string& error : command_line.errors) std::cerr << "morv: " << error << '\n';
    return 2;
  }
  const host::Options& options = command_line.options;
  if (options.extra.count("version") != 0) {
    std::cout << host::VersionLine("morv") << '\n';
    return 0;
  }
  // The run's state; its end is the teardown, whichever way the run ends.
  Session session;

  // The machine as the program finds it (the text screen, whose mode is the one to go
  // back to), then the huge arrays.
  ResetBiosVideo(session.bios_video(), options);
  std::string heap_error;
  if (!ConfigureHeapFromOptions(session.heap(), options, &heap_error)) {
    std::cerr << "morv: " << heap_error << '\n';
    return 2;  // as for any other bad host option
  }

  if (const std::optional<int> stop = PrepareStartUp(command_line, std::cout, session.state())) {
    return *stop;
  }

  // Graphics start: now the program needs its screen.
  std::unique_ptr<host::Platform> made = make_platform(options);
  if (!made) {
    std::cerr << "morv: no display could be opened\n";
    return 1;
  }
  host::Platform& platform = *made;
  // From here on the screens work on the session's parts through the toolkit's context.
  Ui& ui = session.AttachPlatform(std::move(made));
  StartUnitsOnTheMachine(session);
  // Only a window shows the cursor: shots of headless runs are compared pixel by pixel.
  platform.SetFrameSource(
      MakeDisplayFrameSource(ui, platform.options().video == host::Video::Window));
  platform.ShowSystemCursor(false);
  // Closing the window (or the end of the script) is a request every loop sees.
  LoopFlags& loop = ui.loop();
  platform.SetCloseHandler([&loop] { loop.RequestClose(); });

  if (const std::optional<int> stop =
          StartGraphicsAndDevices(command_line, std::cout, ui, session.startup_text_mode())) {
    return *stop;
  }
  // Alt-P and the "Print" items dump the screen from now on.
  InstallPrintScreen(ui, session.heap());

  const std::string dump_path = SettingsDumpPath(options);
  if (!dump_path.empty() && !WriteStartUpSettings(ui, session.heap(), dump_path)) {
    std::cerr << "morv: cannot write " << dump_path << '\n';
  }

  const std::string demo = DemoAsked(options);
  if (demo == "toolkit") {
    RunToolkitDemonstration(ui);
  } else if (const std::optional<ExperimentDemoSlot> slot = ParseExperimentDemo(demo)) {
    RunExperimentDemonstration(ui, session.experiment(), session.grid(), session.heap(), *slot);
  } else {
    ShowWelcomeScreen(ui);
    RunMainLoop(ui, MainMenuSubsystems(session));
  }
  return 0;
}

}  // namespace morv

#include "morv/app/startup.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "host/cp437.h"
#include "morv/app/command_line.h"
#include "morv/app/frame_composer.h"
#include "morv/app/help_screens.h"
#include "morv/app/setup_file.h"
#include "morv/app/startup_paths.h"
#include "morv/app/switches.h"
#include "morv/base/program_state.h"
#include "morv/base/setup_record.h"
#include "morv/db/work_seed.h"
#include "morv/dos/bios.h"
#include "morv/dos/dos_files.h"
#include "morv/dos/exit_chain.h"
#include "morv/gfx/graphics.h"
#include "morv/store/huge_array.h"
#include "morv/ui/mouse.h"
#include "morv/ui/save_under.h"

namespace morv {
namespace {

void PrintLines(std::ostream& console, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) console << host::Cp437ToUtf8(line) << '\n';
  console.flush();
}

// Creates, closes and deletes the probe file; false when any step fails. The probe is
// always a file of its own making: whatever already has its name (a file left behind, a
// planted link) is never followed, opened or emptied, and a fresh name beside it is
// used instead.
bool WorkDirIsWritable(const std::string& probe_path) {
  std::string path = probe_path;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EEXIST) {
    path = probe_path + "-XXXXXX";
    fd = ::mkstemp(path.data());
  }
  if (fd < 0) return false;
  const bool closed = ::close(fd) == 0;
  return ::unlink(path.c_str()) == 0 && closed;
}

int StopWithLine(std::ostream& console, const std::string& line, int code) {
  console << line << '\n';
  console.flush();
  return code;
}

}  // namespace

std::optional<int> PrepareStartUp(const host::CommandLine& command_line, std::ostream& console,
                                  ProgramState& program) {
  const ProgramArgs& args = command_line.program_args;

  // 1. Help and credits: only the first present acts.
  if (HasSwitch(args, "/?")) {
    PrintLines(console, ShortHelpLines());
    return 0;
  }
  if (HasSwitch(args, "/???")) {
    PrintLines(console, ExpandedHelpLines());
    return 0;
  }
  if (HasSwitch(args, "/I")) {
    PrintLines(console, CreditsBoxLines());
    return 0;
  }

  // 2. and 3. The work directory and the setup file's name. An installed copy keeps both
  // in the user's data folder when the command line names neither directory.
  const std::optional<std::string> work_option = DirectoryOption(args, "/D=");
  const std::optional<std::string> setup_option = DirectoryOption(args, "/S=");
  std::optional<std::string> installed_work;
  if (!work_option || !setup_option) {
    std::string problem;
    installed_work = InstalledWorkDir(problem);
    if (!problem.empty()) console << "morv: " << problem << '\n';
  }
  program.work_dir = WorkDirFor(CurrentDirectory(), work_option ? work_option : installed_work);
  program.program_base_name = ProgramBaseNameFor(command_line.program_path);
  program.setup_file_name =
      SetupFileNameFor(program.program_base_name, setup_option ? setup_option : installed_work);

  // 4. The setup record.
  const SetupFileResult loaded = LoadSetupFile(program.setup_file_name, program.setup);
  const std::string failure = SetupFileFailureLine(loaded, program.setup_file_name);
  if (!failure.empty()) {
    console << failure << '\n';
    console.flush();
    return 0;
  }

  // 5. The work directory must take a file.
  if (!WorkDirIsWritable(program.work_dir + program.program_base_name + "TMP")) {
    console << "Path " << program.work_dir << " is not writable!" << '\n';
    console.flush();
    return 0;
  }
  return std::nullopt;
}

void StartUnitsOnTheMachine(Session& session) {
  StartMouseUnit(session.ui(), session.exit_chain());
  session.exit_chain().Install(
      [&session] { StartUpExitHandler(session.ui(), session.startup_text_mode()); });
}

std::optional<int> StartGraphicsAndDevices(const host::CommandLine& command_line,
                                           std::ostream& console, Ui& ui,
                                           uint8_t& startup_text_mode) {
  const host::Options& options = command_line.options;
  gfx::Graphics& g = ui.g;
  ProgramState& program = ui.program;
  DisplayState& display = ui.display();

  // 8. Drivers and fonts are built in; registering makes them usable.
  struct Registration {
    const char* name;
    bool is_driver;
    gfx::Driver driver;
    gfx::Font font;
  };
  const Registration registrations[] = {
      {"EGA/VGA", true, gfx::Driver::Vga, gfx::kDefaultFont},
      {"Herc", true, gfx::Driver::Hercules, gfx::kDefaultFont},
      {"Small", false, gfx::Driver::Detect, gfx::kSmallFont},
      {"Triplex", false, gfx::Driver::Detect, gfx::kTriplexFont},
  };
  for (const Registration& item : registrations) {
    const int result = item.is_driver ? g.RegisterDriver(item.driver) : g.RegisterFont(item.font);
    if (result < 0) {
      return StopWithLine(
          console, std::string(item.name) + ": " + gfx::Graphics::GraphErrorMsg(g.GraphResult()),
          1);
    }
  }

  // 9. Graphics with automatic detection, then mode 1 (a Hercules card has none and
  // stays in its own mode; that request's error is not looked at).
  startup_text_mode = ui.bios.video_mode;
  g.SetDetectedAdapter(options.adapter);
  gfx::Driver driver = gfx::Driver::Detect;
  int mode = 0;
  g.InitGraph(driver, mode, "");
  if (g.GraphResult() != gfx::kGrOk) return 1;
  const bool hercules = g.driver() == gfx::Driver::Hercules;
  if (!hercules) {
    g.SetGraphMode(1);
    ui.bios.video_mode = kBiosModeEgaHigh;
  }
  g.GraphResult();

  // 10. The display kind.
  display.colour_display = !EquipmentReportsMonochrome(EquipmentWord(options));
  display.screen_x_offset = static_cast<int16_t>((g.GetMaxX() - 640) / 2);

  // 11. The switches over the stored settings.
  SwitchSettings settings{program.setup, display.colour_display, program.allow_remove_population1};
  settings = ApplySwitches(command_line.program_args, settings);
  program.setup = settings.setup;
  display.colour_display = settings.colour_display;
  program.allow_remove_population1 = settings.allow_remove_population1;

  // 12. The mouse driver covers the Hercules screen once it takes it for page 0.
  if (hercules) SetHerculesPage(ui, 0);

  // 13. The mouse.
  if (program.setup.use_mouse != 0) {
    MouseReset(ui);
    SetMousePoll(ui, true);
  } else {
    MarkMouseAbsent(ui);
  }
  SetMouseWindow(ui, 5, 10, g.GetMaxX() - 5, g.GetMaxY() - 10);
  SetMousePos(ui, 5, 10);

  // 14. The save-under buffers of the message boxes.
  ReserveSaveUnderBuffers(ui);
  return std::nullopt;
}

void StartUpExitHandler(Ui& ui, uint8_t startup_text_mode) {
  gfx::Graphics& g = ui.g;
  ui.host.Finish();  // the --shot picture is the last graphics screen
  if (g.initialized()) {
    ui.host.SetFrameSource(MakeFrozenFrameSource(g.PageView(g.visual_page())));
    g.CloseGraph();
  }
  ui.bios.video_mode = startup_text_mode;
}

bool WriteStartUpSettings(Ui& ui, const HugeHeap& heap, const std::string& path) {
  std::ofstream out(path);
  const ProgramState& program = ui.program;
  const SetupRecord& s = program.setup;
  const Rect window = MouseWindow(ui);
  out << "WorkDir=" << program.work_dir << '\n'
      << "ProgramBaseName=" << program.program_base_name << '\n'
      << "SetupFileName=" << program.setup_file_name << '\n'
      << "ColourDisplay=" << program.display.colour_display << '\n'
      << "ScreenXOffset=" << program.display.screen_x_offset << '\n'
      << "AllowRemovePopulation1=" << program.allow_remove_population1 << '\n'
      << "Music=" << int{s.music} << '\n'
      << "Sounds=" << int{s.sounds} << '\n'
      << "PrinterType=" << int{s.printer_type} << '\n'
      << "PrinterPort=" << int{s.printer_port} << '\n'
      << "NumberFormat=" << int{s.number_format} << '\n'
      << "UseMouse=" << int{s.use_mouse} << '\n'
      << "MousePresent=" << MousePresent(ui) << '\n'
      << "MousePos=" << MouseX(ui) << ',' << MouseY(ui) << '\n'
      << "MouseWindow=" << window.x1 << ',' << window.y1 << ',' << window.x2 << ',' << window.y2
      << '\n'
      << "MaxX=" << ui.g.GetMaxX() << '\n'
      << "MaxY=" << ui.g.GetMaxY() << '\n'
      << "HeapBytes=" << heap.budget() << '\n';
  out.close();
  return static_cast<bool>(out);
}

}  // namespace morv

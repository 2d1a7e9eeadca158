#include "pixrun/front/run.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "host/install_dirs.h"
#include "host/platform.h"
#include "host/window.h"
#include "pixrun/core/program_file.h"
#include "pixrun/front/lesson_run.h"
#include "pixrun/front/terminal_platform.h"
#include "pixrun/machine/machine.h"
#include "pixrun/screen/renderer.h"
#include "pixrun/screen/text_dump.h"

namespace pixrun {
namespace {

// Ticks since local midnight, as the BIOS clock would hold them.
uint32_t TicksOfTimeOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  uint64_t seconds = uint64_t(local.tm_hour) * 3600 + uint64_t(local.tm_min) * 60 + local.tm_sec;
  return uint32_t(seconds * kPitClockHz / 65536 % kTicksPerDay);
}

MachineOptions MachineOptionsFor(const host::Options& options) {
  MachineOptions machine_options;
  bool virtual_clock = options.video == host::Video::Headless && !options.realtime;
  if (options.seed) {
    machine_options.initial_ticks = uint32_t(*options.seed % kTicksPerDay);
  } else if (!virtual_clock) {
    machine_options.initial_ticks = TicksOfTimeOfDay();
  }
  machine_options.lpt_dir = options.lpt_dir;
  machine_options.monochrome = options.monochrome || options.adapter == host::Adapter::Hercules;
  return machine_options;
}

std::unique_ptr<host::Platform> CreateBackEnd(const host::Options& options,
                                              TerminalPlatform** terminal) {
  *terminal = nullptr;
  if (options.video == host::Video::Terminal) {
    std::unique_ptr<TerminalPlatform> platform = TerminalPlatform::Create(options);
    *terminal = platform.get();
    return platform;
  }
  if (options.video == host::Video::Window) {
    if (std::unique_ptr<host::Platform> window = host::CreateWindowPlatform(options)) {
      return window;
    }
    std::fprintf(stderr, "No display could be opened: running without a window\n");
  }
  // The headless back end must say it is headless: the machine's clock and the
  // interpreter's Ctrl-C check go by options().video, and a run without a display would
  // otherwise take the exhausted keyboard of an unscripted run for a closed window.
  host::Options headless = options;
  headless.video = host::Video::Headless;
  return host::CreateHeadless(headless);
}

void WriteDumpIfAsked(const Machine& machine, const host::Options& options) {
  if (options.text_dump_path.empty()) return;
  if (!WriteTextDump(machine, options.text_dump_path)) {
    std::fprintf(stderr, "pixrun: cannot write %s\n", options.text_dump_path.c_str());
  }
}

// An installed pixrun finds a lesson the current directory does not hold among the
// lessons it ships (share/PACKAGE/lessons), so `pixrun SAMPLING` runs from anywhere (the
// desktop entry starts it so). Such a lesson works in the user's data folder
// (USERDATA/lessons, made when missing), where it keeps its record file, not in whatever
// directory pixrun was started from; the paths of the host options are taken from the
// directory they were given in.
std::vector<std::string> WithInstalledLesson(std::vector<std::string> args,
                                             host::Options& options) {
  if (args.empty() || args[0].empty() || args[0].find('/') != std::string::npos) return args;
  if (!FindFileIgnoringCase(args[0] + ".PIX").empty()) return args;
  const std::optional<std::string> share = host::InstalledShareDir();
  if (!share) return args;
  const std::string shipped = *share + "/lessons/" + args[0];
  if (FindFileIgnoringCase(shipped + ".PIX").empty()) return args;
  args[0] = shipped;
  const std::optional<std::string> data = host::UserDataDir();
  if (!data) return args;
  std::error_code error;
  const std::filesystem::path work = std::filesystem::path(*data) / "lessons";
  std::filesystem::create_directories(work, error);
  for (std::string* path : {&options.script_path, &options.shot_path, &options.text_dump_path,
                            &options.speaker_log_path, &options.lpt_dir}) {
    if (!path->empty()) *path = std::filesystem::absolute(*path, error).string();
  }
  if (!error) std::filesystem::current_path(work, error);
  if (error) std::fprintf(stderr, "pixrun: %s: %s\n", work.c_str(), error.message().c_str());
  return args;
}

// Takes pixrun's own options for lesson authors (--trace=FILE, --trace-from=LABEL) off
// the command line; the host reads the rest.
std::vector<const char*> TakeAuthorOptions(int argc, const char* const* argv, AuthorOptions* author,
                                           std::vector<std::string>* errors) {
  std::vector<const char*> rest;
  for (int i = 0; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (i > 0 && arg.starts_with("--trace=")) {
      author->trace_path = arg.substr(8);
      if (author->trace_path.empty()) errors->push_back("--trace needs a file name");
    } else if (i > 0 && arg.starts_with("--trace-from=")) {
      author->trace_from = arg.substr(13);
      if (author->trace_from.empty()) errors->push_back("--trace-from needs a label");
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (!author->trace_from.empty() && author->trace_path.empty())
    errors->push_back("--trace-from needs --trace=FILE");
  return rest;
}

}  // namespace

int RunPixrun(int argc, const char* const* argv) {
  AuthorOptions author;
  std::vector<std::string> author_errors;
  std::vector<const char*> args = TakeAuthorOptions(argc, argv, &author, &author_errors);
  host::CommandLine command_line = host::ParseCommandLine(int(args.size()), args.data());
  command_line.errors.insert(command_line.errors.end(), author_errors.begin(), author_errors.end());
  for (const std::string& error : command_line.errors)
    std::fprintf(stderr, "pixrun: %s\n", error.c_str());
  if (!command_line.errors.empty()) return 2;
  if (command_line.options.extra.count("version") != 0) {
    std::printf("%s\n", host::VersionLine("pixrun").c_str());
    return 0;
  }
  command_line.program_args =
      WithInstalledLesson(std::move(command_line.program_args), command_line.options);
  TerminalPlatform* terminal = nullptr;
  std::unique_ptr<host::Platform> platform = CreateBackEnd(command_line.options, &terminal);
  if (!platform) return 1;
  // The options of the back end actually running (headless when no display could be
  // opened).
  const host::Options& options = platform->options();

  Machine machine(platform.get(), MachineOptionsFor(options));
  ScreenRenderer renderer(machine);
  platform->SetFrameSource([&renderer] { return renderer.Render(); });
  if (terminal) terminal->AttachMachine(&machine);
  // The window closed or the script ended: no key will come, and the run ends at its next
  // look at the keyboard, whatever the lesson does (machine_devices.h). The dump is
  // written here too, in case the host ends the process when the handler returns.
  bool closed_early = false;
  platform->SetCloseHandler([&machine, &options, &closed_early] {
    closed_early = true;
    machine.keyboard().Close();
    WriteDumpIfAsked(machine, options);
  });

  // Headless without a script nobody can ever type: a wait for a key ends at once, as the
  // end of a script would end it, instead of hanging.
  if (options.video == host::Video::Headless && options.script_path.empty())
    machine.keyboard().EndInput();

  // The terminal draws on the tty stderr may share: the notes wait for the end there.
  RunNotes notes(terminal != nullptr && isatty(STDERR_FILENO));
  int exit_code = RunLesson(machine, *platform, command_line.program_args, notes, author);

  machine.Present();
  WriteDumpIfAsked(machine, options);
  platform->Finish();
  notes.Flush();
  // The host wrote the shot when the script ended; a lesson that merely jumps runs on
  // to its end after that, and the shot must show the end, as the dump does.
  if (closed_early && !options.shot_path.empty() &&
      !host::WritePng(options.shot_path, renderer.Render())) {
    std::fprintf(stderr, "pixrun: cannot write %s\n", options.shot_path.c_str());
  }
  return exit_code;
}

}  // namespace pixrun

#include "pixrun/front/lesson_run.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "pixrun/authoring/lesson_check.h"
#include "pixrun/authoring/lesson_text.h"
#include "pixrun/authoring/line_trace.h"
#include "pixrun/authoring/source_lines.h"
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

namespace {

// Whether `path` is the program file or its source beside it: a trace written there would
// take the lesson's place.
bool IsLessonFile(const std::string& path, const std::string& program) {
  namespace fs = std::filesystem;
  const std::string source = (fs::path(program).parent_path() / SourceNameOf(program)).string();
  for (const std::string& name : {program, source}) {
    std::string found = FindFileIgnoringCase(name);
    std::error_code error;
    if (!found.empty() && fs::equivalent(path, found, error)) return true;
  }
  return false;
}

}  // namespace

bool NamesLessonSource(const std::vector<std::string>& args) {
  if (args.empty() || args[0].size() < 4) return false;
  std::string extension = args[0].substr(args[0].size() - 4);
  for (char& c : extension) c = char(ToLowerAscii(uint8_t(c)));
  return extension == ".pil" && FindFileIgnoringCase(args[0] + ".PIX").empty();
}

StartupResult PreparePlainProgram(const std::vector<std::string>& args, RunNotes& notes) {
  StartupResult result;
  result.byte_limit = ProgramByteLimit(ProgramAreaParagraphs(args));
  result.file_name = args[0];
  // Read whole: preparing may shorten the text (a byte-order mark, UTF-8).
  LoadedFile file = ReadProgramFile(args[0], 65536);
  if (file.status == LoadStatus::NotFound) {
    result.message = "Not found";
    return result;
  }
  PrepareLessonText(file.bytes, false);
  if (file.bytes.size() >= result.byte_limit) {
    result.message = "Prog too long";
    return result;
  }
  std::string name = SourceNameOf(args[0]);
  // The files L chains to are those of the folder the run is in, wherever the source is.
  for (Finding finding : CheckLesson(file.bytes, ".")) {
    finding.severity = Finding::Severity::Warning;
    notes.Say(FormatFinding(name, finding));
  }
  result.text = std::move(file.bytes);
  result.ok = true;
  return result;
}

int RunLesson(Machine& machine, host::Platform& platform, const std::vector<std::string>& args,
              RunNotes& notes, const AuthorOptions& author) {
  StartupResult start =
      NamesLessonSource(args) ? PreparePlainProgram(args, notes) : PrepareProgram(args);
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
  ReportWatchers reports;
  reports.Add(&notes);
  if (!author.trace_path.empty() && IsLessonFile(author.trace_path, start.file_name)) {
    notes.Say("pixrun: --trace=" + author.trace_path +
              " names the lesson itself; it is left as it is and nothing runs");
    return 2;
  }
  std::ofstream trace_file;
  std::unique_ptr<LineTrace> trace;
  if (!author.trace_path.empty()) {
    trace_file.open(author.trace_path, std::ios::binary | std::ios::trunc);
    if (!trace_file) {
      notes.Say("pixrun: cannot write " + author.trace_path);
    } else {
      trace = std::make_unique<LineTrace>(trace_file, author.trace_from);
      if (!author.trace_from.empty() && !trace->LabelIn(start.text)) {
        notes.Say("pixrun: --trace-from=" + author.trace_from + ": no line of " +
                  SourceNameOf(start.file_name) +
                  " has that label; the trace begins only if a lesson it chains to has it");
      }
      interpreter.WatchLines(trace.get());
      reports.Add(trace.get());
    }
  }
  interpreter.WatchReports(&reports);
  screen.Reset();
  int exit_code = interpreter.Run();
  if (trace && !trace->started()) {
    notes.Say("pixrun: --trace-from=" + author.trace_from + ": no line with that label ran, " +
              author.trace_path + " is empty");
  }
  machine.Present();
  return exit_code;
}

}  // namespace pixrun

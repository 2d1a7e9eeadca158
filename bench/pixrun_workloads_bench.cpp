// The interpreter's four workloads, each as a small lesson run headless on the virtual
// clock: a counting loop of C and J (1 M passes), T of 100,000 lines, U/E calls (1 M) and
// building and matching strings (200,000 passes). In-process: the lesson run on an
// emulated machine in this process (no start-up). Whole process: the pixrun program
// started on the lesson, start-up included; PIXRUN_BENCH_BINARY names another pixrun to
// time instead (an older build, side by side). Counters give statements per second.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/platform.h"
#include "pixrun/core/scramble.h"
#include "pixrun/front/lesson_run.h"
#include "pixrun/machine/machine.h"

extern char** environ;

namespace {

struct Workload {
  const char* name;
  std::vector<std::string> lines;
  double statements;  // lines run, for the counter
};

const Workload kWorkloads[] = {
    {"COUNT", {"C:i=0", "*lp C:i=i+1", "J(i<1000000):lp", "E:"}, 2e6},
    {"TYPE",
     {"C:i=0", "*lp T:Line #i of the lesson's output, and some words", "C:i=i+1", "J(i<100000):lp",
      "E:"},
     3e5},
    {"CALL", {"C:i=0", "*lp U:sub", "J(i<1000000):lp", "E:", "*sub C:i=i+1", "E:"}, 4e6},
    {"STRINGS",
     {"D:s$(40)", "C:i=0;n=0", "*lp C:s$=\"the \"!!\"black \"!!\"cat\"", "C:%b=s$", "M:dog!cow!cat",
      "CY:n=n+1", "C:i=i+1", "J(i<200000):lp", "T:#n", "E:"},
     1.4e6},
};

// A folder with the workloads packed as LESSON.PIX files, made once.
const std::string& LessonDir() {
  static const std::string dir = [] {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("pixrun-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    std::vector<Workload> lessons(std::begin(kWorkloads), std::end(kWorkloads));
    lessons.push_back({"EMPTY", {"E:"}, 1});
    for (const Workload& workload : lessons) {
      std::string text;
      for (const std::string& line : workload.lines) text += line + "\r\n";
      std::vector<uint8_t> bytes(text.begin(), text.end());
      pixrun::Scramble(bytes);
      std::ofstream(path / (std::string(workload.name) + ".PIX"), std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    return path.string();
  }();
  return dir;
}

void InProcess(benchmark::State& state, const Workload& workload) {
  std::filesystem::current_path(LessonDir());
  host::Options options;
  options.video = host::Video::Headless;
  for (auto _ : state) {
    std::unique_ptr<host::Platform> platform = host::CreateHeadless(options);
    pixrun::Machine machine(platform.get(), pixrun::MachineOptions{});
    machine.keyboard().EndInput();
    pixrun::RunNotes notes(false);
    benchmark::DoNotOptimize(pixrun::RunLesson(machine, *platform, {workload.name}, notes));
  }
  state.counters["statements_per_second"] = benchmark::Counter(
      workload.statements * double(state.iterations()), benchmark::Counter::kIsRate);
}

std::string PixrunBinary() {
  const char* chosen = std::getenv("PIXRUN_BENCH_BINARY");
  return chosen != nullptr && *chosen != 0 ? chosen : PIXRUN_BINARY;
}

// pixrun --video=headless LESSON in the lesson folder, its output thrown away.
void WholeProcess(benchmark::State& state, const char* lesson) {
  std::filesystem::current_path(LessonDir());
  std::string binary = PixrunBinary();
  std::vector<std::string> args = {binary, "--video=headless", lesson};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start pixrun");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
}

void BM_InProcess(benchmark::State& state, int workload) {
  InProcess(state, kWorkloads[workload]);
}
void BM_WholeProcess(benchmark::State& state, int workload) {
  WholeProcess(state, kWorkloads[workload].name);
  state.counters["statements_per_second"] = benchmark::Counter(
      kWorkloads[workload].statements * double(state.iterations()), benchmark::Counter::kIsRate);
}
// Start-up and end of a lesson that does nothing.
void BM_StartUp(benchmark::State& state) {
  WholeProcess(state, "EMPTY");
}

BENCHMARK_CAPTURE(BM_InProcess, counting_loop, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InProcess, type_lines, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InProcess, use_end_calls, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InProcess, strings, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeProcess, counting_loop, 0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeProcess, type_lines, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeProcess, use_end_calls, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeProcess, strings, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

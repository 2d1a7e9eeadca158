// The graphics statements on the emulated machine: a turtle lesson of a few thousand
// forward and turn steps (drawing through the BIOS dot service), and a full-screen GX save
// and restore through a file and through the memory buffer.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "pixrun/core/line_loop.h"
#include "pixrun/front/machine_devices.h"
#include "pixrun/machine/machine.h"
#include "pixrun/screen/text_output.h"

namespace {

// The interpreter on a machine without a host, in mode 4.
struct GraphicsMachine {
  GraphicsMachine() {
    screen.Reset();
    machine.keyboard().EndInput();
    interpreter.ExecuteText("TS:m4");
  }
  pixrun::Machine machine{nullptr};
  pixrun::TextScreen screen{machine};
  pixrun::MachineDevices devices{machine, screen, false, true};
  pixrun::Interpreter interpreter{devices.devices()};
};

constexpr int kTurtleSteps = 3000;

// A spiral: each pass goes forward a little further and turns 89 degrees.
void BM_TurtleLesson(benchmark::State& state) {
  const std::string lesson =
      "C:n=0\r\n"
      "*step G:f n;r89\r\n"
      "C:n=n+1\r\n"
      "J(n<" +
      std::to_string(kTurtleSteps) + "):step\r\n";
  uint64_t commands = 0;
  for (auto _ : state) {
    GraphicsMachine m;
    m.interpreter.Load(std::span(reinterpret_cast<const uint8_t*>(lesson.data()), lesson.size()));
    m.interpreter.Run();
    commands += 2 * kTurtleSteps;
    benchmark::DoNotOptimize(m.machine.memory().data()[pixrun::Linear(0xB800, 0)]);
  }
  state.counters["g_commands_per_second"] =
      benchmark::Counter(static_cast<double>(commands), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TurtleLesson)->Unit(benchmark::kMillisecond);

// A full screen drawn, saved, cleared and loaded again.
void BM_ScreenImageFileSaveAndRestore(benchmark::State& state) {
  GraphicsMachine m;
  m.interpreter.ExecuteText("G:g0,0;c1;b320,200;g160,100;c2;a300,360");
  std::string file = (std::filesystem::temp_directory_path() / "pixrun_bench_gx.scr").string();
  for (auto _ : state) {
    m.interpreter.ExecuteText("GXS:" + file);
    m.interpreter.ExecuteText("TS:e0");
    m.interpreter.ExecuteText("GX:" + file);
  }
  std::filesystem::remove(file);
  state.SetBytesProcessed(int64_t(state.iterations()) * 2 * 16384);
}
BENCHMARK(BM_ScreenImageFileSaveAndRestore)->Unit(benchmark::kMicrosecond);

void BM_ScreenImageBufferSaveAndRestore(benchmark::State& state) {
  GraphicsMachine m;
  m.interpreter.ExecuteText("G:g0,0;c1;b320,200;g160,100;c2;a300,360");
  for (auto _ : state) {
    m.interpreter.ExecuteText("GXS:");
    m.interpreter.ExecuteText("TS:e0");
    m.interpreter.ExecuteText("GX:");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 2 * 16384);
}
BENCHMARK(BM_ScreenImageBufferSaveAndRestore)->Unit(benchmark::kMicrosecond);

}  // namespace

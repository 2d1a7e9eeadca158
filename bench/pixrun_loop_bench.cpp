// Statements per second of a lesson loop of C and J statements: after the first pass the
// names in the loop are tokens, so this measures the line loop, the statement head, the
// expression evaluator and the label jump on their fast path.
#include <benchmark/benchmark.h>

#include <string>

#include "pixrun/core/devices/devices.h"
#include "pixrun/core/line_loop.h"

namespace {

class NullConsole : public pixrun::AllDevices {
 public:
  void WriteChar(uint8_t, bool) override {}
  int ReadKey() override { return pixrun::kCtrlC; }
};

constexpr int kIterations = 200000;

void BM_CountingLoop(benchmark::State& state) {
  const std::string lesson =
      "C:count=0;total=0\r\n"
      "*again C:count=count+1\r\n"
      "C:total=total+count*2\r\n"
      "J(count<" +
      std::to_string(kIterations) +
      "):again\r\n"
      "T:done\r\n";
  uint64_t statements = 0;
  for (auto _ : state) {
    NullConsole console;
    pixrun::Interpreter interpreter(console.devices());
    interpreter.Load(std::span(reinterpret_cast<const uint8_t*>(lesson.data()), lesson.size()));
    interpreter.Run();
    statements += interpreter.steps();
    benchmark::DoNotOptimize(interpreter.NumberNamed("total"));
  }
  state.counters["statements_per_second"] =
      benchmark::Counter(static_cast<double>(statements), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CountingLoop)->Unit(benchmark::kMillisecond);

void BM_UnconditionalJumpLoop(benchmark::State& state) {
  // A two-line loop of C and a plain J, stopped by the step limit.
  const std::string lesson = "R:\r\n*lp C:i=i+1\r\nJ:lp\r\n";
  uint64_t statements = 0;
  for (auto _ : state) {
    NullConsole console;
    pixrun::Interpreter interpreter(console.devices());
    interpreter.Load(std::span(reinterpret_cast<const uint8_t*>(lesson.data()), lesson.size()));
    interpreter.Run(2 * kIterations);
    statements += interpreter.steps();
  }
  state.counters["statements_per_second"] =
      benchmark::Counter(static_cast<double>(statements), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UnconditionalJumpLoop)->Unit(benchmark::kMillisecond);

}  // namespace

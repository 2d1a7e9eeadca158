// The text screen's costs: characters through the write-character routine (with the
// scrolling a long text brings), the step hook the interpreter calls per statement, and
// drawing a full text screen into a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "pixrun/machine/machine.h"
#include "pixrun/screen/renderer.h"
#include "pixrun/screen/text_output.h"

namespace {

void BM_WriteCharScrolling(benchmark::State& state) {
  pixrun::Machine machine(nullptr);
  pixrun::TextScreen screen(machine);
  screen.Reset();
  screen.SetMode(3);
  const std::string line = "The quick brown fox jumps over the lazy dog, 0123456789.\r";
  for (auto _ : state) {
    for (char c : line) screen.WriteChar(uint8_t(c));
  }
  state.SetItemsProcessed(int64_t(state.iterations() * line.size()));
}
BENCHMARK(BM_WriteCharScrolling);

void BM_StepHook(benchmark::State& state) {
  pixrun::Machine machine(nullptr);
  for (auto _ : state) machine.Step();
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_StepHook);

void BM_RenderTextScreen(benchmark::State& state) {
  pixrun::Machine machine(nullptr);
  machine.video().SetVideoMode(uint8_t(state.range(0)));
  pixrun::ScreenRenderer renderer(machine);
  uint8_t n = 0;
  for (auto _ : state) {
    machine.memory().PokeByte(0xB800, 0, n++);  // a change, so every frame is drawn again
    benchmark::DoNotOptimize(renderer.Render().pixels);
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_RenderTextScreen)->Arg(0)->Arg(3);

}  // namespace

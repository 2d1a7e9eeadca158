// The host's share of presenting a frame: a 640 x 350 page of palette indices turned into
// the 32-bit RGB rows the window uploads, once per presented frame (at most at the
// refresh rate). Also the PNG write of a screenshot, which scripted runs do often.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/frame_convert.h"
#include "host/platform.h"

namespace {

std::vector<uint8_t> TestPage(int width, int height) {
  std::vector<uint8_t> page(size_t(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) page[size_t(y) * width + x] = uint8_t((x / 8 + y / 14) % 16);
  }
  return page;
}

void BM_ConvertFrame640x350(benchmark::State& state) {
  const std::vector<uint8_t> page = TestPage(640, 350);
  const host::FrameView frame{640, 350, 640, page.data(), host::kEgaPalette};
  std::vector<uint32_t> rgb(640 * 350);
  for (auto _ : state) {
    // The lookup is rebuilt per frame, as the window does (the palette may change).
    host::ConvertFrameToRgb(frame, host::BuildRgbLookup(frame.palette), rgb.data(), 640);
    benchmark::DoNotOptimize(rgb.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(int64_t(state.iterations()) * 640 * 350);
}
BENCHMARK(BM_ConvertFrame640x350);

void BM_ConvertFrame720x348(benchmark::State& state) {
  const std::vector<uint8_t> page = TestPage(720, 348);
  const host::FrameView frame{720, 348, 720, page.data(), host::kEgaPalette};
  std::vector<uint32_t> rgb(720 * 348);
  for (auto _ : state) {
    host::ConvertFrameToRgb(frame, host::BuildRgbLookup(frame.palette), rgb.data(), 720);
    benchmark::DoNotOptimize(rgb.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConvertFrame720x348);

void BM_WriteShotPng640x350(benchmark::State& state) {
  const std::vector<uint8_t> page = TestPage(640, 350);
  const host::FrameView frame{640, 350, 640, page.data(), host::kEgaPalette};
  char name[] = "/tmp/host_present_bench_XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) {
    state.SkipWithError("no temp file");
    return;
  }
  close(fd);
  for (auto _ : state) {
    if (!host::WritePng(name, frame)) state.SkipWithError("PNG write failed");
  }
  std::remove(name);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteShotPng640x350)->Unit(benchmark::kMillisecond);

}  // namespace

// How long the graphics library takes to draw a screen the way the main screen is drawn,
// and to hand a frame to the host.
#include <benchmark/benchmark.h>

#include <vector>

#include "host/frame_convert.h"
#include "morv/gfx/graphics.h"

namespace {

// Times drawing a full page, taking a view of it, converting that view to RGB, and drawing one
// stroked string. The benchmarks share a single Graphics, started in the high EGA mode on the
// first call and kept until the program ends, so settings and pixels left by one are still there
// for the next. DrawMainScreen sets its own page, viewport, colours and styles on every call, and
// the RGB benchmark calls it first to have a page to convert.
gfx::Graphics& Started() {
  static gfx::Graphics g = [] {
    gfx::Graphics graphics;
    gfx::Driver driver = gfx::Driver::Detect;
    int mode = 0;
    graphics.InitGraph(driver, mode, "");
    graphics.SetGraphMode(gfx::kEgaHiMode);
    return graphics;
  }();
  return g;
}

// The areas as (left, top, right, bottom): 1 to 5 of the screen layout.
constexpr int kAreas[5][4] = {{4, 4, 185, 239},
                              {187, 4, 634, 239},
                              {4, 240, 185, 342},
                              {187, 240, 634, 342},
                              {4, 4, 634, 239}};

void DrawMainScreen(gfx::Graphics& g) {
  using namespace gfx;
  g.SetActivePage(0);
  // ClearViewPort below clears only the current viewport, so the viewport must cover the whole
  // page first.
  g.SetViewPort(0, 0, g.GetMaxX(), g.GetMaxY(), true);
  g.SetLineStyle(LineStyle::Solid, 0, kThickWidth);
  g.SetColor(15);
  g.ClearViewPort();
  g.Rectangle(0, 0, g.GetMaxX(), g.GetMaxY());
  g.SetLineStyle(LineStyle::Solid, 0, kNormWidth);
  g.SetFillStyle(kSolidFill, 1);
  g.SetColor(14);
  // Each bar sits 4 pixels inside its area: area 1 gives 8,8 to 181,235. Area 5 spans areas 1 and
  // 2 and comes last, so its bar paints over theirs.
  for (const auto& a : kAreas) g.Bar3D(a[0] + 4, a[1] + 4, a[2] - 4, a[3] - 4, 0, false);
  g.SetLineStyle(LineStyle::Solid, 0, kThickWidth);
  g.SetColor(11);
  // The array counts from 0, so index 2 is area 3.
  g.Rectangle(kAreas[2][0], kAreas[2][1], kAreas[2][2], kAreas[2][3]);
  g.SetTextJustify(HJustify::Center, VJustify::Center);
  for (int line = 0; line < 40; ++line) {
    const bool small = line % 2 == 1;
    // Even and odd lines alternate fonts, so the style is set again for each of the 40 lines.
    g.SetTextStyle(small ? kSmallFont : kDefaultFont, TextDirection::Horizontal, small ? 5 : 1);
    g.OutTextXY(
        320, 12 + line * 8,
        small ? "Department of Sociology, Sampling Error Tutor" : "Use arrow keys or mouse.");
  }
}

void BM_DrawMainScreen(benchmark::State& state) {
  gfx::Graphics& g = Started();
  for (auto _ : state) {
    DrawMainScreen(g);
    benchmark::DoNotOptimize(g.page_pixels(0)[1000]);
  }
}
BENCHMARK(BM_DrawMainScreen)->Unit(benchmark::kMicrosecond);

void BM_PageView(benchmark::State& state) {
  gfx::Graphics& g = Started();
  for (auto _ : state) {
    host::FrameView view = g.PageView(0);
    benchmark::DoNotOptimize(view.pixels);
  }
}
BENCHMARK(BM_PageView);

// What the window does with a frame: the view, converted to RGB.
void BM_PresentFrame(benchmark::State& state) {
  gfx::Graphics& g = Started();
  DrawMainScreen(g);
  std::vector<uint32_t> rgb(static_cast<size_t>(g.width()) * g.height());
  for (auto _ : state) {
    const host::FrameView view = g.PageView(g.visual_page());
    // Built inside the loop so that its cost counts in every frame, while the RGB buffer is
    // allocated only once.
    const host::RgbLookup lookup = host::BuildRgbLookup(view.palette);
    host::ConvertFrameToRgb(view, lookup, rgb.data(), view.width);
    benchmark::DoNotOptimize(rgb.data());
  }
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond);

void BM_StrokedText(benchmark::State& state) {
  gfx::Graphics& g = Started();
  g.SetTextStyle(gfx::kTriplexFont, gfx::TextDirection::Horizontal, 4);
  for (auto _ : state) g.OutTextXY(100, 100, "Population List");
}
BENCHMARK(BM_StrokedText)->Unit(benchmark::kMicrosecond);

}  // namespace

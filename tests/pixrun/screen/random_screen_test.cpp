// Whatever a program pokes into the data area or sets as its window, writing, drawing and
// dumping the screen stay inside their memory.
#include <gtest/gtest.h>

#include <random>

#include "pixrun/screen/renderer.h"
#include "pixrun/screen/text_dump.h"
#include "pixrun/screen/text_output.h"

namespace pixrun {
namespace {

// Drives one screen through 3000 pseudo-random steps: mode changes, window and page fields written
// straight into the state, pokes into the BIOS data segment, and bursts of writing. State carries
// over from step to step, so an odd window or page is still in force when later characters are
// written. Every fiftieth step also draws a frame and dumps the text.
TEST(ScreenRobustness, RandomStatesAndPokesStayInBounds) {
  Machine machine(nullptr);
  TextScreen screen(machine);
  ScreenRenderer renderer(machine);
  screen.Reset();
  std::mt19937 random(777);
  // Yields -20 to 99, so window edges may be negative, past the last column or row, or in reverse
  // order.
  auto small = [&] { return int16_t(int(random() % 120) - 20); };
  for (int i = 0; i < 3000; ++i) {
    switch (random() % 6) {
      case 0:
        screen.SetMode(int(random() % 18), "\0cm"[random() % 3]);
        break;
      case 1: {
        ScreenState& s = screen.state();
        s.left = small();
        s.right = small();
        s.top = small();
        s.bottom = small();
        s.line_step = int16_t(random() % 4);
        s.write_page = int16_t(random() % 10);
        s.display_page = int16_t(random() % 10);
        screen.SetCursor(small(), small());
        break;
      }
      case 2:
        machine.memory().PokeByte(kBiosDataSegment, uint16_t(random() % 0x100), uint8_t(random()));
        break;
      default:
        for (int n = 0; n < 20; ++n) screen.WriteChar(uint8_t(random()));
        break;
    }
    if (i % 50 == 0) {
      host::FrameView frame = renderer.Render();
      ASSERT_NE(frame.pixels, nullptr);
      (void)TextDump(machine);
    }
  }
}

}  // namespace
}  // namespace pixrun

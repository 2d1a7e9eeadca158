// Programs can poke anything into the BIOS data area (PX) and call the services with any
// values: the machine, the renderer and the text dump must stay inside their memory.
#include <gtest/gtest.h>

#include <random>

#include "pixrun/machine/machine.h"
#include "tests/pixrun/machine/fake_platform.h"

namespace pixrun {
namespace {

// Mixes 20,000 random video, keyboard, port and memory operations on one machine, so each call
// meets whatever state the earlier ones left behind. After each operation a cell is read back
// through arbitrary page, column and row values. No result is compared: the test passes if the run
// reaches its end.
TEST(MachineRobustness, RandomServiceCallsAndDataAreaPokesStayInBounds) {
  testing::FakePlatform host;
  Machine m(&host);
  // The fixed seed gives the same sequence on each run, so a failure can be repeated.
  std::mt19937 random(12345);
  auto byte = [&] { return uint8_t(random()); };
  for (int i = 0; i < 20000; ++i) {
    switch (random() % 12) {
      case 0:
        m.video().SetVideoMode(byte() % 20);
        break;
      case 1:
        m.memory().PokeByte(kBiosDataSegment, uint16_t(random() % 0x100), byte());
        break;
      case 2:
        m.video().SetCursorPosition(byte(), {byte(), byte()});
        break;
      case 3:
        m.video().ScrollUp(byte(), byte(), byte(), byte(), byte(), byte());
        break;
      case 4:
        m.video().ScrollDown(byte(), byte(), byte(), byte(), byte(), byte());
        break;
      case 5:
        // Counts go up to 2999, beyond the 2000 cells of an 80 x 25 page.
        m.video().WriteCharAttr(byte(), byte(), byte(), uint16_t(random() % 3000));
        break;
      case 6:
        m.video().WriteCharOnly(byte(), byte(), uint16_t(random() % 3000));
        break;
      case 7:
        m.video().Teletype(byte());
        break;
      case 8:
        m.video().SelectPage(byte());
        break;
      case 9:
        m.keyboard().PushKey(uint16_t(random()));
        break;
      case 10:
        // ReadKey waits when there is no key, so it is called only after the check. PutBackKey
        // runs even when nothing was read.
        if (m.keyboard().KeyAvailable()) m.keyboard().ReadKey();
        m.keyboard().PutBackKey();
        break;
      case 11:
        m.ports().Out(uint16_t(0x40 + random() % 0x30), byte());
        break;
    }
    (void)m.video().ReadCharAttr(byte());
    (void)m.video().CellAt(byte(), byte(), byte());
  }
  SUCCEED();
}

}  // namespace
}  // namespace pixrun

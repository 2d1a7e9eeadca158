// Programs can poke anything into the BIOS data area (PX) and call the services with any
// values: the machine, the renderer and the text dump must stay inside their memory.
#include <gtest/gtest.h>

#include <random>

#include "pixrun/machine/machine.h"
#include "tests/pixrun/machine/fake_platform.h"

namespace pixrun {
namespace {

TEST(MachineRobustness, RandomServiceCallsAndDataAreaPokesStayInBounds) {
  testing::FakePlatform host;
  Machine m(&host);
  std::mt19937 random(12345);
  auto byte = [&] { return uint8_t(random()); };
  for (int i = 0; i < 20000; ++i) {
    switch (random() % 12) {
      case 0:
        m.SetVideoMode(byte() % 20);
        break;
      case 1:
        m.PokeByte(kBiosDataSegment, uint16_t(random() % 0x100), byte());
        break;
      case 2:
        m.SetCursorPosition(byte(), {byte(), byte()});
        break;
      case 3:
        m.ScrollUp(byte(), byte(), byte(), byte(), byte(), byte());
        break;
      case 4:
        m.ScrollDown(byte(), byte(), byte(), byte(), byte(), byte());
        break;
      case 5:
        m.WriteCharAttr(byte(), byte(), byte(), uint16_t(random() % 3000));
        break;
      case 6:
        m.WriteCharOnly(byte(), byte(), uint16_t(random() % 3000));
        break;
      case 7:
        m.Teletype(byte());
        break;
      case 8:
        m.SelectPage(byte());
        break;
      case 9:
        m.PushKey(uint16_t(random()));
        break;
      case 10:
        if (m.KeyAvailable()) m.ReadKey();
        m.PutBackKey();
        break;
      case 11:
        m.Out(uint16_t(0x40 + random() % 0x30), byte());
        break;
    }
    (void)m.ReadCharAttr(byte());
    (void)m.CellAt(byte(), byte(), byte());
  }
  SUCCEED();
}

}  // namespace
}  // namespace pixrun

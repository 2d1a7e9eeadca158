// The keyboard buffer, the tick count and the speaker ports.
#include <gtest/gtest.h>

#include <memory>

#include "host/testing/temp_dir.h"
#include "host/testing/test_files.h"
#include "pixrun/machine/machine.h"
#include "tests/pixrun/machine/fake_platform.h"

namespace pixrun {
namespace {

using testing::FakePlatform;

// Drives the keyboard, timer and ports of a machine and checks both what the calls return and what
// they leave in the BIOS data area, which this helper reads a word at a time. Tests without a host
// push keys straight into the buffer. The others queue keys or move the clock on the fake host,
// and the machine picks up the change at its next call. The last test uses a real headless host
// and reads back its log.
uint16_t Bda(Machine& m, uint16_t offset) {
  return m.memory().PeekWord(kBiosDataSegment, offset);
}

TEST(MachineKeyboard, BufferHoldsFifteenKeysAndWrapsAround) {
  Machine m(nullptr);
  for (uint16_t k = 1; k <= 15; ++k) EXPECT_TRUE(m.keyboard().PushKey(k));
  EXPECT_FALSE(m.keyboard().PushKey(16));  // full: one slot always stays free
  for (uint16_t k = 1; k <= 10; ++k) EXPECT_EQ(m.keyboard().ReadKey(), k);
  for (uint16_t k = 16; k <= 25; ++k) EXPECT_TRUE(m.keyboard().PushKey(k));
  // The slots run from 1Eh to 3Ch, 16 words. Ten reads put the head at 32h, and 25 pushes, taken
  // modulo 16, put the tail at 30h, one slot behind it: full again.
  EXPECT_LT(Bda(m, bda::kKeyboardTail), Bda(m, bda::kKeyboardHead));  // wrapped
  for (uint16_t k = 11; k <= 25; ++k) EXPECT_EQ(m.keyboard().ReadKey(), k);
  EXPECT_EQ(Bda(m, bda::kKeyboardHead), Bda(m, bda::kKeyboardTail));
  // Keys are words in the buffer, at the slot the head points to.
  m.keyboard().PushKey(0x1E61);
  EXPECT_EQ(m.memory().PeekWord(kBiosDataSegment, Bda(m, bda::kKeyboardHead)), 0x1E61);
}

TEST(MachineKeyboard, PutBackWrapsFromTheStartToTheEnd) {
  Machine m(nullptr);
  // Filling and draining 15 keys leaves the buffer empty with both pointers at 1Eh + 30 = 3Ch, so
  // the next key tests the wrap.
  for (int i = 0; i < 15; ++i) m.keyboard().PushKey(uint16_t(i));
  for (int i = 0; i < 15; ++i) m.keyboard().ReadKey();
  m.keyboard().PushKey(0x2C7A);  // lands in the last slot, 3Ch
  EXPECT_EQ(m.keyboard().ReadKey(), 0x2C7A);
  m.keyboard().PushKey(0x1F73);  // the first slot
  EXPECT_EQ(m.keyboard().ReadKey(), 0x1F73);
  EXPECT_EQ(Bda(m, bda::kKeyboardHead), 0x20);
  // Putting back only moves the head one slot back. The word read earlier is still there, so no
  // key value is passed in.
  m.keyboard().PutBackKey();
  EXPECT_EQ(Bda(m, bda::kKeyboardHead), 0x1E);
  m.keyboard().PutBackKey();
  EXPECT_EQ(Bda(m, bda::kKeyboardHead), 0x3C);
  EXPECT_EQ(m.keyboard().ReadKey(), 0x2C7A);
  EXPECT_EQ(m.keyboard().ReadKey(), 0x1F73);
}

TEST(MachineKeyboard, HostKeysArriveOnlyWhenTheProgramLooks) {
  FakePlatform host;
  Machine m(&host);
  host.keys = {{'a', 0x1E}, {0, 0x48}};
  EXPECT_EQ(host.keys.size(), 2u);
  ASSERT_TRUE(m.keyboard().KeyAvailable());
  EXPECT_EQ(m.keyboard().PeekKey(), 0x1E61);
  // Scan code in the high byte, ASCII in the low: 1Eh and 61h give 1E61h. Peeking left the key in
  // place.
  EXPECT_EQ(m.keyboard().ReadKey(), 0x1E61);
  EXPECT_EQ(m.keyboard().ReadKey(), 0x4800);  // Up: ASCII 0 and its scan code
  host.keys = {{'x', 0x2D}};
  // The key is still in the host's queue here, so the flush has to empty that queue as well as the
  // BIOS buffer.
  m.keyboard().FlushKeys();
  EXPECT_FALSE(m.keyboard().KeyAvailable());
}

TEST(MachineKeyboard, WaitingLetsTimePassUntilAKeyComes) {
  FakePlatform host;
  Machine m(&host);
  host.close_when_empty = true;
  // The first poll of the empty queue calls this and ends the input. Without it nothing in this
  // test would end the wait in ReadKey.
  host.SetCloseHandler([&m] { m.keyboard().EndInput(); });
  // No key will ever come: the wait ends with Ctrl-C, and Ctrl-C keeps waiting.
  EXPECT_EQ(m.keyboard().ReadKey(), kCtrlCKey);
  EXPECT_TRUE(m.keyboard().InputExhausted());
  EXPECT_TRUE(m.keyboard().KeyAvailable());
  EXPECT_EQ(m.keyboard().PeekKey(), kCtrlCKey);
  EXPECT_EQ(m.keyboard().ReadKey(), kCtrlCKey);
}

TEST(MachineKeyboard, PuttingBackTheCtrlCOfAnExhaustedKeyboardBringsNoOldKeyBack) {
  Machine m(nullptr);
  m.keyboard().PushKey(0x1E61);
  EXPECT_EQ(m.keyboard().ReadKey(), 0x1E61);
  m.keyboard().EndInput();
  EXPECT_EQ(m.keyboard().ReadKey(), kCtrlCKey);
  // The slot before the head still holds 1E61h. The Ctrl-C did not come from a slot, so stepping
  // the head back for it would bring that old key up again.
  m.keyboard().PutBackKey();
  EXPECT_EQ(m.keyboard().ReadKey(), kCtrlCKey);  // not the 'a' read before
}

TEST(MachineKeyboard, KeysTypedBeforeTheEndAreReadFirst) {
  FakePlatform host;
  Machine m(&host);
  host.keys = {{'y', 0x15}};
  host.close_when_empty = true;
  host.SetCloseHandler([&m] { m.keyboard().EndInput(); });
  EXPECT_EQ(m.keyboard().ReadKey(), 0x1579);
  EXPECT_EQ(m.keyboard().ReadKey(), kCtrlCKey);
}

TEST(MachineClock, TicksFollowTheHostClockAtEighteenPointTwoAHertz) {
  FakePlatform host;
  Machine m(&host, {.initial_ticks = 100});
  EXPECT_EQ(m.timer().TickCount(), 100u);
  host.now_ms = 1000;
  EXPECT_EQ(m.timer().TickCount(), 118u);  // 18.2 ticks a second
  host.now_ms = 10000;
  // The clock moved after the last TickCount call, so reading the memory word must itself bring
  // the count up to date: 10 s at 18.2 is 182 ticks.
  EXPECT_EQ(m.memory().PeekWord(kBiosDataSegment, bda::kTickCount), 100 + 182);
  // A program that sets the count keeps its value; time goes on from there.
  m.memory().PokeWord(kBiosDataSegment, bda::kTickCount, 5);
  host.now_ms = 11000;
  EXPECT_EQ(m.timer().TickCount(), 5u + 18u);
}

TEST(MachineClock, CountWrapsAtMidnightAndSetsTheFlag) {
  FakePlatform host;
  Machine m(&host, {.initial_ticks = kTicksPerDay - 2});
  host.now_ms = 1000;
  // One second is 18 whole ticks: two reach midnight, where the count restarts at 0, and 16
  // remain.
  EXPECT_EQ(m.timer().TickCount(), 16u);
  EXPECT_EQ(m.memory().PeekByte(kBiosDataSegment, bda::kMidnightFlag), 1);
}

TEST(MachineClock, BusyWaitingOnTheVirtualClockStillSeesTimePass) {
  FakePlatform host;
  Machine m(&host);
  uint32_t start = m.timer().TickCount();
  // Nothing in the loop moves the fake clock, so reading the count must let time pass by itself.
  // The limit of 1000 reads turns a hang into a failed check.
  int reads = 0;
  while (m.timer().TickCount() < start + 2 && reads < 1000) ++reads;
  EXPECT_LT(reads, 1000);
}

TEST(MachinePorts, TimerChannelTwoAndTheSpeakerGateMakeTheTone) {
  FakePlatform host;
  Machine m(&host);
  // Selects channel 2 and a divisor sent as low byte, then high byte. It has to come before each
  // new pair of bytes.
  m.ports().Out(0x43, 0xB6);
  m.ports().Out(0x42, 0xA9);  // 1193182 / 0x04A9 (1193) = 1000 Hz
  m.ports().Out(0x42, 0x04);
  EXPECT_TRUE(host.tones.empty());  // the gate is still closed
  // Reading the port first keeps its other bits. The divisor is already loaded, so opening the
  // gate starts the tone at once.
  m.ports().Out(0x61, m.ports().In(0x61) | 3);
  EXPECT_EQ(m.timer().SpeakerFrequencyHz(), 1000u);
  m.ports().Out(0x43, 0xB6);
  m.ports().Out(0x42, 0x54);  // 1193182 / 0x0154 (340) = 3509 Hz, new once both bytes are in
  EXPECT_EQ(m.timer().SpeakerFrequencyHz(), 1000u);
  m.ports().Out(0x42, 0x01);
  m.ports().Out(0x61, m.ports().In(0x61) & ~3);
  EXPECT_EQ(host.tones, (std::vector<uint32_t>{1000, 3509, 0}));
  // Only bit 0 (gate) or only bit 1 (data) is silence.
  m.ports().Out(0x61, 1);
  m.ports().Out(0x61, 2);
  // The speaker was already silent, and silence after silence is not reported to the host again.
  EXPECT_EQ(host.tones.size(), 3u);
}

TEST(MachinePorts, SerialPortHasNothingWaitingAndUnknownPortsReadFF) {
  Machine m(nullptr);
  EXPECT_EQ(m.ports().In(0x3FD) & 1, 0);
  EXPECT_EQ(m.ports().In(0x3F8), 0);
  EXPECT_EQ(m.ports().In(0x2F8), 0xFF);
  m.ports().Out(0x3F8, 'x');  // nothing attached: no effect, no crash
  // Two reads in a row of the display status port differ, so a program that waits for a status bit
  // to change gets out of its loop.
  EXPECT_NE(m.ports().In(0x3DA), m.ports().In(0x3DA));
}

TEST(MachineStep, ShowsTheDisplayEverySoOftenOnlyWhenItChanged) {
  FakePlatform host;
  Machine m(&host);
  for (int i = 0; i < 10000; ++i) m.Step();
  // The idle steps get any first showing of the screen out of the way, so the count below covers
  // only the one written byte.
  int after_idle = host.presents;
  host.now_ms += 100;
  m.memory().PokeByte(0xB800, 0, 'x');
  for (int i = 0; i < 5000; ++i) m.Step();
  EXPECT_EQ(host.presents, after_idle + 1);
}

}  // namespace
}  // namespace pixrun

namespace pixrun {
namespace {

TEST(MachinePorts, TonesReachTheHostSpeakerLogWithTheirTimes) {
  host::testing::TempDir dir("speaker");
  host::Options options;
  options.video = host::Video::Headless;
  options.speaker_log_path = dir.File("speaker.log");
  {
    // Declared before the machine, which keeps a plain pointer to it, so it is destroyed after the
    // machine.
    std::unique_ptr<host::Platform> platform = host::CreateHeadless(options);
    Machine m(platform.get());
    m.ports().Out(0x43, 0xB6);
    m.ports().Out(0x42, 0x9C);  // 1193182 / 0x0E9C (3740) = 319 Hz
    m.ports().Out(0x42, 0x0E);
    m.ports().Out(0x61, 0x03);
    m.timer().SleepMs(250);
    m.ports().Out(0x61, 0x00);
    platform->Finish();
  }
  auto log = host::testing::ReadSpeakerLog(dir.File("speaker.log"));
  ASSERT_TRUE(log);
  ASSERT_EQ(log->size(), 2u);
  EXPECT_EQ((*log)[0].second, 319u);
  // Each entry is a time in milliseconds and a frequency. The gap equals the sleep, and the
  // closing 0 marks silence.
  EXPECT_EQ((*log)[1].first - (*log)[0].first, 250u);
  EXPECT_EQ((*log)[1].second, 0u);
}

}  // namespace
}  // namespace pixrun

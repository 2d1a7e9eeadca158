// The timer and the speaker: the BIOS tick count at 0040:006C kept up with the host clock
// (interrupt 1Ah), and channel 2 of the interval timer (ports 42h, 43h) with the speaker
// gate (port 61h) driving the host's speaker.
#pragma once

#include <cstdint>

#include "host/platform.h"
#include "pixrun/machine/memory.h"
#include "pixrun/machine/port_bus.h"

namespace pixrun {

class TimerSpeaker {
 public:
  // `platform` gives the clock and the speaker; null (tests): the clock stands still and
  // tones go nowhere. The tick count starts at `initial_ticks`.
  TimerSpeaker(Memory& memory, host::Platform* platform, uint32_t initial_ticks);
  void AttachTo(PortBus& bus);

  // The tick count (interrupt 1Ah function 0), brought up to date with the host clock.
  uint32_t TickCount();
  uint64_t NowMs();
  void SleepMs(uint32_t ms);
  // A wait for input: at most ms, less in a window when input comes (host WaitForInput).
  void WaitForInput(uint32_t ms);
  // Adds the ticks that passed since the last update to the count in memory.
  void UpdateTicks();
  // The host time of the last update.
  uint64_t last_update_ms() const { return last_clock_ms_; }

  uint32_t SpeakerFrequencyHz() const { return speaker_hz_; }  // 0 = silent
  // The BIOS beep: `frequency_hz` for `duration_ms`, then the speaker as it was.
  void Beep(uint32_t frequency_hz, uint32_t duration_ms);

 private:
  void WriteControl(uint8_t value);      // 43h
  void WriteChannel2(uint8_t value);     // 42h
  void WriteSpeakerGate(uint8_t value);  // 61h
  void UpdateSpeaker();

  Memory& memory_;
  host::Platform* platform_;
  bool virtual_clock_ = false;
  uint64_t start_ms_ = 0;
  uint64_t last_clock_ms_ = 0;
  uint8_t port61_ = 0;
  uint16_t pit2_divisor_ = 0;
  uint8_t pit2_latch_low_ = 0;
  bool pit2_expect_high_ = false;
  uint8_t pit2_access_ = 3;  // 1 low byte only, 2 high byte only, 3 low then high
  uint32_t speaker_hz_ = 0;
};

}  // namespace pixrun

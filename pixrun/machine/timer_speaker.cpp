/*
 * Derives the BIOS tick count from host milliseconds and the speaker tone from port writes.
 * UpdateTicks is the common path of the clock: sleeps, waits, TickCount and the read watch on the
 * count all go through it, and it adds only elapsed ticks to what memory holds. On the other side
 * the handlers of ports 42h and 61h change the divisor or the gate, and UpdateSpeaker turns both
 * into a frequency, calling the host only when that changes.
 */
#include "pixrun/machine/timer_speaker.h"

namespace pixrun {
namespace {

constexpr uint32_t kTickLinear = Linear(kBiosDataSegment, bda::kTickCount);
constexpr uint16_t kChannel2Port = 0x42;
constexpr uint16_t kControlPort = 0x43;
constexpr uint16_t kSpeakerGatePort = 0x61;

}  // namespace

TimerSpeaker::TimerSpeaker(Memory& memory, host::Platform* platform, uint32_t initial_ticks)
    : memory_(memory), platform_(platform) {
  if (platform_) {
    const host::Options& host_options = platform_->options();
    virtual_clock_ = host_options.video == host::Video::Headless && !host_options.realtime;
    start_ms_ = platform_->NowMs();
  }
  last_clock_ms_ = start_ms_;
  uint32_t ticks = initial_ticks % kTicksPerDay;
  for (int i = 0; i < 4; ++i) memory_.data()[kTickLinear + i] = uint8_t(ticks >> (8 * i));
  // The callback holds this object's address, so the object must stay in place for as long as
  // programs read this memory.
  memory_.WatchReads(kTickLinear, kTickLinear + 4, [this] { UpdateTicks(); });
}

void TimerSpeaker::AttachTo(PortBus& bus) {
  bus.Map(
      kSpeakerGatePort, [this] { return port61_; },
      [this](uint8_t value) { WriteSpeakerGate(value); });
  bus.Map(kControlPort, nullptr, [this](uint8_t value) { WriteControl(value); });
  bus.Map(
      kChannel2Port, [this] { return uint8_t(pit2_divisor_); },
      [this](uint8_t value) { WriteChannel2(value); });
}

// ---- Clock.

uint64_t TimerSpeaker::NowMs() {
  return platform_ ? platform_->NowMs() : start_ms_;
}

void TimerSpeaker::SleepMs(uint32_t ms) {
  if (platform_) platform_->SleepMs(ms);
  UpdateTicks();
}

void TimerSpeaker::WaitForInput(uint32_t ms) {
  if (platform_) platform_->WaitForInput(ms);
  UpdateTicks();
}

void TimerSpeaker::UpdateTicks() {
  uint64_t now = NowMs();
  // Ticks that passed between the last update and now, so pokes into the count stay.
  uint64_t before = (last_clock_ms_ - start_ms_) * kPitClockHz / 65536 / 1000;
  // Both totals count from start_ms_, so fractions of a tick are not lost between frequent
  // updates: 54 ms after the start gives 0, 55 ms gives 1, 110 ms gives 2.
  uint64_t after = (now - start_ms_) * kPitClockHz / 65536 / 1000;
  last_clock_ms_ = now;
  if (after == before) return;
  uint8_t* count = memory_.data() + kTickLinear;
  uint64_t ticks = uint64_t(count[0]) | uint64_t(count[1]) << 8 | uint64_t(count[2]) << 16 |
                   uint64_t(count[3]) << 24;
  ticks += after - before;
  // A program may have poked any 32-bit value here, so a remainder, not one subtraction, brings
  // the count back below a day.
  if (ticks >= kTicksPerDay) {
    ticks %= kTicksPerDay;
    memory_.SetBdaByte(bda::kMidnightFlag, 1);
  }
  for (int i = 0; i < 4; ++i) count[i] = uint8_t(ticks >> (8 * i));
}

uint32_t TimerSpeaker::TickCount() {
  // On the virtual clock a program that busy-waits for the tick count would wait forever:
  // every read that finds no time passed lets a millisecond pass.
  if (virtual_clock_ && platform_ && NowMs() == last_clock_ms_) platform_->SleepMs(1);
  UpdateTicks();
  const uint8_t* count = memory_.data() + kTickLinear;
  return uint32_t(count[0]) | uint32_t(count[1]) << 8 | uint32_t(count[2]) << 16 |
         uint32_t(count[3]) << 24;
}

// ---- Channel 2 and the speaker.

void TimerSpeaker::WriteSpeakerGate(uint8_t value) {
  port61_ = value;
  UpdateSpeaker();
}

void TimerSpeaker::WriteControl(uint8_t value) {
  if ((value >> 6) != 2) return;
  uint8_t access = (value >> 4) & 3;
  if (access != 0) {  // 0 latches the count for reading
    pit2_access_ = access;
    // A new access mode starts a fresh low/high pair; a low byte still waiting for its high byte
    // is forgotten.
    pit2_expect_high_ = false;
  }
}

void TimerSpeaker::WriteChannel2(uint8_t value) {
  if (pit2_access_ == 1) {
    pit2_divisor_ = uint16_t((pit2_divisor_ & 0xFF00) | value);
  } else if (pit2_access_ == 2) {
    pit2_divisor_ = uint16_t(value << 8 | (pit2_divisor_ & 0xFF));
  } else if (!pit2_expect_high_) {
    pit2_latch_low_ = value;
    pit2_expect_high_ = true;
    return;  // the count takes effect with its high byte
  } else {
    // The bytes A9h, then 04h, give 04A9h = 1193, which is a tone of 1000 Hz.
    pit2_divisor_ = uint16_t(value << 8 | pit2_latch_low_);
    pit2_expect_high_ = false;
  }
  UpdateSpeaker();
}

void TimerSpeaker::UpdateSpeaker() {
  uint32_t hz = 0;
  if ((port61_ & 3) == 3) {
    // A divisor of 0 counts as 65536, the longest period (18 Hz here), which also avoids dividing
    // by zero. Adding half the divisor rounds to the nearest hertz.
    uint32_t divisor = pit2_divisor_ == 0 ? 65536 : pit2_divisor_;
    hz = (kPitClockHz + divisor / 2) / divisor;
  }
  if (hz == speaker_hz_) return;
  speaker_hz_ = hz;
  if (platform_) platform_->Tone(hz);
}

void TimerSpeaker::Beep(uint32_t frequency_hz, uint32_t duration_ms) {
  if (!platform_) return;
  platform_->Tone(frequency_hz);
  platform_->SleepMs(duration_ms);
  // speaker_hz_ was not changed by the beep, so it still holds the tone the ports ask for.
  platform_->Tone(speaker_hz_);
}

}  // namespace pixrun

// The emulated PC that pixrun programs run on: devices over one megabyte of memory (the
// BIOS data area, the ROM bytes programs read, the video memory the screen is drawn
// from). The machine only composes them: the video BIOS, the keyboard BIOS, the timer
// and speaker, the serial port, all answering on one port bus, and the step hook that
// keeps the clock and the display going. Nothing here throws; bad arguments are clamped
// or ignored the way a BIOS would quietly do something harmless.
#pragma once

#include <cstdint>
#include <string>

#include "host/platform.h"
#include "pixrun/machine/keyboard_bios.h"
#include "pixrun/machine/memory.h"
#include "pixrun/machine/memory_map.h"
#include "pixrun/machine/port_bus.h"
#include "pixrun/machine/printer_ports.h"
#include "pixrun/machine/serial_port.h"
#include "pixrun/machine/timer_speaker.h"
#include "pixrun/machine/video_bios.h"

namespace pixrun {

struct MachineOptions {
  uint8_t model_byte = kModelByte;
  // Tick count at start. Interactive runs start from the time of day; headless runs and
  // runs with --seed start from a fixed count so they repeat exactly.
  uint32_t initial_ticks = 0;
  // The equipment word reports a monochrome display (the BIOS starts in mode 7).
  bool monochrome = false;
  // Where the printer ports' files LPT1.PRN to LPT3.PRN go (empty: the current directory).
  std::string lpt_dir = "";
};

class Machine {
 public:
  // `platform` gives the clock, the keys and the speaker; it may be null (tests): then the
  // clock stands still, no key comes from outside and tones go nowhere.
  explicit Machine(host::Platform* platform, MachineOptions options = {});
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  host::Platform* platform() const { return platform_; }
  const MachineOptions& options() const { return options_; }

  Memory& memory() { return memory_; }
  const Memory& memory() const { return memory_; }
  VideoBios& video() { return video_; }
  const VideoBios& video() const { return video_; }
  KeyboardBios& keyboard() { return keyboard_; }
  TimerSpeaker& timer() { return timer_; }
  PortBus& ports() { return ports_; }
  PrinterPorts& printers() { return printers_; }
  // DOS's memory allocation (function 48h) in the conventional memory the interpreter
  // does not use itself: the segment of a new block, or 0 when there is no room.
  uint16_t AllocateParagraphs(uint32_t paragraphs);

  uint8_t ModelByte() const { return memory_.data()[Linear(kRomSegment, kModelByteOffset)]; }

  // ---- Step hook, called by the interpreter once per statement: cheap; every so often it
  // updates the tick count and shows the display.
  void Step() {
    if (++steps_ >= kStepsPerCheck) SlowStep();
  }
  // Shows the display now if it changed; else lets the host handle its events.
  void Present();

 private:
  static constexpr uint32_t kStepsPerCheck = 4096;
  void SlowStep();
  void InitBios();

  host::Platform* platform_;
  MachineOptions options_;
  Memory memory_;
  PortBus ports_;
  TimerSpeaker timer_;
  KeyboardBios keyboard_;
  VideoBios video_;
  SerialPort serial_;
  PrinterPorts printers_;
  uint16_t dos_memory_top_ = kFreeMemoryEndSegment;
  uint64_t presented_generation_ = ~uint64_t{0};
  uint64_t last_present_ms_ = 0;
  uint32_t steps_ = 0;
};

}  // namespace pixrun

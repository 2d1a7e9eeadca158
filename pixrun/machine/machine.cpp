#include "pixrun/machine/machine.h"

#include <cstring>

#include "pixrun/machine/glyphs.h"

namespace pixrun {
namespace {

// Equipment word: one diskette drive, one serial port, one printer; bits 4-5 the
// initial video mode (10b 80 x 25 colour, 11b monochrome).
constexpr uint16_t kEquipmentBase = 0x4201;
constexpr uint16_t kEquipmentColour = 0x0020;
constexpr uint16_t kEquipmentMono = 0x0030;

// How long a wait for a key sleeps between two looks at the keyboard.
constexpr uint32_t kKeyPollSleepMs = 5;
// Shortest time between two frames shown by the step hook.
constexpr uint64_t kPresentIntervalMs = 16;

}  // namespace

Machine::Machine(host::Platform* platform, MachineOptions options)
    : platform_(platform),
      options_(options),
      timer_(memory_, platform, options.initial_ticks),
      keyboard_(memory_, platform,
                [this] {
                  Present();
                  timer_.WaitForInput(kKeyPollSleepMs);
                }),
      video_(memory_, timer_),
      printers_(options_.lpt_dir) {
  timer_.AttachTo(ports_);
  video_.AttachTo(ports_);
  serial_.AttachTo(ports_);
  InitBios();
  // The screen the machine starts with counts as shown: a run that never touches the
  // display (a lesson that is not found) shows nothing.
  presented_generation_ = memory_.Generation();
}

// What the BIOS sets up at power-on: the ROM bytes, the equipment and memory words, the
// keyboard buffer and the start-up video mode.
void Machine::InitBios() {
  uint8_t* bytes = memory_.data();
  bytes[Linear(kRomSegment, kModelByteOffset)] = options_.model_byte;
  uint8_t* rom_font = bytes + Linear(kRomSegment, kRomFont8x8Offset);
  for (int code = 0; code < 128; ++code)
    std::memcpy(rom_font + 8 * code, Glyph8x8(uint8_t(code)), 8);
  memory_.SetBdaWord(bda::kEquipmentWord,
                     kEquipmentBase | (options_.monochrome ? kEquipmentMono : kEquipmentColour));
  memory_.SetBdaWord(bda::kMemorySizeKb, uint16_t(kFreeMemoryEndSegment / 64));
  keyboard_.Reset();
  video_.SetVideoMode(options_.monochrome ? 7 : 3);
}

// Blocks are handed out from the top of conventional memory down and never freed (the
// only one asked for is the far buffer, which lives until the end of the run).
uint16_t Machine::AllocateParagraphs(uint32_t paragraphs) {
  uint32_t room = uint32_t(dos_memory_top_ - kDosBlocksFirstSegment);
  if (paragraphs == 0 || paragraphs > room) return 0;
  dos_memory_top_ = uint16_t(dos_memory_top_ - paragraphs);
  return dos_memory_top_;
}

void Machine::SlowStep() {
  steps_ = 0;
  timer_.UpdateTicks();
  if (timer_.last_update_ms() - last_present_ms_ >= kPresentIntervalMs) Present();
}

void Machine::Present() {
  last_present_ms_ = timer_.NowMs();
  if (!platform_) return;
  if (presented_generation_ == memory_.Generation()) {
    // Nothing new to show, but the host still gets its turn (window events, a frame it
    // held back), as a zero sleep gives it.
    platform_->SleepMs(0);
    return;
  }
  presented_generation_ = memory_.Generation();
  platform_->Present();
}

}  // namespace pixrun

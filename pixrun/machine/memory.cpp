/*
 * Gives programs their view of the megabyte. Each address is wrapped first; a read then runs the
 * watches that cover it, while a write is dropped in ROM and bumps the generation in video memory
 * or the BIOS data area. Words go through the byte functions, so both halves get the same
 * treatment.
 */
#include "pixrun/machine/memory.h"

#include <utility>

namespace pixrun {
namespace {

constexpr uint32_t kBdaFirst = uint32_t(kBiosDataSegment) << 4;
constexpr uint32_t kBdaEnd = kBdaFirst + 0x100;
constexpr uint32_t kRomFirst = 0xF0000;

}  // namespace

void Memory::WatchReads(uint32_t first, uint32_t end, std::function<void()> before_read) {
  watches_.push_back({first, end, std::move(before_read)});
}

uint8_t Memory::PeekByte(uint32_t linear) {
  linear &= kMemoryBytes - 1;
  for (const ReadWatch& watch : watches_) {
    if (linear >= watch.first && linear < watch.end) watch.before_read();
  }
  return bytes_[linear];
}

void Memory::PokeByte(uint32_t linear, uint8_t value) {
  linear &= kMemoryBytes - 1;
  // Tested after the wrap, so a write to 1FFFF0h is dropped just as one to FFFF0h is.
  if (linear >= kRomFirst) return;
  bytes_[linear] = value;
  if ((linear >= kVideoMemoryFirst && linear < kVideoMemoryEnd) ||
      (linear >= kBdaFirst && linear < kBdaEnd)) {
    Touch();
  }
}

uint16_t Memory::PeekWord(uint32_t linear) {
  return uint16_t(PeekByte(linear) | PeekByte(linear + 1) << 8);
}

void Memory::PokeWord(uint32_t linear, uint16_t value) {
  PokeByte(linear, uint8_t(value));
  PokeByte(linear + 1, uint8_t(value >> 8));
}

}  // namespace pixrun

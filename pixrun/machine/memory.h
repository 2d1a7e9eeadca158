// The emulated PC's one megabyte: the BIOS data area, video memory and the ROM bytes
// programs read all live here, so what a program reaches with pek, PX, FI/FO or GX and
// what the BIOS services do are the same bytes. Writes into ROM are ignored; writes into
// video memory or the BIOS data area count as a change of the display.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "pixrun/machine/memory_map.h"

namespace pixrun {

class Memory {
 public:
  Memory() : bytes_(kMemoryBytes, 0) {}
  Memory(const Memory&) = delete;
  Memory& operator=(const Memory&) = delete;

  // As a program reads and writes them (addresses wrap at 1 MiB; words little-endian).
  uint8_t PeekByte(uint32_t linear);
  void PokeByte(uint32_t linear, uint8_t value);
  uint16_t PeekWord(uint32_t linear);
  void PokeWord(uint32_t linear, uint16_t value);
  uint8_t PeekByte(uint16_t segment, uint16_t offset) { return PeekByte(Linear(segment, offset)); }
  void PokeByte(uint16_t segment, uint16_t offset, uint8_t value) {
    PokeByte(Linear(segment, offset), value);
  }
  uint16_t PeekWord(uint16_t segment, uint16_t offset) { return PeekWord(Linear(segment, offset)); }
  void PokeWord(uint16_t segment, uint16_t offset, uint16_t value) {
    PokeWord(Linear(segment, offset), value);
  }

  // The bytes as they stand, for the devices and for block copies (screen images, far
  // buffer). A watched range (the tick count) shows the value of its last update here.
  uint8_t* data() { return bytes_.data(); }
  const uint8_t* data() const { return bytes_.data(); }

  // The BIOS's own access to its data area (segment 0040h), without read watches.
  uint8_t BdaByte(uint16_t offset) const { return bytes_[kBdaLinear + offset]; }
  void SetBdaByte(uint16_t offset, uint8_t value) { bytes_[kBdaLinear + offset] = value; }
  uint16_t BdaWord(uint16_t offset) const {
    return uint16_t(bytes_[kBdaLinear + offset] | bytes_[kBdaLinear + offset + 1] << 8);
  }
  void SetBdaWord(uint16_t offset, uint16_t value) {
    bytes_[kBdaLinear + offset] = uint8_t(value);
    bytes_[kBdaLinear + offset + 1] = uint8_t(value >> 8);
  }

  // A device that keeps bytes up to date only when asked (the tick count) has
  // `before_read` run before a program reads a byte of [first, end).
  void WatchReads(uint32_t first, uint32_t end, std::function<void()> before_read);

  // Changes every time video memory or the video state may have changed, so a display
  // can tell whether it must redraw. Devices that change the display otherwise (palette,
  // border) call Touch.
  uint64_t Generation() const { return generation_; }
  void Touch() { ++generation_; }

 private:
  static constexpr uint32_t kBdaLinear = uint32_t(kBiosDataSegment) << 4;
  struct ReadWatch {
    uint32_t first, end;
    std::function<void()> before_read;
  };

  std::vector<uint8_t> bytes_;
  std::vector<ReadWatch> watches_;
  uint64_t generation_ = 0;
};

}  // namespace pixrun

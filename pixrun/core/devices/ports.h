// The emulated PC's memory and I/O ports as statements and functions reach them (pek and
// inp read; PX and PJ write), and the blocks of memory DOS hands out (the far buffer).
// The defaults are a machine with nothing attached: memory reads 0, ports read FFh,
// writes go nowhere, no memory is to be had.
#pragma once

#include <cstdint>
#include <optional>

namespace pixrun {

class Ports {
 public:
  virtual ~Ports() = default;
  virtual uint8_t PeekMemory(uint16_t /*segment*/, uint16_t /*offset*/) { return 0; }
  virtual void PokeMemory(uint16_t /*segment*/, uint16_t /*offset*/, uint8_t /*value*/) {}
  virtual uint8_t InPort(uint16_t /*port*/) { return 0xFF; }
  virtual void OutPort(uint16_t /*port*/, uint8_t /*value*/) {}
  // DOS's memory allocation: the segment of a new block of `paragraphs` 16-byte
  // paragraphs of conventional memory, or nullopt when there is no room.
  virtual std::optional<uint16_t> AllocateParagraphs(uint32_t /*paragraphs*/) {
    return std::nullopt;
  }
};

}  // namespace pixrun

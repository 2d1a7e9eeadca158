// The emulated PC's memory and I/O ports as statements and functions reach them (pek and
// inp read; PX and PJ write). The defaults are a machine with nothing attached: memory
// reads 0, ports read FFh, writes go nowhere.
#pragma once

#include <cstdint>

namespace pixrun {

class Ports {
 public:
  virtual ~Ports() = default;
  virtual uint8_t PeekMemory(uint16_t /*segment*/, uint16_t /*offset*/) { return 0; }
  virtual void PokeMemory(uint16_t /*segment*/, uint16_t /*offset*/, uint8_t /*value*/) {}
  virtual uint8_t InPort(uint16_t /*port*/) { return 0xFF; }
  virtual void OutPort(uint16_t /*port*/, uint8_t /*value*/) {}
};

}  // namespace pixrun

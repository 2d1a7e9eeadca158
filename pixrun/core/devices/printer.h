// The printer ports LPT1 to LPT3 as DOS reaches them (the printer echo of P, the devices
// prn: and lpt1: to lpt3: of F and K). The default is a machine without a printer.
#pragma once

#include <cstdint>

namespace pixrun {

class Printer {
 public:
  virtual ~Printer() = default;
  // Sends one byte to port 1 to 3; false when the printer did not take it.
  virtual bool Print(int /*port*/, uint8_t /*byte*/) { return false; }
};

}  // namespace pixrun

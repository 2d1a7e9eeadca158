// The first serial port (3F8h data, 3FDh line status) with nothing attached: nothing ever
// arrives, and the transmitter is always empty.
#pragma once

#include "pixrun/machine/port_bus.h"

namespace pixrun {

class SerialPort {
 public:
  void AttachTo(PortBus& bus);
};

}  // namespace pixrun

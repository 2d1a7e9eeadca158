/*
 * Looks a port up in the handler table and calls what the device put there. An absent entry and an
 * empty handler are treated alike, so a device may map one direction only.
 */
#include "pixrun/machine/port_bus.h"

#include <utility>

namespace pixrun {

void PortBus::Map(uint16_t port, Reader read, Writer write) {
  ports_[port] = {std::move(read), std::move(write)};
}

uint8_t PortBus::In(uint16_t port) {
  auto found = ports_.find(port);
  if (found == ports_.end() || !found->second.read) return 0xFF;
  return found->second.read();
}

void PortBus::Out(uint16_t port, uint8_t value) {
  auto found = ports_.find(port);
  if (found == ports_.end() || !found->second.write) return;
  found->second.write(value);
}

}  // namespace pixrun

/*
 * Maps constant answers for an idle line; both ports get an empty writer, so bytes sent to them
 * vanish.
 */
#include "pixrun/machine/serial_port.h"

namespace pixrun {
namespace {

constexpr uint16_t kData = 0x3F8;
constexpr uint16_t kLineStatus = 0x3FD;
constexpr uint8_t kTransmitterEmpty = 0x60;  // and no data ready

}  // namespace

void SerialPort::AttachTo(PortBus& bus) {
  bus.Map(
      kData, [] { return uint8_t{0}; }, nullptr);
  bus.Map(
      kLineStatus, [] { return kTransmitterEmpty; }, nullptr);
}

}  // namespace pixrun

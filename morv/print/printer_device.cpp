/*
 * Passes each printer call on to the port, which gets its directory and number in Initialise.
 */
#include "morv/print/printer_device.h"

namespace morv {

void PortPrinter::Initialise() {
  port_.Initialise(lpt_dir_, port_number_);
}

uint8_t PortPrinter::PrintCharacter(uint8_t character) {
  return port_.PrintCharacter(character);
}

uint8_t PortPrinter::ReadStatus() {
  return port_.Status();
}

}  // namespace morv

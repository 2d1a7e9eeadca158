#include "morv/print/printer_device.h"

namespace morv {

void PortPrinter::Initialise() {
  if (lpt_dir_) {
    port_.Open(*lpt_dir_, port_number_);
  } else {
    port_.Open(port_number_);
  }
}

uint8_t PortPrinter::PrintCharacter(uint8_t character) {
  port_.WriteByte(character);
  return port_.Status();
}

uint8_t PortPrinter::ReadStatus() {
  return port_.Status();
}

}  // namespace morv

#include "pixrun/machine/printer_ports.h"

#include <utility>

namespace pixrun {

PrinterPorts::~PrinterPorts() {
  for (Port& port : ports_) {
    if (port.file != nullptr) std::fclose(port.file);
  }
}

std::string PrinterPorts::FileName(int port) const {
  std::string name = directory_;
  if (!name.empty() && name.back() != '/') name += '/';
  return name + "LPT" + std::to_string(port) + ".PRN";
}

bool PrinterPorts::PrintCharacter(int port_number, uint8_t byte) {
  if (port_number < 1 || port_number > kPrinterPorts) return false;
  Port& port = ports_[size_t(port_number - 1)];
  if (port.failed) return false;
  if (port.file == nullptr) {
    port.file = std::fopen(FileName(port_number).c_str(), "ab");
    if (port.file == nullptr) {
      port.failed = true;
      return false;
    }
  }
  // Each byte reaches the file at once, as a printer prints it: a run that is ended
  // from outside keeps what it printed.
  if (std::fputc(byte, port.file) == EOF || std::fflush(port.file) != 0) {
    port.failed = true;
    return false;
  }
  return true;
}

}  // namespace pixrun

// The printer as the screen dump talks to it: the three calls of the BIOS printer
// service. The program's printer is a parallel port (LPTn.PRN in --lpt-dir); tests put
// a printer of their own in its place.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "morv/dos/printer_port.h"

namespace morv {

class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  // Initialises the printer (BIOS function 1).
  virtual void Initialise() = 0;
  // Prints one character and returns the status after it (BIOS function 0).
  virtual uint8_t PrintCharacter(uint8_t character) = 0;
  // The printer's status (BIOS function 2).
  virtual uint8_t ReadStatus() = 0;
};

// The parallel port 1..3 of the setup. Initialising opens its file (LPTn.PRN in lpt_dir,
// the current directory when it is empty) for appending; a port that cannot be opened
// reports time-out and I/O error. The port answers as the behaviour given.
class PortPrinter : public PrinterDevice {
 public:
  PortPrinter(std::string lpt_dir, int port, PortBehaviour behaviour = PortBehaviour::Ready)
      : port_number_(port), lpt_dir_(std::move(lpt_dir)), port_(behaviour) {}
  // The port in the run's --lpt-dir, answering as its --lpt-status says.
  PortPrinter(const host::Options& run, int port)
      : PortPrinter(run.lpt_dir, port, run.lpt_status) {}
  void Initialise() override;
  uint8_t PrintCharacter(uint8_t character) override;
  uint8_t ReadStatus() override;

 private:
  int port_number_;
  std::string lpt_dir_;
  PrinterPort port_;
};

}  // namespace morv

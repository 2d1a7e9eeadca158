// The parallel printer ports LPT1 to LPT3 as the BIOS printer service reaches them. On
// this platform each port is the file LPTn.PRN in the --lpt-dir directory (the current
// directory when none is given); bytes the printer takes are appended to it.
//
// A port that writes to a file is ready at once: 90h once initialised and "not busy,
// acknowledged" (C0h) after each byte. --lpt-status makes it answer as a real printer
// in another state would (see PortBehaviour).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "host/platform.h"

namespace morv {

// Printer status bits as the BIOS reports them.
inline constexpr uint8_t kPrinterTimeout = 0x01;
inline constexpr uint8_t kPrinterIoError = 0x08;
inline constexpr uint8_t kPrinterSelected = 0x10;
inline constexpr uint8_t kPrinterOutOfPaper = 0x20;
inline constexpr uint8_t kPrinterAcknowledge = 0x40;
inline constexpr uint8_t kPrinterNotBusy = 0x80;
inline constexpr uint8_t kPrinterReady = kPrinterNotBusy | kPrinterSelected;
inline constexpr uint8_t kPrinterTookByte = kPrinterNotBusy | kPrinterAcknowledge;

// How a port answers, by --lpt-status:
//   ready      90h, C0h after each byte
//   slow       90h, and 90h after each byte (selected: the sender waits before the next)
//   paper-out  38h (out of paper, selected, I/O error); takes nothing
//   not-ready  10h (selected but busy); a byte times out (11h)
//   offline    08h (not selected, I/O error); takes nothing
//   error      90h, then takes kPortErrorAfterBytes bytes and fails the next with 08h
using PortBehaviour = host::LptStatus;
inline constexpr size_t kPortErrorAfterBytes = 1000;

// "<dir>/LPTn.PRN" for port 1..3; empty for any other port.
std::string PrinterPortFileName(const std::string& lpt_dir, int port);

class PrinterPort {
 public:
  explicit PrinterPort(PortBehaviour behaviour = PortBehaviour::Ready) : behaviour_(behaviour) {}
  ~PrinterPort();
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  // Initialises port 1..3 (BIOS function 1): a printer that can take bytes opens its file
  // for appending. Returns the status; time-out and I/O error (09h) when the file cannot
  // be opened or the port does not exist.
  uint8_t Initialise(const std::string& lpt_dir, int port);
  // Prints one character (BIOS function 0) and returns the status after it.
  uint8_t PrintCharacter(uint8_t character);
  // The status now (BIOS function 2).
  uint8_t Status() const;
  void Close();

 private:
  bool TakesBytes() const;

  PortBehaviour behaviour_;
  std::FILE* file_ = nullptr;
  bool initialised_ = false;
  bool failed_ = false;  // the file could not be opened or written
  size_t bytes_taken_ = 0;
};

}  // namespace morv

// The parallel printer ports LPT1 to LPT3 (the BIOS printer service). On this platform
// each port is the file LPTn.PRN in the --lpt-dir directory (the current directory
// when none is given); bytes sent to the printer are appended to it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace morv {

// Printer status bits as the BIOS reports them.
inline constexpr uint8_t kPrinterTimeout = 0x01;
inline constexpr uint8_t kPrinterIoError = 0x08;
inline constexpr uint8_t kPrinterSelected = 0x10;
inline constexpr uint8_t kPrinterOutOfPaper = 0x20;
inline constexpr uint8_t kPrinterAcknowledge = 0x40;
inline constexpr uint8_t kPrinterNotBusy = 0x80;
inline constexpr uint8_t kPrinterReady = kPrinterNotBusy | kPrinterSelected;

// "<dir>/LPTn.PRN" for port 1..3; empty for any other port.
std::string PrinterPortFileName(const std::string& lpt_dir, int port);

class PrinterPort {
 public:
  PrinterPort() = default;
  ~PrinterPort();
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  // Opens port 1..3 for appending. False (and an error status) when it cannot.
  bool Open(const std::string& lpt_dir, int port);
  // The same in the run's --lpt-dir (the current directory without a host or option).
  bool Open(int port);
  bool is_open() const { return file_ != nullptr; }
  bool WriteByte(uint8_t byte);
  bool Write(std::span<const uint8_t> bytes);
  // kPrinterReady while the port takes bytes; timeout and I/O error bits otherwise.
  uint8_t Status() const;
  void Close();

 private:
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

}  // namespace morv

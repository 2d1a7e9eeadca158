// The parallel printer ports LPT1 to LPT3 as the BIOS printer service reaches them. Here
// each port is the file LPTn.PRN in the run's printer directory (--lpt-dir, else the
// current directory), opened for appending when the first byte comes, so a run that
// prints nothing leaves no file. A port whose file cannot be opened takes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace pixrun {

inline constexpr int kPrinterPorts = 3;

class PrinterPorts {
 public:
  // `directory`: empty for the current one.
  explicit PrinterPorts(std::string directory) : directory_(std::move(directory)) {}
  ~PrinterPorts();
  PrinterPorts(const PrinterPorts&) = delete;
  PrinterPorts& operator=(const PrinterPorts&) = delete;

  // Prints one byte on port 1 to 3; false when the port took nothing.
  bool PrintCharacter(int port, uint8_t byte);
  // The file of port 1 to 3.
  std::string FileName(int port) const;

 private:
  struct Port {
    std::FILE* file = nullptr;
    bool failed = false;
  };
  std::string directory_;
  std::array<Port, kPrinterPorts> ports_{};
};

}  // namespace pixrun

#include "morv/dos/printer_port.h"

#include "morv/dos/dos_files.h"
#include "morv/dos/host_access.h"

namespace morv {

std::string PrinterPortFileName(const std::string& lpt_dir, int port) {
  if (port < 1 || port > 3) return {};
  std::string directory = lpt_dir.empty() ? CurrentDirectory() : lpt_dir;
  if (directory.back() != kPathSeparator) directory += kPathSeparator;
  return directory + "LPT" + std::to_string(port) + ".PRN";
}

PrinterPort::~PrinterPort() {
  Close();
}

bool PrinterPort::Open(const std::string& lpt_dir, int port) {
  Close();
  failed_ = true;
  const std::string name = PrinterPortFileName(lpt_dir, port);
  if (name.empty()) return false;
  file_ = std::fopen(ResolveDosPath(name).c_str(), "ab");
  failed_ = file_ == nullptr;
  return !failed_;
}

bool PrinterPort::Open(int port) {
  return Open(HasHost() ? Host().options().lpt_dir : std::string(), port);
}

bool PrinterPort::WriteByte(uint8_t byte) {
  const uint8_t bytes[1] = {byte};
  return Write(bytes);
}

bool PrinterPort::Write(std::span<const uint8_t> bytes) {
  if (file_ == nullptr) {
    failed_ = true;
    return false;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
  return !failed_;
}

uint8_t PrinterPort::Status() const {
  if (file_ == nullptr || failed_) return kPrinterTimeout | kPrinterIoError;
  return kPrinterReady;
}

void PrinterPort::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace morv

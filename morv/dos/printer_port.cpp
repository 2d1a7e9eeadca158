/*
 * Plays a printer port whose bytes go to a file and whose answers follow the configured behaviour.
 * Initialise has to come first: it opens the file and clears the failure flag and byte count that
 * PrintCharacter and Status both consult. Before that, after Close or after a failure, both answer
 * 09h.
 */
#include "morv/dos/printer_port.h"

#include "morv/dos/dos_files.h"

namespace morv {
namespace {

constexpr uint8_t kPortFault = kPrinterTimeout | kPrinterIoError;
constexpr uint8_t kPaperOutStatus = kPrinterOutOfPaper | kPrinterSelected | kPrinterIoError;

}  // namespace

std::string PrinterPortFileName(const std::string& lpt_dir, int port) {
  if (port < 1 || port > 3) return {};
  std::string directory = lpt_dir.empty() ? CurrentDirectory() : lpt_dir;
  if (directory.back() != kPathSeparator) directory += kPathSeparator;
  return directory + "LPT" + std::to_string(port) + ".PRN";
}

PrinterPort::~PrinterPort() {
  Close();
}

// Error is included because that port accepts bytes until it reaches its limit.
bool PrinterPort::TakesBytes() const {
  return behaviour_ == PortBehaviour::Ready || behaviour_ == PortBehaviour::Slow ||
         behaviour_ == PortBehaviour::Error;
}

uint8_t PrinterPort::Initialise(const std::string& lpt_dir, int port) {
  Close();
  initialised_ = true;
  failed_ = false;
  bytes_taken_ = 0;
  const std::string name = PrinterPortFileName(lpt_dir, port);
  if (name.empty()) {
    failed_ = true;
  } else if (TakesBytes()) {
    // Append mode keeps what earlier runs printed, and the lookup without case reuses an existing
    // lpt1.prn.
    file_ = std::fopen(ResolveDosPath(name).c_str(), "ab");
    failed_ = file_ == nullptr;
  }
  return Status();
}

uint8_t PrinterPort::PrintCharacter(uint8_t character) {
  if (!initialised_ || failed_) return kPortFault;
  switch (behaviour_) {
    case PortBehaviour::PaperOut:
    case PortBehaviour::Offline:
      return Status();
    case PortBehaviour::NotReady:
      return Status() | kPrinterTimeout;
    case PortBehaviour::Error:
      // Tested before the write, so bytes 1 to 1000 are written and the next is refused with 08h.
      if (bytes_taken_ >= kPortErrorAfterBytes) return kPrinterIoError;
      break;
    case PortBehaviour::Ready:
    case PortBehaviour::Slow:
      break;
  }
  // file_ is open here: only behaviours for which TakesBytes holds get this far, and a failed open
  // returned above.
  if (std::fputc(character, file_) == EOF) {
    failed_ = true;
    return kPortFault;
  }
  ++bytes_taken_;
  return behaviour_ == PortBehaviour::Slow ? kPrinterReady : kPrinterTookByte;
}

uint8_t PrinterPort::Status() const {
  if (!initialised_ || failed_) return kPortFault;
  switch (behaviour_) {
    case PortBehaviour::PaperOut:
      return kPaperOutStatus;
    case PortBehaviour::NotReady:
      return kPrinterSelected;
    case PortBehaviour::Offline:
      return kPrinterIoError;
    case PortBehaviour::Error:
      if (bytes_taken_ >= kPortErrorAfterBytes) return kPrinterIoError;
      return kPrinterReady;
    case PortBehaviour::Ready:
    case PortBehaviour::Slow:
      return kPrinterReady;
  }
  return kPortFault;
}

void PrinterPort::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  initialised_ = false;
}

}  // namespace morv

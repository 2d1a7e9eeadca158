#include "morv/print/send_job.h"

#include <string>

#include "morv/dos/host_access.h"
#include "morv/print/print_job.h"
#include "morv/ui/message_box.h"
#include "morv/ui/numbers.h"

namespace morv {
namespace {

enum class Decision { kUndecided, kSent, kFailed };

constexpr uint8_t kOutOfPaperAtStart = 0x38;  // out of paper, selected, I/O error

}  // namespace

ByteResult SendByte(PrinterDevice& printer, uint8_t byte) {
  ByteResult result;
  for (int attempt = 0; attempt < kSendAttempts; ++attempt) {
    const uint8_t s = printer.PrintCharacter(byte);
    result.status = s;
    Decision decision = Decision::kUndecided;
    if (s & kPrinterNotBusy) decision = Decision::kSent;
    if (s & kPrinterAcknowledge) decision = Decision::kSent;
    if (s & kPrinterOutOfPaper) decision = Decision::kFailed;
    if (s & kPrinterSelected) {
      Host().SleepMs(kSelectedWaitMs);
      decision = Decision::kSent;
    }
    if (s & kPrinterIoError) decision = Decision::kFailed;
    if (s & kPrinterTimeout) decision = Decision::kFailed;
    if (decision != Decision::kUndecided) {
      result.sent = decision == Decision::kSent;
      return result;
    }
  }
  return result;
}

bool PrinterReady(uint8_t status, int printer_type, int port) {
  if (status == kPrinterReady) return true;
  if (status == kOutOfPaperAtStart) {
    ShowMessage("Printer out of paper!");
  } else {
    ShowMessage(PrinterTypeName(printer_type) + " not ready on " + PrinterPortName(port));
  }
  ShowMessage("Printing Aborted!");
  return false;
}

size_t SendJob(std::span<const uint8_t> job, PrinterDevice& printer, int printer_type, int port) {
  OpenNotice("Printing!");
  printer.Initialise();
  Host().SleepMs(kPrinterInitialiseWaitMs);
  bool sending = PrinterReady(printer.ReadStatus(), printer_type, port);
  size_t sent = 0;
  for (size_t i = 0; sending && i < job.size(); ++i) {
    const ByteResult result = SendByte(printer, job[i]);
    if (!result.sent) {
      sending = false;
      ShowMessage("Printer Error " + IntTextPadded(result.status));
      break;
    }
    ++sent;
    if (AskToStop("Stop Printing?")) sending = false;
  }
  CloseNotice("Printing!");
  return sent;
}

}  // namespace morv

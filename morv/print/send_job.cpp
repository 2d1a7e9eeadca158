/*
 * Sends a job one byte at a time and turns printer status bytes into messages. SendJob opens the
 * notice, initialises the printer and checks its status, then calls SendByte until the job ends, a
 * byte fails or the user stops.
 */
#include "morv/print/send_job.h"

#include "morv/base/numbers.h"
#include "morv/print/print_job.h"
#include "morv/ui/message_box.h"

namespace morv {
namespace {

enum class Decision { kUndecided, kSent, kFailed };

constexpr uint8_t kOutOfPaperAtStart = 0x38;  // out of paper, selected, I/O error

}  // namespace

ByteResult SendByte(host::Platform& host, PrinterDevice& printer, uint8_t byte) {
  ByteResult result;
  for (int attempt = 0; attempt < kSendAttempts; ++attempt) {
    const uint8_t s = printer.PrintCharacter(byte);
    result.status = s;
    // Starts afresh for each attempt, and the last matching test wins: 90h is sent after the wait,
    // while 38h also waits but ends as failed through its 08h bit.
    Decision decision = Decision::kUndecided;
    if (s & kPrinterNotBusy) decision = Decision::kSent;
    if (s & kPrinterAcknowledge) decision = Decision::kSent;
    if (s & kPrinterOutOfPaper) decision = Decision::kFailed;
    if (s & kPrinterSelected) {
      host.SleepMs(kSelectedWaitMs);
      decision = Decision::kSent;
    }
    if (s & kPrinterIoError) decision = Decision::kFailed;
    if (s & kPrinterTimeout) decision = Decision::kFailed;
    if (decision != Decision::kUndecided) {
      result.sent = decision == Decision::kSent;
      return result;
    }
  }
  // Every attempt was undecided, as with status 0: sent is still false, so the caller treats it as
  // a failure.
  return result;
}

std::optional<std::string> StartProblemText(uint8_t status, int printer_type, int port) {
  // The whole byte is compared, not single bits: 30h has the paper bit set but still gives the
  // "not ready" text.
  if (status == kPrinterReady) return std::nullopt;
  if (status == kOutOfPaperAtStart) return "Printer out of paper!";
  return PrinterTypeName(printer_type) + " not ready on " + PrinterPortName(port);
}

std::string ByteErrorText(uint8_t status) {
  return "Printer Error " + IntTextPadded(status);
}

size_t SendJob(Ui& ui, std::span<const uint8_t> job, PrinterDevice& printer, int printer_type,
               int port) {
  OpenNotice(ui, "Printing!");
  printer.Initialise();
  ui.host.SleepMs(kPrinterInitialiseWaitMs);
  bool sending = true;
  if (const auto problem = StartProblemText(printer.ReadStatus(), printer_type, port)) {
    ShowMessage(ui, *problem);
    ShowMessage(ui, "Printing Aborted!");
    // Skips the loop instead of returning, so the notice is still closed below.
    sending = false;
  }
  size_t sent = 0;
  for (size_t i = 0; sending && i < job.size(); ++i) {
    const ByteResult result = SendByte(ui.host, printer, job[i]);
    if (!result.sent) {
      sending = false;
      ShowMessage(ui, ByteErrorText(result.status));
      break;
    }
    // Counted before the question, so a stop still includes the byte just taken.
    ++sent;
    if (AskToStop(ui, "Stop Printing?")) sending = false;
  }
  CloseNotice(ui, "Printing!");
  return sent;
}

}  // namespace morv

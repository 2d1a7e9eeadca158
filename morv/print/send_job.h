// Sending a rendered job to the printer, byte by byte, with the status checked after
// every byte, the "Printing!" notice up and the user able to stop between bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "host/platform.h"
#include "morv/print/printer_device.h"
#include "morv/ui/ui.h"

namespace morv {

// Attempts at one byte while the printer answers with none of the deciding bits.
inline constexpr int kSendAttempts = 50;
// Waits: after initialising the printer, and after a byte the printer took while
// selected.
inline constexpr uint32_t kPrinterInitialiseWaitMs = 1000;
inline constexpr uint32_t kSelectedWaitMs = 3;

struct ByteResult {
  bool sent = false;
  uint8_t status = 0;  // the last status the printer returned
};

// Prints one byte, trying again up to kSendAttempts in all while the status decides
// nothing. Bits are examined from 80h (not busy: sent), 40h (acknowledge: sent), 20h
// (out of paper: failed), 10h (selected: wait 3 ms, sent), 08h (I/O error: failed) to
// 01h (time-out: failed); each bit set overrides the ones before it. The waits pass on
// the host's clock.
ByteResult SendByte(host::Platform& host, PrinterDevice& printer, uint8_t byte);

// What the status at the start of a job tells the user: nothing when the printer is ready
// (90h), "Printer out of paper!" for 38h, else "<TYPE> not ready on LPTn".
std::optional<std::string> StartProblemText(uint8_t status, int printer_type, int port);
// The message for a byte the printer did not take: "Printer Error " and its status.
std::string ByteErrorText(uint8_t status);

// Sends the job with the notice "Printing!" up: initialises the printer, waits, checks
// it, then sends byte after byte until the job is done, a byte fails ("Printer Error "
// and the status) or the user answers YES to "Stop Printing?". Returns the number of
// bytes the printer took.
size_t SendJob(Ui& ui, std::span<const uint8_t> job, PrinterDevice& printer, int printer_type,
               int port);

}  // namespace morv

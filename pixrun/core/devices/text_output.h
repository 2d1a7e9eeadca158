// The interpreter's text output: the write-character routine every text goes through
// (T, echoed answers, error reports, TS cursor moves).
#pragma once

#include <cstdint>

namespace pixrun {

class TextOutput {
 public:
  virtual ~TextOutput() = default;
  // Codes 0 and 8 to 14 are controls (13 a new line, 12 clears the window); every other
  // code is written at the cursor. `hold_scroll` is modifier H of the statement that writes.
  virtual void WriteChar(uint8_t code, bool hold_scroll) = 0;
  // `count` codes as WriteChar would write them one by one.
  virtual void WriteChars(const uint8_t* codes, int count, bool hold_scroll) {
    for (int i = 0; i < count; ++i) WriteChar(codes[i], hold_scroll);
  }
  // Option P of the P statement: every character written also goes to the printer.
  virtual void SetPrinterEcho(bool /*on*/) {}
};

}  // namespace pixrun

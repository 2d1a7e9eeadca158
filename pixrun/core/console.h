// What the statement loop needs of the screen and keyboard: the write-character routine,
// a key read, DOS's Ctrl-C check and a per-statement step. The program wires it to the
// emulated machine; tests and the fuzzer give it a recording console.
#pragma once

#include <cstdint>

namespace pixrun {

inline constexpr int kCtrlC = 3;

class Console {
 public:
  virtual ~Console() = default;
  // The write-character routine (codes 0 and 8 to 14 are controls, 13 a new line);
  // `hold_scroll` is modifier H of the statement that writes.
  virtual void WriteChar(uint8_t code, bool hold_scroll) = 0;
  // Waits for a key: its ASCII code, or 128 + scan code for an extended key; 3 is Ctrl-C.
  virtual int ReadKey() = 0;
  // DOS's look at the keyboard (J, U, X): true when Ctrl-C was typed, which ends the run.
  virtual bool BreakRequested() { return false; }
  // Called once per line fetched: lets the machine keep its clock and display going.
  virtual void Step() {}
};

}  // namespace pixrun

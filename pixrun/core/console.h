// What the statement loop needs of the screen and keyboard: the write-character routine,
// a key read, DOS's Ctrl-C check and a per-statement step. The program wires it to the
// emulated machine; tests and the fuzzer give it a recording console. What the built-in
// functions read of the machine (memory, ports, clock, cursor) comes with FunctionMachine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pixrun/screen/screen_command.h"
#include "pixrun/values/functions.h"

namespace pixrun {

inline constexpr int kCtrlC = 3;

class Console : public FunctionMachine {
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

  // ---- Keyboard polls and the clock, for statements that wait with a time limit.
  // Is a key waiting? (A console that always has a key at hand says yes, so no wait of
  // its user's ever runs out of keys.)
  virtual bool KeyWaiting() { return true; }
  // Drops the keys already typed.
  virtual void FlushKeys() {}
  virtual uint64_t NowMs() { return 0; }
  virtual void SleepMs(uint32_t /*ms*/) {}
  // key: the next key when one is waiting, without waiting for one.
  std::optional<int> TakeWaitingKey() override {
    if (!KeyWaiting()) return std::nullopt;
    return ReadKey();
  }

  // ---- The text screen's colours (low and high 4 bits of the text attribute).
  virtual void SetForeground(int /*colour*/) {}
  virtual void SetBackground(int /*colour*/) {}
  // The answer cursor while A waits for a key (drawn by hand in graphics modes).
  virtual void ShowAnswerCursor(bool /*shown*/) {}
  // Option P: every character written is also sent to the printer.
  virtual void SetPrinterEcho(bool /*on*/) {}
  // TS: one screen sub-command (window, pages, colours, cursor, mode, box, text).
  virtual void RunScreenCommand(const ScreenCommand& /*command*/) {}

  // ---- K: appends `line` and CR LF to the record file `file_name`, a plain file (a name
  // without a directory is in the current one); without a line the file is only opened
  // (and so created). False when it cannot be opened.
  virtual bool AppendRecord(const std::string& file_name, std::optional<std::string_view> line);
};

}  // namespace pixrun

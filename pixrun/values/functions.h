// The 44 built-in functions: their names (a name counts only when its three letters are
// followed by a space or "("), what they read of the machine, and the call itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pixrun/values/calendar_date.h"

namespace pixrun {

class Expression;

inline constexpr int kFunctionCount = 44;

// Index (0 to 43) of the function whose name starts at `text`, or -1.
int FindFunction(const uint8_t* text);

// The three-letter name of function `index`.
const char* FunctionName(int index);

// What the functions read of the machine. The defaults are a machine with nothing
// attached: no key, memory and ports reading 0 / FFh, the clock at midnight, 1 Jan 1980,
// no disk.
class FunctionMachine {
 public:
  virtual ~FunctionMachine() = default;
  // The next key (ASCII code, or 128 + scan code for an extended key) without waiting;
  // nullopt when none is waiting.
  virtual std::optional<int> TakeWaitingKey() { return std::nullopt; }
  // Puts the key taken last back into the BIOS buffer (its head pointer moves back).
  virtual void PutBackKey() {}
  virtual uint8_t PeekMemory(uint16_t /*segment*/, uint16_t /*offset*/) { return 0; }
  virtual uint8_t InPort(uint16_t /*port*/) { return 0xFF; }
  // BIOS time-of-day ticks since midnight (18.2 a second).
  virtual uint32_t TickCount() { return 0; }
  virtual CalendarDate Today() { return {}; }
  // The text cursor of the active page (0-based) and the video mode number.
  virtual int CursorColumn() { return 0; }
  virtual int CursorRow() { return 0; }
  virtual int VideoMode() { return 3; }
  // The graphics pen (set by the drawing statements; 0 until they draw).
  virtual int PenX() { return 0; }
  virtual int PenY() { return 0; }
  // Size in bytes of the file `name`, -1 when it cannot be opened.
  virtual long FileSize(const std::string& /*name*/) { return -1; }
};

// What one call needs from the run around it.
struct FunctionContext {
  FunctionMachine& machine;
  uint32_t& random_seed;  // rnd and sfl
  float answer_timer;     // tim
};

enum class CallResult {
  Done,    // the result is on the operand stack
  Failed,  // an error was reported (or the argument was no expression)
  Break,   // key read Ctrl-C: the run ends
};

// Calls function `index` with the expression's cursor just after its name.
CallResult CallFunction(int index, Expression& expression, FunctionContext& context);

}  // namespace pixrun

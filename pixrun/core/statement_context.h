// What a statement handler is given: the expression evaluator at the cursor of the line,
// the values, the run's shared state, the devices, the timing table, and the few things
// only the line loop can do (report an error, run a computed line, load a program).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "pixrun/core/devices/devices.h"
#include "pixrun/core/run_state.h"
#include "pixrun/core/timing.h"
#include "pixrun/values/expression.h"

namespace pixrun {

class DecodedLines;

// The line loop's side of a statement.
class RunControl {
 public:
  virtual ~RunControl() = default;
  // The common error report (sets the error flag; may be suppressed).
  virtual void ReportError(const char* word) = 0;
  // X: `text` becomes the line buffer and the head runs on it next, in place of a fetch.
  virtual void RunComputedLine(const uint8_t* text, int length) = 0;
  // Fetches the next line into the line buffer, the cursor at its start (a statement that
  // goes on over the following lines, as N does); false at the end of the program.
  virtual bool FetchNextLine() = 0;
  // L: the new program replaces the old one from its first line; variables stay. `name`:
  // the file it came from.
  virtual void LoadProgram(std::span<const uint8_t> text, const std::string& name) = 0;
  // Bytes a program may have.
  virtual uint32_t byte_limit() const = 0;
};

struct StatementContext {
  Expression& expression;
  Cursor& cursor;
  Values& values;
  RunState& run;
  const Devices& devices;
  const MachineTiming& timing;
  RunControl& control;
  // Where the jumps of program lines keep their targets (nullptr: searched every time).
  DecodedLines* decoded_lines = nullptr;

  Modifiers& modifiers() { return run.modifiers; }
  void ReportError(const char* word) { control.ReportError(word); }
  [[noreturn]] void EndRun() { throw RunEnded{}; }
  // Through the write-character routine, with modifier H of the statement.
  void Write(uint8_t code) { devices.text.WriteChar(code, run.modifiers.h); }
  void Write(const uint8_t* codes, int count) {
    devices.text.WriteChars(codes, count, run.modifiers.h);
  }
  void WriteString(const char* text) {
    for (; *text != 0; ++text) Write(static_cast<uint8_t>(*text));
  }
};

}  // namespace pixrun

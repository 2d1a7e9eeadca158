// What a run shows to those who watch it from outside: the lines it runs (the trace) and
// the errors it reports (the front's notes on stderr). The interpreter calls a watcher
// only when one is set, so a run without one pays one pointer test per line.
#pragma once

#include <cstdint>

namespace pixrun {

class Interpreter;

// Told of each line the statement loop runs: a fetched line, or the computed line of an
// X. `Before` comes after the fetch (the line buffer holds the line), `After` once its
// statement is done, also when the statement ended the run.
class LineWatcher {
 public:
  virtual ~LineWatcher() = default;
  virtual void BeforeLine(Interpreter& interpreter) = 0;
  virtual void AfterLine(Interpreter& interpreter) = 0;
};

// Told of each error report that is shown (not of those option I of P suppresses), and of
// a label search that reached the end of the program.
class ReportWatcher {
 public:
  virtual ~ReportWatcher() = default;
  // The line buffer still holds the whole line when this is called.
  virtual void ErrorReported(Interpreter& interpreter, const char* word) = 0;
  // `jump_line`: the line offset of the statement that started the search.
  virtual void LabelNotFound(Interpreter& interpreter, const char* label, uint32_t jump_line) = 0;
};

}  // namespace pixrun

// Runs one statement's own handler, from the interpreter's statement table, on a machine
// with nothing attached: no screen, no disk, a keyboard that answers Enter at once. What
// the handler reports is what a run would report for the same operand, so the checker
// says what the interpreter says. Values persist from one probe to the next (the
// dimensions of D are there for the lines after it), as they would in a run that takes
// the lines in order.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pixrun/core/devices/devices.h"
#include "pixrun/core/line_loop.h"
#include "pixrun/core/statement_families.h"
#include "pixrun/values/functions.h"

namespace pixrun {

// One error report of a probed statement: its word and where the parse stood.
struct ProbeReport {
  std::string word;
  int column = 0;  // 0-based, in the probed line
};

struct ProbeResult {
  std::vector<ProbeReport> reports;
  int end_column = 0;      // where the handler's parse stopped
  int lines_taken = 0;     // following lines the statement read as its own (N)
  bool ended_run = false;  // the statement ended the run (E, Ctrl-C ...)
  std::string computed;    // X: the statement it computed
};

class StatementProbe : private ExpressionHost, private RunControl {
 public:
  StatementProbe();
  StatementProbe(const StatementProbe&) = delete;
  StatementProbe& operator=(const StatementProbe&) = delete;

  // Whether the table has a statement for this (lower-case) letter with these modifiers.
  bool HasStatement(uint8_t letter, const Modifiers& modifiers) const {
    return table_.Find(letter, modifiers) != nullptr;
  }

  // Evaluates the expression at `column` of `line`: the reports, and in end_column where
  // the expression ended. False when it does not parse.
  bool Expression(std::string_view line, int column, ProbeResult* result);

  // Runs the statement `letter` with `modifiers` on `line`, its operand starting at
  // `column`. `next_line` hands out the following lines when the statement goes on over
  // them (nullopt at the end of the program).
  ProbeResult Run(uint8_t letter, const Modifiers& modifiers, std::string_view line, int column,
                  const std::function<std::optional<std::string>()>& next_line);

  const ProblemOptions& options() const { return families_.dialogue.options(); }

 private:
  class Machine : public AllDevices, public FunctionMachine {
   public:
    void WriteChar(uint8_t, bool) override {}
    int ReadKey() override { return 13; }
    std::optional<int> TakeWaitingKey() override { return 13; }
    // The graphics statements parse their operands only in a graphics mode.
    int VideoMode() override { return 4; }
  };

  void PutLine(std::string_view text);
  void ReportError(const char* word) override;
  float SystemNumber(char) override { return 0.0f; }
  bool CallFunction(int index, pixrun::Expression& expression) override;
  void RunComputedLine(const uint8_t* text, int length) override;
  bool FetchNextLine() override;
  void LoadProgram(std::span<const uint8_t>, const std::string&) override {}
  uint32_t byte_limit() const override { return 65534; }

  Machine machine_;
  Devices devices_;
  MachineTiming timing_;
  Values values_;
  uint8_t* line_;
  Cursor cursor_;
  pixrun::Expression expression_;
  RunState run_;
  StatementFamilies families_;
  StatementTable table_;
  StatementContext context_;
  uint32_t random_seed_ = 1;

  ProbeResult* result_ = nullptr;
  const std::function<std::optional<std::string>()>* next_line_ = nullptr;
};

}  // namespace pixrun

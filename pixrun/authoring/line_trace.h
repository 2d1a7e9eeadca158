// The trace of a run: one line of text for each line the run executes, with the source
// line number, the statement as written, whether its modifiers and condition let it run,
// and the variables it changed:
//
//   SAMPLING.PIL:39 | M:10!all!ten | ran | match=yes
//   SAMPLING.PIL:40 | JY:q1ok | ran | -> line 45
//   SAMPLING.PIL:41 | T1:  Not quite. | not run: %a is 2, not 1
//   SAMPLING.PIL:52 | J(i<=9):clr | condition true | -> line 51
//
// Lines passed over by a label search and lines without a statement are left out. With a
// start label the trace begins at the first line run that carries the label.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "pixrun/authoring/source_lines.h"
#include "pixrun/core/run_watchers.h"
#include "pixrun/values/variables.h"

namespace pixrun {

class LineTrace : public LineWatcher, public ReportWatcher {
 public:
  // `from_label`: the label to begin at (any case, "*" optional; empty: the first line).
  LineTrace(std::ostream& out, const std::string& from_label = "");

  void BeforeLine(Interpreter& interpreter) override;
  void AfterLine(Interpreter& interpreter) override;
  void ErrorReported(Interpreter& interpreter, const char* word) override;
  void LabelNotFound(Interpreter& interpreter, const char* label, uint32_t jump_line) override;

  bool started() const { return started_; }
  // Whether a line of the program `text` carries the label the trace begins at (true
  // without one).
  bool LabelIn(std::span<const uint8_t> text) const;

 private:
  struct VariableValue {
    std::string name;
    VarType type = VarType::Number;
    float number = 0;
    std::string text;
    std::vector<float> elements;
  };
  struct Before {
    uint32_t line = 0;
    uint32_t next_line = 0;
    bool computed = false;
    bool searching = false;
    bool match = false, condition = false, error = false, continuation = false;
    bool skip_to_m = false, skip_to_p = false;
    float tries = 0;
    uint32_t loads = 0;
    std::string text;
  };

  void TakeSource(Interpreter& interpreter);
  std::vector<VariableValue> Snapshot(Interpreter& interpreter) const;
  std::string Outcome(const std::string& text, Interpreter& interpreter, bool* ran) const;
  std::string Changes(const std::vector<VariableValue>& after) const;
  int LineNumber(uint32_t offset) const;

  std::ostream& out_;
  std::string from_label_;
  bool started_ = false;
  bool watching_ = false;  // a line is under way
  uint32_t loads_seen_ = 0;
  std::string source_name_;
  std::vector<uint8_t> source_;  // the program as loaded, before the run wrote tokens into it
  Before before_;
  std::vector<VariableValue> values_before_;
  std::vector<std::string> reports_;
};

}  // namespace pixrun

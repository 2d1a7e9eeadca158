/*
 * Feeds one line at a time to the interpreter's own handlers or expression evaluator, with no
 * program behind it. Run and Expression put the text in the shared line buffer, set the cursor on
 * the operand and point result_ at the result to fill. The handler then calls back into
 * ReportError, RunComputedLine and FetchNextLine, which record there what it did.
 */
#include "pixrun/authoring/statement_probe.h"

#include <algorithm>
#include <cstring>

namespace pixrun {

// Members are built in the order the class declares them, so values_ must stay ahead of line_,
// which points into its segment.
StatementProbe::StatementProbe()
    : devices_(machine_.devices()),
      values_(kWorkAreaMaxBytes),
      line_(values_.segment.At(data_layout::kLineBuffer)),
      expression_(values_, cursor_, *this),
      context_{expression_, cursor_, values_, run_, devices_, timing_, *this} {
  // A wait of W ends at its first step, whatever its length.
  timing_.wait_step = 1e30f;
  std::memset(line_, 0, kLineMax + 8);
  cursor_.line = line_;
  families_.AddTo(table_);
}

void StatementProbe::PutLine(std::string_view text) {
  size_t length = std::min<size_t>(text.size(), kLineMax);
  std::memcpy(line_, text.data(), length);
  line_[length] = 0;
  line_[length + 1] = 0;
  cursor_.pos = 0;
  // Nothing is written back: there is no program area behind the line.
  cursor_.program = nullptr;
  cursor_.program_room = 0;
}

bool StatementProbe::Expression(std::string_view line, int column, ProbeResult* result) {
  PutLine(line);
  // Set after PutLine, which puts the cursor back to 0.
  cursor_.pos = column;
  result_ = result;
  run_.reported_this_line = false;
  values_.ResetStatement();
  bool ok = expression_.Evaluate();
  result->end_column = cursor_.pos;
  result_ = nullptr;
  return ok;
}

ProbeResult StatementProbe::Run(uint8_t letter, const Modifiers& modifiers, std::string_view line,
                                int column,
                                const std::function<std::optional<std::string>()>& next_line) {
  ProbeResult result;
  const StatementHandler* handler = table_.Find(letter, modifiers);
  if (handler == nullptr) {
    result.reports.push_back({"opcode", column});
    return result;
  }
  PutLine(line);
  cursor_.pos = column;
  result_ = &result;
  next_line_ = &next_line;
  // What a jump or skip in an earlier probe left behind is cleared, so it cannot affect this
  // statement.
  run_.modifiers = modifiers;
  run_.reported_this_line = false;
  run_.search = Search::None;
  run_.skip_to_m = run_.skip_to_p = false;
  run_.use_stack.clear();
  // E takes its operand only when it has a line to return to.
  if (letter == 'e') run_.use_stack.push_back(0);
  values_.ResetStatement();
  try {
    (*handler)(context_);
  } catch (const RunEnded&) {
    result.ended_run = true;
  }
  result.end_column = cursor_.pos;
  // Both point at things that end with this call.
  result_ = nullptr;
  next_line_ = nullptr;
  return result;
}

// Sets the flag each time but records only the first report of a line.
void StatementProbe::ReportError(const char* word) {
  values_.error_flag = true;
  if (run_.reported_this_line) return;
  run_.reported_this_line = true;
  if (result_ != nullptr) result_->reports.push_back({word, cursor_.pos});
  // As in a run, the rest of the line is dropped: the statement ends there.
  line_[cursor_.pos] = 0;
}

bool StatementProbe::CallFunction(int index, pixrun::Expression& expression) {
  FunctionContext context{machine_, random_seed_, 0.0f};
  return pixrun::CallFunction(index, expression, context) == CallResult::Done;
}

void StatementProbe::RunComputedLine(const uint8_t* text, int length) {
  if (result_ != nullptr)
    result_->computed.assign(reinterpret_cast<const char*>(text), size_t(length));
}

bool StatementProbe::FetchNextLine() {
  if (next_line_ == nullptr || result_ == nullptr) return false;
  std::optional<std::string> line = (*next_line_)();
  if (!line) return false;
  ++result_->lines_taken;
  // Starts again at column 0, so end_column and later reports count in the last line taken.
  PutLine(*line);
  return true;
}

}  // namespace pixrun

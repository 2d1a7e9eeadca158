// Loading and the line loop. A line is the text from its offset up to the first
// character below 32 (or 258 characters); that character and the one after it are
// always dropped, then every further character below 32, which skips CR LF pairs and
// blank lines (and is why a lone LF or TAB eats the next character).
#include "pixrun/core/line_loop.h"

#include <algorithm>
#include <cstring>

#include "pixrun/core/program_file.h"

namespace pixrun {

Interpreter::Interpreter(const Devices& devices, uint32_t byte_limit)
    : devices_(devices),
      functions_(devices),
      byte_limit_(byte_limit),
      area_(byte_limit + kLineMax + 8, 0),
      values_(WorkAreaBytes(byte_limit)),
      expression_(values_, cursor_, *this) {
  use_stack_.reserve(kUseStackEntries);
  cursor_.line = line_.data();
}

void Interpreter::Load(std::span<const uint8_t> text, const std::string& file_name) {
  size_t n = std::min<size_t>(text.size(), byte_limit_);
  std::copy_n(text.begin(), n, area_.begin());
  // What follows the text is zero, not the rest of an earlier program: a last line
  // without CR LF then ends where the text ends.
  std::fill(area_.begin() + static_cast<std::ptrdiff_t>(n), area_.end(), 0);
  loaded_ = static_cast<uint32_t>(n);
  current_line_ = next_line_ = highest_seen_ = saved_next_line_ = last_a_line_ = 0;
  labels_.Clear();
  use_stack_.clear();
  if (!file_name.empty()) {
    uint8_t* answer = values_.variables.AnswerBuffer();
    size_t name_length = std::min<size_t>(file_name.size(), kAnswerCapacity);
    std::memset(answer, 0, kAnswerCapacity + 1);
    std::memcpy(answer, file_name.data(), name_length);
  }
}

bool Interpreter::FetchLine() {
  current_line_ = next_line_;
  if (current_line_ >= loaded_) return false;
  const uint8_t* start = area_.data() + current_line_;
  std::memcpy(line_.data(), start, kLineMax);
  int end = 0;
  while (end < kLineMax && line_[end] >= 32) ++end;
  line_[end] = 0;
  line_[end + 1] = 0;
  uint32_t next = current_line_ + end + 2;
  while (next < loaded_ && area_[next] < 32) ++next;
  next_line_ = next;
  reported_this_line_ = false;
  x_mode_ = false;
  cursor_.pos = 0;
  cursor_.program = area_.data() + current_line_;
  cursor_.program_room = static_cast<int>(loaded_ - current_line_);
  return true;
}

int Interpreter::Run(uint64_t step_limit) {
  stopped_by_limit_ = false;
  try {
    for (;;) {
      if (step_limit != 0 && steps_ >= step_limit) {
        stopped_by_limit_ = true;
        break;
      }
      ++steps_;
      devices_.clock.Step();
      if (restart_head_) {
        restart_head_ = false;  // the computed line of an X, in place of a fetch
      } else if (!FetchLine()) {
        if (search_ == Search::None) break;
        EndOfProgramInSearch();
        continue;
      }
      ExecuteHead();
    }
  } catch (const RunEnded&) {
  }
  return exit_code_;
}

void Interpreter::EndOfProgramInSearch() {
  Write(13);
  WriteString("error, label ");
  WriteString(wanted_label_.data());
  WriteString(" not found");
  Write(13);
  search_ = Search::None;
  next_line_ = saved_next_line_;
}

void Interpreter::EndRun() {
  exit_code_ = 0;
  throw RunEnded{};
}

void Interpreter::WriteString(const char* text) {
  for (; *text != 0; ++text) Write(static_cast<uint8_t>(*text));
}

void Interpreter::ReportError(const char* word) {
  values_.error_flag = true;
  if (errors_suppressed_ || reported_this_line_) return;
  reported_this_line_ = true;
  Write(13);
  WriteString(word);
  Write(' ');
  WriteString("error in following line:");
  Write(13);
  for (const uint8_t* c = line_.data(); *c != 0; ++c) Write(*c);
  WriteString("\rHold down Ctrl key and type C to end,\r");
  WriteString("or press any other key to go on. ");
  if (devices_.keys.ReadKey() == kCtrlC) EndRun();
  Write(13);
  // The rest of the line is dropped: whatever the statement parses next finds its end.
  line_[cursor_.pos] = 0;
}

void Interpreter::ExecuteText(const std::string& text) {
  size_t n = std::min<size_t>(text.size(), kLineMax);
  std::memcpy(line_.data(), text.data(), n);
  line_[n] = 0;
  line_[n + 1] = 0;
  reported_this_line_ = false;
  x_mode_ = true;
  cursor_.pos = 0;
  cursor_.program = nullptr;
  cursor_.program_room = 0;
  try {
    ExecuteHead();
    while (restart_head_) {
      restart_head_ = false;
      ExecuteHead();
    }
  } catch (const RunEnded&) {
  }
}

float Interpreter::NumberNamed(const std::string& name) {
  int entry = values_.variables.Find(name);
  if (entry < 0) return 0.0f;
  Variable& v = values_.variables[entry];
  if (v.type == VarType::Array) return v.elements[0];
  if (v.type == VarType::String) return 0.0f;
  return values_.numbers[v.slot];
}

float Interpreter::SystemNumber(char letter) {
  switch (letter) {
    case 'l':
      return match_length_;
    case 'm':
      return match_start_;
    case 'n':
      return match_alternative_;
    case 'e':
      // With an empty use stack there is no return line: 0.
      return use_stack_.empty() ? 0.0f : static_cast<float>(use_stack_.back());
    default:
      return 0.0f;
  }
}

bool Interpreter::CallFunction(int index, Expression& expression) {
  FunctionContext context{functions_, random_seed_, answer_timer_};
  switch (pixrun::CallFunction(index, expression, context)) {
    case CallResult::Done:
      return true;
    case CallResult::Break:
      EndRun();
      return false;
    case CallResult::Failed:
      break;
  }
  return false;
}

}  // namespace pixrun

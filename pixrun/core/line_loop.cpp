// Loading and the line loop. A line is the text from its offset up to the first
// character below 32 (or 258 characters); that character and the one after it are
// always dropped, then every further character below 32, which skips CR LF pairs and
// blank lines (and is why a lone LF or TAB eats the next character).
#include "pixrun/core/line_loop.h"

#include <algorithm>
#include <cstring>

#include "pixrun/core/program_file.h"

namespace pixrun {
namespace {

// The fetch's copy of kLineMax bytes in fixed 16-byte moves: the library's copy of an
// odd length starts a string instruction, which costs more than the rest of a short line.
void CopyLineBytes(uint8_t* to, const uint8_t* from) {
  static_assert(kLineMax == 16 * 16 + 2);
  for (int i = 0; i < 16; ++i) std::memcpy(to + 16 * i, from + 16 * i, 16);
  std::memcpy(to + 256, from + 256, 2);
}

Devices WithKeys(const Devices& devices, Keys& keys) {
  return {devices.text,  keys,          devices.clock,    devices.files,  devices.screen,
          devices.ports, devices.sound, devices.graphics, devices.printer};
}

}  // namespace

Interpreter::Interpreter(const Devices& devices, uint32_t byte_limit, DataSegmentPlace data_segment)
    : translated_keys_(devices.keys, run_),
      devices_(WithKeys(devices, translated_keys_)),
      functions_(devices_),
      byte_limit_(byte_limit),
      area_(byte_limit + kLineMax + 8, 0),
      values_(WorkAreaBytes(byte_limit), data_segment),
      line_(values_.segment.At(data_layout::kLineBuffer)),
      expression_(values_, cursor_, *this),
      context_{expression_, cursor_, values_, run_, devices_, timing_, *this} {
  std::memset(line_, 0, kLineMax + 8);
  cursor_.line = line_;
  cursor_.writes = this;
  decoded_expressions_.Reset(area_.size());
  decoded_lines_.Reset(area_.size());
  DecodeLines(true);
  line_ends_.assign(area_.size(), LineEnds{});
  families_.AddTo(table_);
}

void Interpreter::Load(std::span<const uint8_t> text, const std::string& file_name) {
  size_t n = std::min<size_t>(text.size(), byte_limit_);
  std::copy_n(text.begin(), n, area_.begin());
  // What follows the text is zero, not the rest of an earlier program: a last line
  // without CR LF then ends where the text ends.
  std::fill(area_.begin() + static_cast<std::ptrdiff_t>(n), area_.end(), 0);
  loaded_ = static_cast<uint32_t>(n);
  // What was decoded belongs to the program before.
  decoded_expressions_.Reset(area_.size());
  decoded_lines_.Reset(area_.size());
  std::fill(line_ends_.begin(), line_ends_.end(), LineEnds{});
  ++program_loads_;
  if (!file_name.empty()) program_name_ = file_name;
  run_.current_line = run_.next_line = run_.highest_seen = run_.saved_next_line = run_.last_a_line =
      0;
  run_.labels.Clear();
  run_.use_stack.clear();
  if (!file_name.empty()) {
    uint8_t* answer = values_.variables.AnswerBuffer();
    size_t name_length = std::min<size_t>(file_name.size(), kAnswerCapacity);
    std::memset(answer, 0, kAnswerCapacity + 1);
    std::memcpy(answer, file_name.data(), name_length);
  }
}

void Interpreter::DecodeLines(bool on) {
  expression_.UseDecoded(on ? &decoded_expressions_ : nullptr, area_.data());
  context_.decoded_lines = on ? &decoded_lines_ : nullptr;
}

void Interpreter::Rewritten(const uint8_t* at, int count) {
  uint32_t offset = uint32_t(at - area_.data());
  decoded_expressions_.Drop(offset, uint32_t(count));
  decoded_lines_.Drop(offset, uint32_t(count));
}

bool Interpreter::FetchLine() {
  run_.current_line = run_.next_line;
  if (run_.current_line >= loaded_) return false;
  const uint8_t* start = area_.data() + run_.current_line;
  CopyLineBytes(line_, start);
  LineEnds& ends = line_ends_[run_.current_line];
  if (ends.next == 0) {
    // The first fetch of this line finds its end; tokens never change it (they are not
    // below 32), so the next fetch reads it here.
    int end = 0;
    while (end < kLineMax && line_[end] >= 32) ++end;
    uint32_t next = run_.current_line + end + 2;
    while (next < loaded_ && area_[next] < 32) ++next;
    ends = {next, uint16_t(end)};
  }
  line_[ends.end] = 0;
  line_[ends.end + 1] = 0;
  run_.next_line = ends.next;
  run_.reported_this_line = false;
  cursor_.cut = false;
  run_.x_mode = false;
  cursor_.pos = 0;
  cursor_.program = area_.data() + run_.current_line;
  cursor_.program_room = static_cast<int>(loaded_ - run_.current_line);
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
        if (run_.search == Search::None) break;
        EndOfProgramInSearch();
        continue;
      }
      if (line_watcher_ != nullptr) [[unlikely]] {
        ExecuteWatchedHead();
      } else {
        ExecuteHead();
      }
    }
  } catch (const RunEnded&) {
  }
  return 0;
}

void Interpreter::ExecuteWatchedHead() {
  line_watcher_->BeforeLine(*this);
  try {
    ExecuteHead();
  } catch (const RunEnded&) {
    line_watcher_->AfterLine(*this);
    throw;
  }
  line_watcher_->AfterLine(*this);
}

void Interpreter::LoadProgram(std::span<const uint8_t> text, const std::string& name) {
  Load(text);
  program_name_ = name;
}

void Interpreter::EndOfProgramInSearch() {
  if (report_watcher_ != nullptr) {
    report_watcher_->LabelNotFound(*this, run_.wanted_label.data(), run_.search_started_at);
  }
  Write(13);
  WriteString("error, label ");
  WriteString(run_.wanted_label.data());
  WriteString(" not found");
  Write(13);
  run_.search = Search::None;
  run_.next_line = run_.saved_next_line;
}

void Interpreter::WriteString(const char* text) {
  for (; *text != 0; ++text) Write(static_cast<uint8_t>(*text));
}

void Interpreter::ReportError(const char* word) {
  values_.error_flag = true;
  if (run_.errors_suppressed || run_.reported_this_line) return;
  run_.reported_this_line = true;
  if (report_watcher_ != nullptr) report_watcher_->ErrorReported(*this, word);
  Write(13);
  WriteString(word);
  Write(' ');
  WriteString("error in following line:");
  Write(13);
  for (const uint8_t* c = line_; *c != 0; ++c) Write(*c);
  WriteString("\rHold down Ctrl key and type C to end,\r");
  WriteString("or press any other key to go on. ");
  if (devices_.keys.ReadKey() == kCtrlC) throw RunEnded{};
  Write(13);
  // The rest of the line is dropped: whatever the statement parses next finds its end.
  line_[cursor_.pos] = 0;
  cursor_.cut = true;
}

// The text becomes the line buffer, read from its start, with no program line behind it
// (names in it are never tokenised).
void Interpreter::PutLine(const uint8_t* text, int length) {
  // The text may lie in the line buffer itself (a literal), hence memmove.
  std::memmove(line_, text, static_cast<size_t>(length));
  line_[length] = 0;
  line_[length + 1] = 0;
  cursor_.cut = false;
  cursor_.pos = 0;
  cursor_.program = nullptr;
  cursor_.program_room = 0;
  run_.x_mode = true;
}

void Interpreter::RunComputedLine(const uint8_t* text, int length) {
  PutLine(text, length);
  restart_head_ = true;
}

void Interpreter::ExecuteText(const std::string& text) {
  PutLine(reinterpret_cast<const uint8_t*>(text.data()),
          static_cast<int>(std::min<size_t>(text.size(), kLineMax)));
  run_.reported_this_line = false;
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
  const MatchNumbers& match = families_.dialogue.match();
  switch (letter) {
    case 'l':
      return match.length;
    case 'm':
      return match.start;
    case 'n':
      return match.alternative;
    case 'e':
      // With an empty use stack there is no return line: 0.
      return run_.use_stack.empty() ? 0.0f : static_cast<float>(run_.use_stack.back());
    default:
      return 0.0f;
  }
}

bool Interpreter::CallFunction(int index, Expression& expression) {
  FunctionContext context{functions_, random_seed_, families_.dialogue.answer_timer()};
  switch (pixrun::CallFunction(index, expression, context)) {
    case CallResult::Done:
      return true;
    case CallResult::Break:
      throw RunEnded{};
    case CallResult::Failed:
      break;
  }
  return false;
}

}  // namespace pixrun

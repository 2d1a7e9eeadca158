// The statements of the question-and-answer dialogue: T types text with embedded values
// and colours, A accepts a timed answer, M matches it, P sets the options that govern
// answers, K appends a line to the record file.
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "pixrun/core/answer_match.h"
#include "pixrun/core/line_loop.h"

namespace pixrun {

namespace {

constexpr uint8_t kClearWindow = 12;
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kFirstSysxKey = 187;  // F1 .. F10 and their shifted forms
constexpr int kLastSysxKey = 221;
constexpr const char* kSysxLabel = "sysx";

bool IsMarker(uint8_t c) {
  return c == '#' || c == '$';
}

std::string_view AnswerText(Values& values) {
  const char* answer = reinterpret_cast<const char*>(values.variables.AnswerBuffer());
  return std::string_view(answer, strnlen(answer, kAnswerCapacity));
}

}  // namespace

// ---- T

// T:text. `#` or `$` before a value writes the value, before digits sets the colour.
void Interpreter::RunType() {
  if (modifier_s_) return;  // TS: the screen sub-commands
  if (modifier_x_) Write(kClearWindow);
  t_continuation_ = true;
  Cursor& c = cursor_;
  while (!c.AtEnd()) {
    uint8_t ch = c.Peek();
    ++c.pos;
    if (!IsMarker(ch) || !TypeEmbedded(ch)) Write(ch);
  }
  if (!modifier_h_) Write(kEnter);
  modifier_h_ = modifier_x_ = false;
}

// With the cursor just after a `#` or `$`: writes what it introduces and returns true, or
// returns false (cursor unchanged) when the marker is to be written as it stands.
bool Interpreter::TypeEmbedded(uint8_t marker) {
  Cursor& c = cursor_;
  uint8_t next = c.Peek();
  if (IsMarker(next)) {
    Write(next);
    ++c.pos;
    return true;
  }
  if (IsDigitAscii(next)) {
    int colour = next - '0';
    ++c.pos;
    if (IsDigitAscii(c.Peek())) {
      colour = colour * 10 + (c.Peek() - '0');
      ++c.pos;
    }
    if (marker == '#') {
      devices_.screen.SetForeground(colour);
    } else {
      devices_.screen.SetBackground(colour);
    }
    return true;
  }
  int start = c.pos;
  bool reported_before = reported_this_line_;
  values_.ResetStatement();
  bool ok;
  if (next == '(') {
    ++c.pos;
    ok = expression_.Evaluate();
    if (ok && c.Peek() == ')') ++c.pos;
  } else {
    ok = expression_.LookupVariable(true, false);
    if (!ok && c.pos == start && next == '%' && c.Peek(1) != 0) {
      // %l, %m, %n and %e are values, not variables: evaluate the two characters alone.
      uint8_t after = c.line[start + 2];
      c.line[start + 2] = 0;
      ok = expression_.Evaluate();
      c.line[start + 2] = after;
    }
  }
  if (!ok) {
    // A report made here has cut the line: the statement ends with it.
    if (!reported_before && reported_this_line_) return true;
    c.pos = start;
    return false;
  }
  Text text;
  if (!expression_.PopText(&text)) return true;  // "sspace" is reported
  for (int i = 0; i < text.length; ++i) Write(text.data[i]);
  if (c.Peek() == ' ') ++c.pos;  // one space after a value is swallowed
  return true;
}

// ---- A

void Interpreter::RunAccept() {
  answer_timer_ = 0;
  answer_polls_ = 0;
  answer_start_ms_ = devices_.clock.NowMs();
  if (!modifier_j_) devices_.keys.FlushKeys();
  float& tries = values_.Tries();
  tries = last_a_line_ == current_line_ ? tries + 1 : 1;
  last_a_line_ = current_line_;
  uint8_t* answer = values_.variables.AnswerBuffer();
  std::memset(answer, 0, kAnswerCapacity + 1);

  if (modifier_s_) {
    int key = ReadTimedKey();
    answer[0] = static_cast<uint8_t>(key);
    if (key == kCtrlC) EndRun();
    if (CallsSysx(key)) {
      tries -= 1;
      CallSysx();
      return;
    }
    Write(static_cast<uint8_t>(key));
  } else {
    int typed = 0;
    int remaining = options_.answer_length;
    int key = 0;
    while (remaining != 0 && key != kEnter) {
      key = ReadTimedKey();
      if (CallsSysx(key)) {
        tries -= 1;
        answer[typed] = static_cast<uint8_t>(key);
        CallSysx();
        return;
      }
      if (key == kCtrlC) EndRun();
      if (key == kBackspace) {
        if (typed > 0) {
          Write(kBackspace);
          Write(' ');
          Write(kBackspace);
          answer[--typed] = 0;
          ++remaining;
        }
        continue;
      }
      if (key < 32) continue;
      answer[typed++] = static_cast<uint8_t>(key);
      Write(static_cast<uint8_t>(key));
      --remaining;
    }
    if (!modifier_h_) Write(kEnter);
  }

  // The options, in this order: lower case, upper case, no spaces.
  int kept = 0;
  for (int i = 0; answer[i] != 0; ++i) {
    uint8_t ch = answer[i];
    if (options_.lower_case) ch = ToLowerAscii(ch);
    if (options_.upper_case && ch >= 'a' && ch <= 'z') ch = static_cast<uint8_t>(ch - 'a' + 'A');
    if (options_.drop_spaces && ch == ' ') continue;
    answer[kept++] = ch;
  }
  std::memset(answer + kept, 0, kAnswerCapacity + 1 - kept);

  values_.error_flag = false;
  AssignAnswer();

  std::string_view text = AnswerText(values_);
  if (options_.escape_calls_sysx && !text.empty() && text[0] == '@') {
    tries -= 1;
    CallSysx();
  } else if (options_.goto_answers && text.size() >= 4 && ToLowerAscii(text[0]) == 'g' &&
             ToLowerAscii(text[1]) == 'o' && ToLowerAscii(text[2]) == 't' &&
             ToLowerAscii(text[3]) == 'o') {
    size_t i = 4;
    while (i < text.size() && text[i] == ' ') ++i;
    char name[kLabelNameMax + 1] = {};
    int kept_name = 0;
    for (; i < text.size() && IsAlnumAscii(text[i]); ++i) {
      if (kept_name < kLabelNameMax) name[kept_name++] = static_cast<char>(ToLowerAscii(text[i]));
    }
    if (kept_name == 0) {
      ReportError("lable");
    } else {
      JumpToNamedLabel(name);
    }
  }
}

// A: a b$ #c $d: each variable named gets the answer (a number variable the number in it).
void Interpreter::AssignAnswer() {
  Cursor& c = cursor_;
  for (;;) {
    c.SkipSpaces();
    if (c.AtEnd()) return;
    if (IsMarker(c.Peek())) ++c.pos;
    values_.ResetStatement();
    if (!expression_.LookupVariable(true, true)) {
      ReportError("var");
      return;
    }
    std::string_view text = AnswerText(values_);
    expression_.PushText(reinterpret_cast<const uint8_t*>(text.data()),
                         static_cast<int>(text.size()));
    // A failure while converting has reported "sspace" already.
    if (!expression_.Assign()) {
      ReportError("var");
      return;
    }
  }
}

// A key for the answer, or CR once the answer timer reaches the time limit. The timer
// grows by the machine's answer-poll step per poll of the keyboard; a poll of the
// original loop took about that many seconds, so each empty poll waits that long on the
// host clock, and polls the host clock says were missed are counted too.
int Interpreter::ReadTimedKey() {
  devices_.screen.ShowAnswerCursor(true);
  float step = timing_.answer_poll_step > 0 ? timing_.answer_poll_step : 0.0041f;
  double poll_ms = step * 1000.0;
  uint32_t sleep_ms = static_cast<uint32_t>(std::ceil(poll_ms));
  int key = kEnter;
  // A moment passes before the first look: the machine's keyboard may have just looked
  // for more keys after the last one, and a look right after that one counts, for a
  // scripted user, as a program that waits without letting any time pass.
  devices_.clock.SleepMs(1);
  for (;;) {
    if (answer_timer_ >= options_.time_limit) break;
    if (devices_.keys.KeyWaiting()) {
      key = devices_.keys.ReadKey();
      break;
    }
    devices_.clock.SleepMs(sleep_ms);
    uint64_t due = static_cast<uint64_t>(
        static_cast<double>(devices_.clock.NowMs() - answer_start_ms_) / poll_ms);
    do {
      answer_timer_ += step;
      ++answer_polls_;
    } while (answer_polls_ < due && answer_timer_ < options_.time_limit);
  }
  devices_.screen.ShowAnswerCursor(false);
  return key;
}

bool Interpreter::CallsSysx(int key) const {
  return (options_.escape_calls_sysx && key == kEscape) ||
         (options_.extended_calls_sysx && key >= kFirstSysxKey && key <= kLastSysxKey);
}

// Calls the lesson's subroutine sysx as U would; its E returns after the A statement.
void Interpreter::CallSysx() {
  if (static_cast<int>(use_stack_.size()) >= kUseStackEntries) {
    ReportError("uspace");
    return;
  }
  use_stack_.push_back(static_cast<uint16_t>(next_line_));
  JumpToNamedLabel(kSysxLabel);
}

// A jump to a label given by name (no token is written anywhere): the line at once when
// the label is known, else the forward search.
void Interpreter::JumpToNamedLabel(const char* name) {
  int label = labels_.Find(name);
  if (label >= 0) {
    next_line_ = labels_[label].line;
    return;
  }
  std::memset(wanted_label_.data(), 0, wanted_label_.size());
  std::strncpy(wanted_label_.data(), name, kLabelNameMax);
  saved_next_line_ = next_line_;
  search_ = Search::Label;
  next_line_ = highest_seen_;
}

// ---- M

void Interpreter::RunMatch() {
  if (modifier_x_) {
    if (!expression_.Evaluate()) {
      ReportError("exp");
      return;
    }
    match_flag_ = expression_.PopNumber() != 0.0;
    if (!match_flag_ && modifier_j_) skip_to_m_ = true;
    return;
  }
  Cursor& c = cursor_;
  std::string_view pattern(reinterpret_cast<const char*>(c.line + c.pos));
  MatchResult result = MatchAnswer(pattern, AnswerText(values_), modifier_s_);
  c.pos += static_cast<int>(pattern.size());
  match_flag_ = result.matched;
  match_alternative_ = static_cast<float>(result.alternative);
  match_start_ = static_cast<float>(result.start);
  match_length_ = static_cast<float>(result.length);
  // Without a match, and with a match inverted away, MJ skips to the next M statement.
  if (modifier_j_ && !result.matched) skip_to_m_ = true;
}

// ---- P

void Interpreter::RunProblem() {
  last_p_line_ = current_line_;
  Cursor& c = cursor_;
  if (modifier_x_ || modifier_j_) {
    // PX (memory write) and PJ (port output): two expressions, the comma optional.
    if (!expression_.Evaluate()) {
      ReportError("syntax");
      return;
    }
    c.SkipSpaces();
    if (c.Peek() == ',') ++c.pos;
    if (!expression_.Evaluate()) {
      ReportError("syntax");
      return;
    }
    // The writes themselves belong to the machine's memory and ports; not wired yet.
    return;
  }
  std::string_view operand(reinterpret_cast<const char*>(c.line + c.pos));
  c.pos += static_cast<int>(operand.size());
  if (operand.empty()) return;
  bool clear_labels = ReadProblemOptions(operand, modifier_s_, &options_);
  if (clear_labels) labels_.Clear();
  errors_suppressed_ = options_.errors_suppressed;
  devices_.text.SetPrinterEcho(options_.printer_echo);
}

// ---- K

// K:expression appends the text to the record file (named with P:K). A bad expression
// writes nothing and reports nothing of its own.
void Interpreter::RunRecord() {
  Text text;
  std::optional<std::string_view> line;
  if (expression_.Evaluate() && expression_.PopText(&text)) {
    line = std::string_view(reinterpret_cast<const char*>(text.data), text.length);
  }
  if (!devices_.files.AppendRecord(options_.record_file, line)) ReportError("open");
}

}  // namespace pixrun

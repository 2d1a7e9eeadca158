#include "pixrun/core/dialogue_statements.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "pixrun/core/answer_match.h"
#include "pixrun/core/jumps.h"

namespace pixrun {

namespace {

constexpr uint8_t kClearWindow = 12;
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kFirstSysxKey = 187;  // F1 .. F10 and their shifted forms
constexpr int kLastSysxKey = 221;
constexpr const char* kSysxLabel = "sysx";
// The longest rest of an answer's wait for a key in a window (input ends it earlier).
constexpr uint32_t kLongestAnswerRestMs = 1000;

bool IsMarker(uint8_t c) {
  return c == '#' || c == '$';
}

std::string_view AnswerText(Values& values) {
  const char* answer = reinterpret_cast<const char*>(values.variables.AnswerBuffer());
  return std::string_view(answer, strnlen(answer, kAnswerCapacity));
}

}  // namespace

void DialogueStatements::AddTo(StatementTable& table) {
  table.Add('t', [this](StatementContext& context) { Type(context); });
  table.Add('a', [this](StatementContext& context) { Accept(context); });
  table.Add('m', [this](StatementContext& context) { Match(context); });
  table.Add('p', [this](StatementContext& context) { Problem(context); });
  table.Add('k', [this](StatementContext& context) { Record(context); });
}

// ---- T

// T:text. `#` or `$` before a value writes the value, before digits sets the colour.
void DialogueStatements::Type(StatementContext& context) {
  Modifiers& modifiers = context.modifiers();
  if (modifiers.x) context.Write(kClearWindow);
  context.run.t_continuation = true;
  Cursor& c = context.cursor;
  while (!c.AtEnd()) {
    // The text up to the next marker goes out in one run.
    int end = c.pos;
    while (c.line[end] != 0 && !IsMarker(c.line[end])) ++end;
    if (end > c.pos) {
      context.Write(c.line + c.pos, end - c.pos);
      c.pos = end;
      continue;
    }
    uint8_t ch = c.Peek();
    ++c.pos;
    if (!IsMarker(ch) || !TypeEmbedded(context, ch)) context.Write(ch);
  }
  if (!modifiers.h) context.Write(kEnter);
  modifiers.h = modifiers.x = false;
}

// With the cursor just after a `#` or `$`: writes what it introduces and returns true, or
// returns false (cursor unchanged) when the marker is to be written as it stands.
bool DialogueStatements::TypeEmbedded(StatementContext& context, uint8_t marker) {
  Cursor& c = context.cursor;
  Expression& expression = context.expression;
  uint8_t next = c.Peek();
  if (IsMarker(next)) {
    context.Write(next);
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
      context.devices.screen.SetForeground(colour);
    } else {
      context.devices.screen.SetBackground(colour);
    }
    return true;
  }
  int start = c.pos;
  bool reported_before = context.run.reported_this_line;
  context.values.ResetStatement();
  bool ok;
  if (next == '(') {
    ++c.pos;
    ok = expression.Evaluate();
    if (ok && c.Peek() == ')') ++c.pos;
  } else {
    ok = expression.LookupVariable(true, false);
    if (!ok && c.pos == start && next == '%' && c.Peek(1) != 0) {
      // %l, %m, %n and %e are values, not variables: evaluate the two characters alone.
      uint8_t after = c.line[start + 2];
      c.line[start + 2] = 0;
      ok = expression.Evaluate();
      c.line[start + 2] = after;
    }
  }
  if (!ok) {
    // A report made here has cut the line: the statement ends with it.
    if (!reported_before && context.run.reported_this_line) return true;
    c.pos = start;
    return false;
  }
  Text text;
  if (!expression.PopText(&text)) return true;  // "sspace" is reported
  context.Write(text.data, text.length);
  if (c.Peek() == ' ') ++c.pos;  // one space after a value is swallowed
  return true;
}

// ---- A

void DialogueStatements::Accept(StatementContext& context) {
  RunState& run = context.run;
  const Modifiers& modifiers = context.modifiers();
  answer_timer_ = 0;
  answer_polls_ = 0;
  answer_start_ms_ = context.devices.clock.NowMs();
  if (!modifiers.j) context.devices.keys.FlushKeys();
  float& tries = context.values.Tries();
  tries = run.last_a_line == run.current_line ? tries + 1 : 1;
  run.last_a_line = run.current_line;
  uint8_t* answer = context.values.variables.AnswerBuffer();
  std::memset(answer, 0, kAnswerCapacity + 1);

  if (modifiers.s) {
    int key = ReadTimedKey(context);
    answer[0] = static_cast<uint8_t>(key);
    if (key == kCtrlC) context.EndRun();
    if (CallsSysx(key)) {
      tries -= 1;
      CallSysx(context);
      return;
    }
    context.Write(static_cast<uint8_t>(key));
  } else {
    int typed = 0;
    int remaining = options_.answer_length;
    int key = 0;
    while (remaining != 0 && key != kEnter) {
      key = ReadTimedKey(context);
      if (CallsSysx(key)) {
        tries -= 1;
        answer[typed] = static_cast<uint8_t>(key);
        CallSysx(context);
        return;
      }
      if (key == kCtrlC) context.EndRun();
      if (key == kBackspace) {
        if (typed > 0) {
          // A graphics font takes the glyph back itself (widths differ).
          if (!context.devices.graphics.EraseFontCharacter(answer[typed - 1])) {
            context.Write(kBackspace);
            context.Write(' ');
            context.Write(kBackspace);
          }
          answer[--typed] = 0;
          ++remaining;
        }
        continue;
      }
      if (key < 32) continue;
      answer[typed++] = static_cast<uint8_t>(key);
      context.Write(static_cast<uint8_t>(key));
      --remaining;
    }
    if (!modifiers.h) context.Write(kEnter);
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

  context.values.error_flag = false;
  AssignAnswer(context);

  std::string_view text = AnswerText(context.values);
  if (options_.escape_calls_sysx && !text.empty() && text[0] == '@') {
    tries -= 1;
    CallSysx(context);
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
      context.ReportError("lable");
    } else {
      JumpToNamedLabel(run, name);
    }
  }
}

// A: a b$ #c $d: each variable named gets the answer (a number variable the number in it).
void DialogueStatements::AssignAnswer(StatementContext& context) {
  Cursor& c = context.cursor;
  Expression& expression = context.expression;
  for (;;) {
    c.SkipSpaces();
    if (c.AtEnd()) return;
    if (IsMarker(c.Peek())) ++c.pos;
    context.values.ResetStatement();
    if (!expression.LookupVariable(true, true)) {
      context.ReportError("var");
      return;
    }
    std::string_view text = AnswerText(context.values);
    expression.PushText(reinterpret_cast<const uint8_t*>(text.data()),
                        static_cast<int>(text.size()));
    // A failure while converting has reported "sspace" already.
    if (!expression.Assign()) {
      context.ReportError("var");
      return;
    }
  }
}

// A key for the answer, or CR once the answer timer reaches the time limit. The timer
// grows by the machine's answer-poll step per poll of the keyboard; a poll of the
// machines the step was timed on took about that many seconds, so each empty poll waits
// that long on the host clock, and polls the host clock says were missed are counted too.
int DialogueStatements::ReadTimedKey(StatementContext& context) {
  Screen& screen = context.devices.screen;
  Keys& keys = context.devices.keys;
  Clock& clock = context.devices.clock;
  screen.ShowAnswerCursor(true);
  float step = context.timing.answer_poll_step > 0 ? context.timing.answer_poll_step : 0.0041f;
  double poll_ms = step * 1000.0;
  uint32_t sleep_ms = static_cast<uint32_t>(std::ceil(poll_ms));
  int key = kEnter;
  // A moment passes before the first look: the machine's keyboard may have just looked
  // for more keys after the last one, and a look right after that one counts, for a
  // scripted user, as a program that waits without letting any time pass.
  clock.SleepMs(1);
  for (;;) {
    if (answer_timer_ >= options_.time_limit) break;
    if (keys.KeyWaiting()) {
      key = keys.ReadKey();
      break;
    }
    // In a window the wait rests until a key comes or the time limit is due.
    double polls_left = std::ceil((options_.time_limit - answer_timer_) / step);
    double until_limit_ms = std::min(polls_left * poll_ms, double(kLongestAnswerRestMs));
    clock.WaitForUser(sleep_ms, static_cast<uint32_t>(std::max(0.0, until_limit_ms)));
    uint64_t due =
        static_cast<uint64_t>(static_cast<double>(clock.NowMs() - answer_start_ms_) / poll_ms);
    do {
      answer_timer_ += step;
      ++answer_polls_;
    } while (answer_polls_ < due && answer_timer_ < options_.time_limit);
  }
  screen.ShowAnswerCursor(false);
  return key;
}

bool DialogueStatements::CallsSysx(int key) const {
  return (options_.escape_calls_sysx && key == kEscape) ||
         (options_.extended_calls_sysx && key >= kFirstSysxKey && key <= kLastSysxKey);
}

// Calls the lesson's subroutine sysx as U would; its E returns after the A statement.
void DialogueStatements::CallSysx(StatementContext& context) {
  if (!PushReturnLine(context)) return;
  JumpToNamedLabel(context.run, kSysxLabel);
}

// ---- M

void DialogueStatements::Match(StatementContext& context) {
  RunState& run = context.run;
  const Modifiers& modifiers = context.modifiers();
  if (modifiers.x) {
    if (!context.expression.Evaluate()) {
      context.ReportError("exp");
      return;
    }
    run.match_flag = context.expression.PopNumber() != 0.0;
    if (!run.match_flag && modifiers.j) run.skip_to_m = true;
    return;
  }
  Cursor& c = context.cursor;
  std::string_view pattern(reinterpret_cast<const char*>(c.line + c.pos));
  MatchResult result = MatchAnswer(pattern, AnswerText(context.values), modifiers.s);
  c.pos += static_cast<int>(pattern.size());
  run.match_flag = result.matched;
  match_.alternative = static_cast<float>(result.alternative);
  match_.start = static_cast<float>(result.start);
  match_.length = static_cast<float>(result.length);
  // Without a match, and with a match inverted away, MJ skips to the next M statement.
  if (modifiers.j && !result.matched) run.skip_to_m = true;
}

// ---- P (PX and PJ are the devices' statements)

void DialogueStatements::Problem(StatementContext& context) {
  RunState& run = context.run;
  run.last_p_line = run.current_line;
  Cursor& c = context.cursor;
  std::string_view operand(reinterpret_cast<const char*>(c.line + c.pos));
  c.pos += static_cast<int>(operand.size());
  if (operand.empty()) return;
  bool clear_labels = ReadProblemOptions(operand, context.modifiers().s, &options_);
  if (clear_labels) run.labels.Clear();
  run.errors_suppressed = options_.errors_suppressed;
  context.devices.text.SetPrinterEcho(options_.printer_echo);
}

// ---- K

// K:expression appends the text to the record file (named with P:K). A bad expression
// writes nothing and reports nothing of its own.
void DialogueStatements::Record(StatementContext& context) {
  Text text;
  std::optional<std::string_view> line;
  if (context.expression.Evaluate() && context.expression.PopText(&text)) {
    line = std::string_view(reinterpret_cast<const char*>(text.data), text.length);
  }
  if (!context.devices.files.AppendRecord(options_.record_file, line)) {
    context.ReportError("open");
  }
}

}  // namespace pixrun

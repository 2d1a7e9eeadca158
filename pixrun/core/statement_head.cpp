// The head of a line:
//
//   line      := { " " } [ "*" label ] { " " } [ letter modifiers [ condition ] ":" operand ]
//              | ":" text                       continues the T statement before it
//   label     := letter-or-digit { letter-or-digit }   first 6 significant, or a token
//   modifiers := { "y" | "n" | "c" | "e" | digit | "h" | "j" | "s" | "x" | "i" | "o" | "p" | "r" }
//   condition := expression starting with "("     false: the line is skipped
//
// Letters are read in any case. A failed modifier test abandons the line at once.
#include <cstring>

#include "pixrun/core/jumps.h"
#include "pixrun/core/line_loop.h"

namespace pixrun {

void Interpreter::ExecuteHead() {
  Cursor& c = cursor_;
  RunState& run = run_;
  c.SkipSpaces();
  line_label_[0] = 0;
  if (c.Peek() == '*') {
    ++c.pos;
    int token_label;
    ReadLabel(c, run.labels, line_label_.data(), &token_label);
    if (run.current_line >= run.highest_seen &&
        !run.labels.Add(line_label_.data(), static_cast<uint16_t>(run.current_line))) {
      ReportError("lspace");
    }
  }
  if (run.current_line > run.highest_seen) run.highest_seen = run.current_line + 1;

  if (run.search == Search::Label) {
    if (std::strcmp(line_label_.data(), run.wanted_label.data()) != 0) return;
    run.search = Search::None;
  } else if (run.search == Search::Offset) {
    if (run.current_line < run.wanted_offset) return;
    run.search = Search::None;
  }

  c.SkipSpaces();
  if (c.AtEnd()) return;
  uint8_t letter = ToLowerAscii(c.Peek());
  ++c.pos;
  if (letter == ':') {
    // Continues the T statement before it, with the flags it had.
    if (run.t_continuation) Dispatch('t');
    return;
  }
  run.t_continuation = false;
  if (run.skip_to_p) {
    if (letter != 'p') return;
    run.skip_to_p = false;
  }
  if (run.skip_to_m) {
    if (letter != 'm') return;
    run.skip_to_m = false;
  }
  run.modifiers = Modifiers{};
  if (!ReadModifiers()) return;
  values_.ResetStatement();
  if (c.Peek() == '(') {
    if (!expression_.Evaluate()) {
      ReportError("exp");
      return;
    }
    run.last_condition = expression_.PopNumber() != 0.0;
    if (!run.last_condition) return;
  }
  if (c.Peek() != ':') {
    ReportError("op code");
    return;
  }
  ++c.pos;
  if (letter != 't') c.SkipSpaces();  // T keeps the leading spaces of its text
  Dispatch(letter);
}

// A letter without a statement (B, H, I, O, Q, Y, Z, a character that is no letter, and
// the statements not built yet) is an "opcode" error.
void Interpreter::Dispatch(uint8_t letter) {
  const StatementHandler* handler = table_.Find(letter, run_.modifiers);
  if (handler == nullptr) {
    ReportError("opcode");
    return;
  }
  (*handler)(context_);
}

bool Interpreter::ReadModifiers() {
  Cursor& c = cursor_;
  RunState& run = run_;
  for (;; ++c.pos) {
    uint8_t m = ToLowerAscii(c.Peek());
    switch (m) {
      case 'y':
        if (!run.match_flag) return false;
        break;
      case 'n':
        if (run.match_flag) return false;
        break;
      case 'c':
        if (!run.last_condition) return false;
        break;
      case 'e':
        if (!values_.error_flag) return false;
        break;
      case 'h':
        run.modifiers.h = true;
        break;
      case 'j':
        run.modifiers.j = true;
        break;
      case 's':
        run.modifiers.s = true;
        break;
      case 'x':
        run.modifiers.x = true;
        break;
      case 'i':
      case 'o':
        run.direction = static_cast<char>(m);
        break;
      case 'p':
      case 'r':
        break;
      default:
        if (IsDigitAscii(m)) {
          if (ToInt16(values_.Tries()) != m - '0') return false;
          break;
        }
        // Anything else ends the modifiers and is the next character of the head.
        return true;
    }
  }
}

}  // namespace pixrun

// The head of a line:
//
//   line      := { " " } [ "*" label ] { " " } [ letter modifiers [ condition ] ":" operand ]
//              | ":" text                       continues the T statement before it
//   label     := letter-or-digit { letter-or-digit }   first 6 significant, or a token
//   modifiers := { "y" | "n" | "c" | "e" | digit | "h" | "j" | "s" | "x" | "i" | "o" | "p" | "r" }
//   condition := expression starting with "("     false: the line is skipped
//
// Letters are read in any case. A failed modifier test abandons the line at once.
//
// A head is decoded from the text the first time its line runs and kept (DecodedLines);
// running it does what reading the text does, in the same order and with the cursor at
// the same places, so reports, cut lines and label searches come out the same.
#include <cstring>

#include "pixrun/core/jumps.h"
#include "pixrun/core/line_loop.h"

namespace pixrun {
namespace {

bool IsModifierTest(uint8_t m) {
  return m == 'y' || m == 'n' || m == 'c' || m == 'e' || m == 'i' || m == 'o' || IsDigitAscii(m);
}

// Past the ":" before the operand, when there is one at the cursor.
bool PassOperandColon(Cursor& c, uint8_t letter) {
  if (c.Peek() != ':') return false;
  ++c.pos;
  if (letter != 't') c.SkipSpaces();  // T keeps the leading spaces of its text
  return true;
}

}  // namespace

void Interpreter::DecodeHead(DecodedHead* head) const {
  *head = DecodedHead{};
  Cursor c;
  c.line = line_;
  c.SkipSpaces();
  if (c.Peek() == '*') {
    ++c.pos;
    head->labelled = true;
    // A token's name is the label table's: it may differ from one run to the next.
    head->cacheable = c.Peek() != kLabelToken;
    int token_label;
    ReadLabel(c, run_.labels, head->label.data(), &token_label);
  }
  head->after_label = int16_t(c.pos);
  c.SkipSpaces();
  head->letter_pos = int16_t(c.pos);
  head->span = uint16_t(c.pos + 1);
  if (c.AtEnd()) return;
  head->letter = ToLowerAscii(c.Peek());
  ++c.pos;
  if (head->letter == ':') {
    head->operand_pos = int16_t(c.pos);
    return;
  }
  for (;; ++c.pos) {
    uint8_t m = ToLowerAscii(c.Peek());
    if (IsModifierTest(m)) {
      head->modifier_tests = true;
    } else if (m == 'h') {
      head->flags.h = true;
    } else if (m == 'j') {
      head->flags.j = true;
    } else if (m == 's') {
      head->flags.s = true;
    } else if (m == 'x') {
      head->flags.x = true;
    } else if (m != 'p' && m != 'r') {
      break;
    }
  }
  head->after_modifiers = int16_t(c.pos);
  head->span = uint16_t(c.pos + 1);
  head->handler = table_.Find(head->letter, head->flags);
  if (c.Peek() == '(') {
    head->has_condition = true;
    return;
  }
  if (!PassOperandColon(c, head->letter)) return;
  head->has_colon = true;
  head->operand_pos = int16_t(c.pos);
  head->span = uint16_t(c.pos + 1);
}

const DecodedHead& Interpreter::LineHead() {
  // Kept only for the text of a program line, while lines are decoded at all.
  const bool keep = context_.decoded_lines != nullptr && cursor_.program != nullptr;
  if (keep) {
    if (const DecodedHead* head = decoded_lines_.FindHead(run_.current_line)) return *head;
  }
  DecodeHead(&scratch_head_);
  if (!keep || !scratch_head_.cacheable) return scratch_head_;
  return decoded_lines_.AddHead(run_.current_line, scratch_head_);
}

void Interpreter::ExecuteHead() {
  Cursor& c = cursor_;
  RunState& run = run_;
  const DecodedHead& head = LineHead();
  line_label_ = head.label;
  c.pos = head.after_label;
  if (head.labelled && run.current_line >= run.highest_seen &&
      !run.labels.Add(line_label_.data(), static_cast<uint16_t>(run.current_line))) {
    ReportError("lspace");
  }
  if (run.current_line > run.highest_seen) run.highest_seen = run.current_line + 1;

  if (run.search == Search::Label) {
    if (std::strcmp(line_label_.data(), run.wanted_label.data()) != 0) return;
    run.search = Search::None;
  } else if (run.search == Search::Offset) {
    if (run.current_line < run.wanted_offset) return;
    run.search = Search::None;
  }

  // A report just after the label cut the line there: nothing follows it.
  if (c.cut) return;
  c.pos = head.letter_pos;
  if (head.letter == 0) return;
  c.pos = head.letter_pos + 1;
  if (head.letter == ':') {
    // Continues the T statement before it, with the flags it had.
    if (run.t_continuation) Dispatch('t');
    return;
  }
  run.t_continuation = false;
  if (run.skip_to_p) {
    if (head.letter != 'p') return;
    run.skip_to_p = false;
  }
  if (run.skip_to_m) {
    if (head.letter != 'm') return;
    run.skip_to_m = false;
  }
  if (head.modifier_tests) {
    run.modifiers = Modifiers{};
    if (!ReadModifiers()) return;
  } else {
    run.modifiers = head.flags;
    c.pos = head.after_modifiers;
  }
  values_.ResetStatement();
  if (head.has_condition) {
    if (!expression_.Evaluate()) {
      ReportError("exp");
      return;
    }
    run.last_condition = expression_.PopNumber() != 0.0;
    if (!run.last_condition) return;
    if (!PassOperandColon(c, head.letter)) {
      ReportError("op code");
      return;
    }
  } else if (!head.has_colon) {
    ReportError("op code");
    return;
  } else {
    c.pos = head.operand_pos;
  }
  if (head.handler == nullptr) {
    ReportError("opcode");
    return;
  }
  (*head.handler)(context_);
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

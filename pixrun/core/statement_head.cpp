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

#include "pixrun/core/line_loop.h"

namespace pixrun {

namespace {

constexpr uint8_t kTokenFill = 0xFB;

}  // namespace

int Interpreter::ReadLabel(char* name, int* token_label) {
  *token_label = -1;
  name[0] = 0;
  Cursor& c = cursor_;
  if (c.Peek() == kLabelToken) {
    int number = c.Peek(1) - 32;
    if (number < 0 || number >= labels_.Count()) return 0;
    c.pos += 2;
    while (c.Peek() == kTokenFill) ++c.pos;
    std::memcpy(name, labels_[number].name.data(), kLabelNameMax + 1);
    *token_label = number;
    return 2;
  }
  int read = 0;
  int kept = 0;
  while (IsAlnumAscii(c.Peek())) {
    if (kept < kLabelNameMax) name[kept++] = static_cast<char>(ToLowerAscii(c.Peek()));
    ++c.pos;
    ++read;
  }
  name[kept] = 0;
  return read;
}

void Interpreter::ExecuteHead() {
  Cursor& c = cursor_;
  c.SkipSpaces();
  line_label_[0] = 0;
  if (c.Peek() == '*') {
    ++c.pos;
    int token_label;
    ReadLabel(line_label_.data(), &token_label);
    if (current_line_ >= highest_seen_ &&
        !labels_.Add(line_label_.data(), static_cast<uint16_t>(current_line_))) {
      ReportError("lspace");
    }
  }
  if (current_line_ > highest_seen_) highest_seen_ = current_line_ + 1;

  if (search_ == Search::Label) {
    if (std::strcmp(line_label_.data(), wanted_label_.data()) != 0) return;
    search_ = Search::None;
  } else if (search_ == Search::Offset) {
    if (current_line_ < wanted_offset_) return;
    search_ = Search::None;
  }

  c.SkipSpaces();
  if (c.AtEnd()) return;
  uint8_t letter = ToLowerAscii(c.Peek());
  ++c.pos;
  if (letter == ':') {
    // Continues the T statement before it, with the flags it had.
    if (t_continuation_) RunType();
    return;
  }
  t_continuation_ = false;
  if (skip_to_p_) {
    if (letter != 'p') return;
    skip_to_p_ = false;
  }
  if (skip_to_m_) {
    if (letter != 'm') return;
    skip_to_m_ = false;
  }
  modifier_h_ = modifier_j_ = modifier_s_ = modifier_x_ = false;
  if (!ReadModifiers()) return;
  values_.ResetStatement();
  if (c.Peek() == '(') {
    if (!expression_.Evaluate()) {
      ReportError("exp");
      return;
    }
    last_condition_ = expression_.PopNumber() != 0.0;
    if (!last_condition_) return;
  }
  if (c.Peek() != ':') {
    ReportError("op code");
    return;
  }
  ++c.pos;
  if (letter != 't') c.SkipSpaces();  // T keeps the leading spaces of its text
  Dispatch(letter);
}

bool Interpreter::ReadModifiers() {
  Cursor& c = cursor_;
  for (;; ++c.pos) {
    uint8_t m = ToLowerAscii(c.Peek());
    switch (m) {
      case 'y':
        if (!match_flag_) return false;
        break;
      case 'n':
        if (match_flag_) return false;
        break;
      case 'c':
        if (!last_condition_) return false;
        break;
      case 'e':
        if (!values_.error_flag) return false;
        break;
      case 'h':
        modifier_h_ = true;
        break;
      case 'j':
        modifier_j_ = true;
        break;
      case 's':
        modifier_s_ = true;
        break;
      case 'x':
        modifier_x_ = true;
        break;
      case 'i':
      case 'o':
        direction_ = static_cast<char>(m);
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

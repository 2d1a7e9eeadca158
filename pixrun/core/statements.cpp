// Dispatch on the statement letter, and the statements of the line loop itself: R and J
// to a label. T, A, M, P and K are in statements_dialogue.cpp.
#include <cstring>

#include "pixrun/core/line_loop.h"
#include "pixrun/values/assignment_statements.h"

namespace pixrun {

void Interpreter::Dispatch(uint8_t letter) {
  switch (letter) {
    case 'c':
      RunCompute(expression_);
      return;
    case 'd':
      RunDimension(expression_, modifier_x_);
      return;
    case 'j':
      RunJump();
      return;
    case 't':
      RunType();
      return;
    case 'r':  // remark
      return;
    case 'a':
      RunAccept();
      return;
    case 'k':
      RunRecord();
      return;
    case 'm':
      RunMatch();
      return;
    case 'p':
      RunProblem();
      return;
    // Statements still to come do nothing for now.
    case 'e':
    case 'f':
    case 'g':
    case 'l':
    case 'n':
    case 's':
    case 'u':
    case 'v':
    case 'w':
    case 'x':
      return;
    default:
      ReportError("opcode");
      return;
  }
}

// J:label or J:*label. The other forms (@A, @-, @M, @P, #n) come later.
void Interpreter::RunJump() {
  if (console_.BreakRequested()) EndRun();
  uint8_t first = cursor_.Peek();
  if (first == '@' || first == '#') return;
  if (first == '*') ++cursor_.pos;
  JumpToLabel(true);
}

void Interpreter::JumpToLabel(bool write_token) {
  Cursor& c = cursor_;
  int start = c.pos;
  char name[kLabelNameMax + 1];
  int label = -1;
  int read = ReadLabel(name, &label);
  if (read == 0) {
    ReportError("lable");
    return;
  }
  if (label < 0) label = labels_.Find(name);
  if (label >= 0) {
    // A name of 2 or more characters becomes a token, so the next run skips the search.
    if (write_token && !x_mode_ && read >= 2 && c.CanRewrite(start, 2)) {
      c.program[start] = kLabelToken;
      c.program[start + 1] = static_cast<uint8_t>(label + 32);
    }
    next_line_ = labels_[label].line;
    return;
  }
  // Not met yet: scan forward from one character into the last line fetched for the
  // first time, recording labels on the way.
  std::memcpy(wanted_label_.data(), name, kLabelNameMax + 1);
  saved_next_line_ = next_line_;
  search_ = Search::Label;
  next_line_ = highest_seen_;
}

}  // namespace pixrun

// The statements that choose the line to run next:
//
//   J:jump          jump       := label-ref | "@" letter | "#" expression
//   U:jump          label-ref  := [ "*" ] label      (letters and digits, or a label token)
//   E:[jump]        "@a" the last A, "@-" the last P, "@m"/"@p" skip to the next M/P;
//   X:expression    any other character after "@" makes the jump do nothing
//   L:name [ { " " } "," { " " } label-ref ]         name: up to "," or a space/control
//   W:expression
//
// U keeps its return lines on a use stack of 32 entries, E takes them back. X runs the
// text of its expression in place of itself; L replaces the program and keeps the
// variables; W waits for a key or until its time (seconds) is up.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "pixrun/core/line_loop.h"
#include "pixrun/core/program_file.h"
#include "pixrun/core/scramble.h"

namespace pixrun {

namespace {

// A computed line keeps at most this many characters.
constexpr int kComputedLineMax = 256;

// A jump target given as a number: line offsets are 16-bit unsigned, so -1 is 65535.
uint32_t LineOffsetOf(double value) {
  if (std::isnan(value)) return 0;
  double clamped = std::clamp(std::trunc(value), -32768.0, 65535.0);
  return static_cast<uint16_t>(static_cast<int32_t>(clamped));
}

}  // namespace

// J: DOS may end the program here on Ctrl-C (it looks at the keyboard), then the jump.
void Interpreter::RunJump() {
  if (devices_.keys.BreakRequested()) EndRun();
  JumpByOperand(true);
}

// U: the next line goes on the use stack first; it stays there even when the label is
// missing.
void Interpreter::RunUse() {
  if (use_stack_.size() >= kUseStackEntries) {
    ReportError("uspace");
    return;
  }
  use_stack_.push_back(static_cast<uint16_t>(next_line_));
  RunJump();
}

// E: return to the line after the last U, or jump on from there; with nothing to return
// to the run ends, whatever follows.
void Interpreter::RunEnd() {
  if (use_stack_.empty()) EndRun();
  next_line_ = use_stack_.back();
  use_stack_.pop_back();
  if (cursor_.AtEnd()) return;
  JumpByOperand(true);
}

void Interpreter::JumpByOperand(bool write_token) {
  Cursor& c = cursor_;
  if (c.Peek() == '@') {
    switch (ToLowerAscii(c.Peek(1))) {
      case 'a':
        next_line_ = last_a_line_;
        break;
      case '-':
        next_line_ = last_p_line_;
        break;
      case 'm':
        skip_to_m_ = true;  // the heads of the following lines look for M
        break;
      case 'p':
        skip_to_p_ = true;
        break;
      default:
        break;
    }
    return;
  }
  if (c.Peek() == '#') {
    ++c.pos;
    JumpToOffset();
    return;
  }
  if (c.Peek() == '*') ++c.pos;
  JumpToLabel(write_token);
}

// J:#n. Backward (or to the line itself): straight there, even into the middle of a line.
// Forward: the lines are fetched until the first that starts at or beyond n, so labels on
// the way are recorded.
void Interpreter::JumpToOffset() {
  if (!expression_.Evaluate()) {
    ReportError("exp");
    return;
  }
  uint32_t offset = LineOffsetOf(expression_.PopNumber());
  if (offset <= current_line_) {
    next_line_ = offset;
    return;
  }
  wanted_offset_ = offset;
  // Past the end the search says "not found" and comes back here, after the jump, as a
  // label search does (not to wherever an older label search began).
  saved_next_line_ = next_line_;
  search_ = Search::Offset;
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

// X: the text becomes the line buffer and the line loop runs its head again on it, as a
// line of its own but without fetching (so an X that computes an X loops, not recurses).
void Interpreter::RunExecute() {
  if (devices_.keys.BreakRequested()) EndRun();
  if (!expression_.Evaluate()) {
    ReportError("exp");
    return;
  }
  Text text;
  if (!expression_.PopText(&text)) return;  // "sspace" is reported
  int length = std::min(text.length, kComputedLineMax);
  // The text may lie in the line buffer itself (a literal), hence memmove.
  std::memmove(line_.data(), text.data, static_cast<size_t>(length));
  line_[length] = 0;
  line_[length + 1] = 0;
  cursor_.pos = 0;
  cursor_.program = nullptr;  // names in it are never tokenised
  cursor_.program_room = 0;
  x_mode_ = true;
  restart_head_ = true;
}

// L: the new program replaces the old one; variables, screen and options stay. A file
// that cannot be loaded ends the run after its report.
void Interpreter::RunLink() {
  Cursor& c = cursor_;
  std::string name;
  while (c.Peek() > ' ' && c.Peek() != ',') {
    name += static_cast<char>(c.Peek());
    ++c.pos;
  }
  bool plain = modifier_h_ && modifier_j_;
  name += plain ? ".PIL" : ".PIX";
  LoadedFile file = ReadProgramFile(name, byte_limit_);
  if (file.status != LoadStatus::Ok) {
    ReportError(file.status == LoadStatus::NotFound ? "link" : "Pgm length");
    EndRun();
  }
  if (!plain) Unscramble(file.bytes);
  Load(file.bytes);
  c.SkipSpaces();
  if (c.Peek() != ',') return;
  ++c.pos;
  c.SkipSpaces();
  if (c.Peek() == '*') ++c.pos;
  // The label is searched in the new program; this line is not part of it any more, so
  // nothing is written back.
  JumpToLabel(false);
}

// W:t waits t seconds, in steps of the machine's poll time, or until a key is typed; the
// key is read unless the statement has modifier H. Keys typed before W are thrown away.
void Interpreter::RunWait() {
  devices_.keys.FlushKeys();
  if (!expression_.Evaluate()) {
    ReportError("exp");
    return;
  }
  float remaining = static_cast<float>(expression_.PopNumber());
  const float step = timing_.wait_step;
  double elapsed_ms = 0;
  uint64_t slept_ms = 0;
  while (remaining > 0.0f) {
    // In single precision, as timed: from some 300,000 seconds on the step no longer
    // changes the value, and the wait lasts until a key.
    remaining = remaining - step;
    elapsed_ms += static_cast<double>(step) * 1000.0;
    uint64_t due_ms = static_cast<uint64_t>(elapsed_ms);
    devices_.clock.SleepMs(static_cast<uint32_t>(due_ms - slept_ms));
    slept_ms = due_ms;
    if (devices_.keys.KeyWaiting()) {
      if (!modifier_h_) devices_.keys.ReadKey();
      return;
    }
  }
}

}  // namespace pixrun

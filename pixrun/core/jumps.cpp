#include "pixrun/core/jumps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pixrun/core/decoded_lines.h"

namespace pixrun {
namespace {

constexpr uint8_t kTokenFill = 0xFB;

// A jump target given as a number: line offsets are 16-bit unsigned, so -1 is 65535.
uint32_t LineOffsetOf(double value) {
  if (std::isnan(value)) return 0;
  double clamped = std::clamp(std::trunc(value), -32768.0, 65535.0);
  return static_cast<uint16_t>(static_cast<int32_t>(clamped));
}

// Where jump targets are kept, while the cursor reads the text of a program line (not a
// computed line, nor one an error report cut); nullptr otherwise.
DecodedLines* JumpTargets(const StatementContext& context) {
  const Cursor& c = context.cursor;
  bool program_text = c.program != nullptr && !context.run.x_mode && !c.cut;
  return program_text ? context.decoded_lines : nullptr;
}

// Where the jump at the cursor went the last time its line ran, if that still holds.
const JumpTarget* KnownJump(const StatementContext& context) {
  DecodedLines* targets = JumpTargets(context);
  if (targets == nullptr) return nullptr;
  const RunState& run = context.run;
  return targets->FindJump(run.current_line, context.cursor.pos, run.labels.generation());
}

void StartLabelSearch(RunState& run, const char* name) {
  run.wanted_label.fill(0);
  std::memcpy(run.wanted_label.data(), name, std::min(std::strlen(name), size_t{kLabelNameMax}));
  run.saved_next_line = run.next_line;
  run.search_started_at = run.current_line;
  run.search = Search::Label;
  run.next_line = run.highest_seen;
}

// J:#n. Backward (or to the line itself): straight there, even into the middle of a line.
// Forward: the lines are fetched until the first that starts at or beyond n, so labels on
// the way are recorded.
void JumpToOffset(StatementContext& context) {
  RunState& run = context.run;
  if (!context.expression.Evaluate()) {
    context.ReportError("exp");
    return;
  }
  uint32_t offset = LineOffsetOf(context.expression.PopNumber());
  if (offset <= run.current_line) {
    run.next_line = offset;
    return;
  }
  run.wanted_offset = offset;
  // Past the end the search says "not found" and comes back here, after the jump, as a
  // label search does (not to wherever an older label search began).
  run.saved_next_line = run.next_line;
  run.search_started_at = run.current_line;
  run.search = Search::Offset;
}

void JumpToLabelFrom(StatementContext& context, bool write_token, int operand_pos) {
  Cursor& c = context.cursor;
  RunState& run = context.run;
  int start = c.pos;
  char name[kLabelNameMax + 1];
  int label = -1;
  int read = ReadLabel(c, run.labels, name, &label);
  if (read == 0) {
    context.ReportError("lable");
    return;
  }
  if (label < 0) label = run.labels.Find(name);
  if (label >= 0) {
    // A name of 2 or more characters becomes a token, so the next run skips the search.
    if (write_token && !run.x_mode && read >= 2 && c.CanRewrite(start, 2)) {
      const uint8_t token[2] = {kLabelToken, static_cast<uint8_t>(label + 32)};
      c.Rewrite(start, token, 2);
    }
    run.next_line = run.labels[label].line;
    // The line's own jump goes there again while the label table stands.
    DecodedLines* targets = operand_pos >= 0 ? JumpTargets(context) : nullptr;
    if (targets != nullptr) {
      targets->AddJump(run.current_line, {int16_t(operand_pos), int16_t(c.pos),
                                          run.labels[label].line, run.labels.generation()});
    }
    return;
  }
  StartLabelSearch(run, name);
}

}  // namespace

int ReadLabel(Cursor& c, const LabelTable& labels, char* name, int* token_label) {
  *token_label = -1;
  name[0] = 0;
  if (c.Peek() == kLabelToken) {
    int number = c.Peek(1) - 32;
    if (number < 0 || number >= labels.Count()) return 0;
    c.pos += 2;
    while (c.Peek() == kTokenFill) ++c.pos;
    std::memcpy(name, labels[number].name.data(), kLabelNameMax + 1);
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

void JumpByOperand(StatementContext& context, bool write_token) {
  Cursor& c = context.cursor;
  RunState& run = context.run;
  if (const JumpTarget* known = KnownJump(context)) {
    run.next_line = known->line;
    c.pos = known->end_pos;
    return;
  }
  const int operand_pos = c.pos;
  if (c.Peek() == '@') {
    switch (ToLowerAscii(c.Peek(1))) {
      case 'a':
        run.next_line = run.last_a_line;
        break;
      case '-':
        run.next_line = run.last_p_line;
        break;
      case 'm':
        run.skip_to_m = true;  // the heads of the following lines look for M
        break;
      case 'p':
        run.skip_to_p = true;
        break;
      default:
        break;
    }
    return;
  }
  if (c.Peek() == '#') {
    ++c.pos;
    JumpToOffset(context);
    return;
  }
  if (c.Peek() == '*') ++c.pos;
  JumpToLabelFrom(context, write_token, operand_pos);
}

void JumpToLabel(StatementContext& context, bool write_token) {
  JumpToLabelFrom(context, write_token, -1);
}

void JumpToNamedLabel(RunState& run, const char* name) {
  int label = run.labels.Find(name);
  if (label >= 0) {
    run.next_line = run.labels[label].line;
    return;
  }
  StartLabelSearch(run, name);
}

bool PushReturnLine(StatementContext& context) {
  RunState& run = context.run;
  if (run.use_stack.size() >= kUseStackEntries) {
    context.ReportError("uspace");
    return false;
  }
  run.use_stack.push_back(static_cast<uint16_t>(run.next_line));
  return true;
}

}  // namespace pixrun

#include "pixrun/core/flow_statements.h"

#include <algorithm>
#include <string>

#include "pixrun/core/jumps.h"
#include "pixrun/core/program_file.h"
#include "pixrun/core/scramble.h"

namespace pixrun {

namespace {

// A computed line keeps at most this many characters.
constexpr int kComputedLineMax = 256;

}  // namespace

void FlowStatements::AddTo(StatementTable& table) {
  table.Add('j', Jump);
  table.Add('u', Use);
  table.Add('e', End);
  table.Add('x', Execute);
  table.Add('l', Link);
  table.Add('w', Wait);
}

// J: DOS may end the program here on Ctrl-C (it looks at the keyboard), then the jump.
void FlowStatements::Jump(StatementContext& context) {
  if (context.devices.keys.BreakRequested()) context.EndRun();
  JumpByOperand(context, true);
}

// U: the next line goes on the use stack first; it stays there even when the label is
// missing.
void FlowStatements::Use(StatementContext& context) {
  if (!PushReturnLine(context)) return;
  Jump(context);
}

// E: return to the line after the last U, or jump on from there; with nothing to return
// to the run ends, whatever follows.
void FlowStatements::End(StatementContext& context) {
  RunState& run = context.run;
  if (run.use_stack.empty()) context.EndRun();
  run.next_line = run.use_stack.back();
  run.use_stack.pop_back();
  if (context.cursor.AtEnd()) return;
  JumpByOperand(context, true);
}

// X: the text becomes the line buffer and the line loop runs its head again on it, as a
// line of its own but without fetching (so an X that computes an X loops, not recurses).
void FlowStatements::Execute(StatementContext& context) {
  if (context.devices.keys.BreakRequested()) context.EndRun();
  if (!context.expression.Evaluate()) {
    context.ReportError("exp");
    return;
  }
  Text text;
  if (!context.expression.PopText(&text)) return;  // "sspace" is reported
  context.control.RunComputedLine(text.data, std::min(text.length, kComputedLineMax));
}

// L: the new program replaces the old one; variables, screen and options stay. A file
// that cannot be loaded ends the run after its report.
void FlowStatements::Link(StatementContext& context) {
  Cursor& c = context.cursor;
  std::string name;
  while (c.Peek() > ' ' && c.Peek() != ',') {
    name += static_cast<char>(c.Peek());
    ++c.pos;
  }
  bool plain = context.modifiers().h && context.modifiers().j;
  name += plain ? ".PIL" : ".PIX";
  // A lesson links only to lessons of its own folder (lesson_folder.h).
  const uint32_t byte_limit = context.control.byte_limit();
  LoadedFile file;
  if (std::optional<std::vector<uint8_t>> bytes =
          context.devices.files.ReadLessonFile(name, byte_limit)) {
    file.bytes = std::move(*bytes);
    if (!file.bytes.empty()) {
      file.status = file.bytes.size() >= byte_limit ? LoadStatus::TooLong : LoadStatus::Ok;
    }
  }
  if (file.status != LoadStatus::Ok) {
    context.ReportError(file.status == LoadStatus::NotFound ? "link" : "Pgm length");
    context.EndRun();
  }
  if (!plain) Unscramble(file.bytes);
  context.control.LoadProgram(file.bytes, name);
  c.SkipSpaces();
  if (c.Peek() != ',') return;
  ++c.pos;
  c.SkipSpaces();
  if (c.Peek() == '*') ++c.pos;
  // The label is searched in the new program; this line is not part of it any more, so
  // nothing is written back.
  JumpToLabel(context, false);
}

// W:t waits t seconds, in steps of the machine's poll time, or until a key is typed; the
// key is read unless the statement has modifier H. Keys typed before W are thrown away.
void FlowStatements::Wait(StatementContext& context) {
  Keys& keys = context.devices.keys;
  keys.FlushKeys();
  if (!context.expression.Evaluate()) {
    context.ReportError("exp");
    return;
  }
  float remaining = static_cast<float>(context.expression.PopNumber());
  const float step = context.timing.wait_step;
  double elapsed_ms = 0;
  uint64_t slept_ms = 0;
  while (remaining > 0.0f) {
    // In single precision, as timed: from some 300,000 seconds on the step no longer
    // changes the value, and the wait lasts until a key.
    remaining = remaining - step;
    elapsed_ms += static_cast<double>(step) * 1000.0;
    uint64_t due_ms = static_cast<uint64_t>(elapsed_ms);
    context.devices.clock.SleepMs(static_cast<uint32_t>(due_ms - slept_ms));
    slept_ms = due_ms;
    if (keys.KeyWaiting()) {
      if (!context.modifiers().h) keys.ReadKey();
      return;
    }
  }
}

}  // namespace pixrun

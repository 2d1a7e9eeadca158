#include "pixrun/core/device_statements.h"

#include <cmath>

#include "pixrun/values/number_text.h"

namespace pixrun {
namespace {

constexpr uint16_t kChannel2Port = 0x42;
constexpr uint16_t kTimerControlPort = 0x43;
constexpr uint16_t kSpeakerPort = 0x61;
constexpr uint8_t kChannel2SquareWave = 0xB6;  // channel 2, low then high byte, mode 3
constexpr uint8_t kSpeakerGates = 3;           // timer gate and speaker data
constexpr int kStartDuration = 2;
// The sound count loops of the machines it was timed on take about this long each, so a
// sound unit is some 5 ms on an AT (4,500 loops).
constexpr double kMsPerSoundLoop = 1.0 / 900.0;

// The notes of one S statement, the time they take kept to the microsecond so that a
// long tune does not drift from rounding each note to whole milliseconds.
class NotePlayer {
 public:
  explicit NotePlayer(StatementContext& context)
      : context_(context),
        ports_(context.devices.ports),
        remembered_(ports_.InPort(kSpeakerPort)),
        start_ms_(context.devices.clock.NowMs()) {}
  ~NotePlayer() { ports_.OutPort(kSpeakerPort, remembered_); }
  NotePlayer(const NotePlayer&) = delete;
  NotePlayer& operator=(const NotePlayer&) = delete;

  // A tune can take minutes: like a jump, each note first looks for Ctrl-C (and a closed
  // window), and ends the run there with the speaker off.
  void Play(int note, int duration) {
    if (context_.devices.keys.BreakRequestedNow()) context_.EndRun();
    uint16_t divisor = static_cast<uint16_t>((note & 2047) * 10);
    ports_.OutPort(kTimerControlPort, kChannel2SquareWave);
    ports_.OutPort(kChannel2Port, static_cast<uint8_t>(divisor));
    ports_.OutPort(kChannel2Port, static_cast<uint8_t>(divisor >> 8));
    if (divisor != 0) ports_.OutPort(kSpeakerPort, remembered_ | kSpeakerGates);
    played_ms_ += NoteMs(duration, context_.timing.sound_count);
    Clock& clock = context_.devices.clock;
    uint64_t due_ms = start_ms_ + static_cast<uint64_t>(played_ms_);
    uint64_t now_ms = clock.NowMs();
    if (due_ms > now_ms) clock.SleepMs(static_cast<uint32_t>(due_ms - now_ms));
    ports_.OutPort(kSpeakerPort, remembered_ & ~kSpeakerGates);
  }

 private:
  StatementContext& context_;
  Ports& ports_;
  uint8_t remembered_;
  uint64_t start_ms_;
  double played_ms_ = 0;
};

bool EvaluateInteger(StatementContext& context, int* value) {
  if (!context.expression.Evaluate()) return false;
  *value = ToInt16(context.expression.PopNumber());
  return true;
}

}  // namespace

double NoteMs(int duration, uint16_t sound_count) {
  return double(duration & 255) * sound_count * kMsPerSoundLoop;
}

void DeviceStatements::AddTo(StatementTable& table) {
  table.AddVariant('p', 'x', PokeOrPort);
  table.AddVariant('p', 'j', PokeOrPort);
  table.Add('s', Sound);
  table.Add('v', MachineCode);
}

// PX and PJ: two expressions, the comma optional. They count as the last P for J:@-.
// PX writes at segment %a; both write the value's low byte.
void DeviceStatements::PokeOrPort(StatementContext& context) {
  context.run.last_p_line = context.run.current_line;
  Cursor& c = context.cursor;
  Expression& expression = context.expression;
  if (!expression.Evaluate()) {
    context.ReportError("syntax");
    return;
  }
  uint16_t address = ToLowWord(expression.PopNumber());
  c.SkipSpaces();
  if (c.Peek() == ',') ++c.pos;
  if (!expression.Evaluate()) {
    context.ReportError("syntax");
    return;
  }
  uint8_t value = static_cast<uint8_t>(ToLowWord(expression.PopNumber()));
  if (context.modifiers().x) {
    context.devices.ports.PokeMemory(ToLowWord(context.values.Tries()), address, value);
  } else {
    context.devices.ports.OutPort(address, value);
  }
}

void DeviceStatements::Sound(StatementContext& context) {
  Cursor& c = context.cursor;
  NotePlayer player(context);
  int duration = kStartDuration;
  int repeat_count = 0;
  int repeat_pos = 0;
  for (;;) {
    c.SkipSpaces();
    uint8_t ch = c.Peek();
    if (ch == 0) return;
    if (ch == ';') {
      ++c.pos;
      continue;
    }
    if (ch == ')') {
      ++c.pos;
      if (--repeat_count > 0) c.pos = repeat_pos;
      continue;
    }
    context.values.ResetStatement();
    if (ch == '*') {
      ++c.pos;
      if (!EvaluateInteger(context, &repeat_count)) break;
      c.SkipSpaces();
      if (c.Peek() == '(') ++c.pos;
      repeat_pos = c.pos;
      continue;
    }
    int note = 0;
    if (!EvaluateInteger(context, &note)) break;
    c.SkipSpaces();
    if (c.Peek() == ',') {
      ++c.pos;
      if (!EvaluateInteger(context, &duration)) break;
      if (duration < 0) duration = 1;
    }
    player.Play(note, duration);
  }
  context.ReportError("syntax");
}

// V: machine code cannot run on this machine. The operand is still checked, so a lesson
// gets the same report for a wrong operand as it would elsewhere.
void DeviceStatements::MachineCode(StatementContext& context) {
  if (!context.expression.LookupVariable(false, false) ||
      context.values.stack.Top().kind != OperandKind::Variable ||
      context.values.variables[context.values.stack.Top().variable].type != VarType::String) {
    context.ReportError("var");
    return;
  }
  context.ReportError("machine code");
}

}  // namespace pixrun
